/*
 * Switches browser mode on and off in freshly started windows and checks what follows: which menu
 * items show, which state flags and tools are set, and what the page lets the user do. Some tests
 * call SetBrowserMode directly, others trigger the View menu's actions, which can also ask about
 * unsaved changes and write the options file. The window state, the palette, the menus and the
 * selection each keep their own part of the mode, so they are checked one by one. Further tests
 * cover the View menu's panes and opacity, the stop command and the timed return of the pointer.
 */
#include "FocusKeys.h"
#include "NavigationTestSupport.h"

#include "mainwin/BrowserModeView.h"
#include "mainwin/DrawPlane.h"
#include "mainwin/MainMenus.h"
#include "mainwin/MapPageDocuments.h"
#include "mainwin/Navigation.h"
#include "mainwin/SettingsDocuments.h"

#include "objects/Objects.h"
#include "platform/WindowsHelpers.h"
#include "selection/Select.h"
#include "selection/SizeHandle.h"
#include "selection/ToolBox.h"

#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The mode goes on, off and on again, so the last pass also shows that a return to editing leaves
// nothing behind that would spoil the next switch.
TEST(BrowserMode, Matrix)
{
    auto w = startedWindow();
    const MainMenus::Items& it = w->items();
    // These stay visible in both modes. The items in the second list must show exactly when
    // browser mode is off.
    const QList<QAction*> always{it.mnuNew,         it.mnuSaveAs,
                                 it.mnuProperties,  it.mnuLinkDefaultStyle,
                                 it.mnuCopy,        it.mnuFind,
                                 it.mnuSelectAll,   it.mnuPrintPreview,
                                 it.mnuSelectLines, it.mnuAlwaysBrowserMode,
                                 it.mnuMyComputer,  it.mnuInternetExplorer};
    const QList<QAction*> editingOnly{it.mnuUndo,
                                      it.mnuEditSepa1,
                                      it.mnuCut,
                                      it.mnuPaste,
                                      it.mnuDelete,
                                      it.mnuFormatSepa1,
                                      it.mnuAlignMain,
                                      it.mnuMakeSameSizeMain,
                                      it.mnuMakeSame,
                                      it.mnuOrder,
                                      it.mnuArrange,
                                      it.mnuWebPreviewSVG,
                                      it.mnuAutoExportSVG,
                                      it.mnuAutoSave,
                                      it.mnuSave,
                                      it.mnuObjectDefaultStyle,
                                      it.mnuLineDefaultStyle,
                                      it.mnuToolbox};
    // A tool is chosen beforehand in both places that hold it, so that the later checks for tool 0
    // show a real change.
    w->ToolBox1()->setActiveTool(2);
    w->state().iActiveTool = 2;
    for (const bool on : {true, false, true}) {
        w->browserMode().SetBrowserMode(on);
        const std::string mode = on ? "browser mode" : "editing";
        for (QAction* a : always)
            EXPECT_TRUE(a->isVisible()) << a->objectName().toStdString() << " " << mode;
        for (QAction* a : editingOnly)
            EXPECT_EQ(a->isVisible(), !on) << a->objectName().toStdString() << " " << mode;
        EXPECT_EQ(w->state().bBrowserMode(), on);
        EXPECT_EQ(w->state().bReadOnly, on);
        // isVisibleTo() tells whether the pane would show if the window did, so the answer does
        // not depend on the window being on the screen.
        EXPECT_EQ(w->picToolBox()->isVisibleTo(w.get()), !on);
        EXPECT_EQ(w->drawPlane()->acceptDrops(), !on);
        EXPECT_EQ(w->SelectStorage()->EnableResize(), !on);
        EXPECT_EQ(w->windowTitle(),
                  on ? QStringLiteral("zenLattice [Browser Mode]") : QStringLiteral("zenLattice"));
        if (on) {
            EXPECT_EQ(w->ToolBox1()->ActiveTool(), 0);
            EXPECT_EQ(w->state().iActiveTool, 0);
            for (QAction* a : {it.mnuOrder, it.mnuArrange, it.mnuAlignMain, it.mnuCut, it.mnuDelete})
                EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
            // These three also carry their disabled state as text in their tag, and the two must
            // agree.
            for (QAction* a : {it.mnuOrder, it.mnuArrange, it.mnuAlignMain})
                EXPECT_EQ(MainMenus::tag(a), QStringLiteral("False")) << a->objectName().toStdString();
        }
    }
}

// The text of the undo item serves as a marker. A real switch to browser mode resets it to "Can't
// Undo", so a text that survives a call shows that the call did no work. The window starts in
// editing mode, which makes the first call with false a repeat as well.
TEST(BrowserMode, TheSameStateAgainDoesNothing)
{
    auto w = startedWindow();
    QAction* undo = w->items().mnuUndo;
    undo->setText(QStringLiteral("Undo Move"));
    w->browserMode().SetBrowserMode(false);
    EXPECT_EQ(undo->text(), QStringLiteral("Undo Move"));
    w->browserMode().SetBrowserMode(true);
    EXPECT_EQ(undo->text(), QStringLiteral("Can't Undo"));
    undo->setText(QStringLiteral("Undo Move"));
    w->browserMode().SetBrowserMode(true);
    EXPECT_EQ(undo->text(), QStringLiteral("Undo Move"));
}

TEST(BrowserMode, AlwaysBrowserModeOnAWebPageAsksNothingAndTheWebPageStaysInIt)
{
    auto w = startedWindow();
    // The http address makes this a web page, and the modified flag set below would be a reason to
    // ask about saving. Both are needed for the check that no question comes.
    w->page().sCurrentDocument = QStringLiteral("http://example.com/maps/page.wvm");
    w->browserMode().SetBrowserMode(true);
    w->ObjectStorage().modified = true;
    QAction* always = w->items().mnuAlwaysBrowserMode;
    always->trigger();
    EXPECT_TRUE(always->isChecked());
    EXPECT_TRUE(testDoubles().msgBox.shown.empty());
    // The New item tells the two settings apart: plain browser mode leaves it visible, while
    // Always Browser Mode hides it. After the second trigger it is back although the page itself
    // stays in browser mode.
    EXPECT_FALSE(w->items().mnuNew->isVisible());
    EXPECT_TRUE(w->state().bBrowserMode());
    EXPECT_TRUE(w->options().AlwaysBrowserMode);
    always->trigger();
    EXPECT_FALSE(always->isChecked());
    EXPECT_TRUE(w->items().mnuNew->isVisible());
    EXPECT_TRUE(w->state().bBrowserMode());
    // The flag is taken back before the window is destroyed, so the page does not count as
    // modified while it goes away.
    w->ObjectStorage().modified = false;
}

TEST(BrowserMode, CancellingTheSaveQuestionLeavesAlwaysBrowserModeOffAndTheOptionsUnwritten)
{
    ScopedHome home;
    writeLaterRunOptions();
    // Declared before the window, which is given its address, so that it is destroyed after the
    // window.
    SettingsDocuments settings;
    auto w = startedWindow(&settings);
    // The file is there after the start, so it is removed now; if it exists later, the command
    // must have written it.
    ASSERT_TRUE(QFile::remove(GeneralOptions::fileName()));
    w->page().sCurrentDocument = QStringLiteral("/maps/plan.wvm");
    w->ObjectStorage().modified = true;
    testDoubles().msgBox.script = {MsgBox::Answer::Cancel};
    QAction* always = w->items().mnuAlwaysBrowserMode;
    always->trigger();
    EXPECT_EQ(testDoubles().msgBox.shown.size(), 1u);
    // Triggering a checkable action flips its check mark at once, so a cancelled question has to
    // take the mark back.
    EXPECT_FALSE(always->isChecked());
    EXPECT_FALSE(w->state().bBrowserMode());
    EXPECT_FALSE(QFile::exists(GeneralOptions::fileName()));

    // Answered No: the page goes into browser mode and the options are written.
    testDoubles().msgBox.script = {MsgBox::Answer::No};
    // The page still counts as modified, so the question comes again and this time gets the answer
    // No.
    always->trigger();
    EXPECT_TRUE(always->isChecked());
    EXPECT_TRUE(w->state().bBrowserMode());
    EXPECT_FALSE(w->items().mnuNew->isVisible());
    EXPECT_TRUE(QFile::exists(GeneralOptions::fileName()));
    w->state().bStartupFailed = true;
}

TEST(BrowserMode, ViewTogglesSwitchTheirPanesAndKeepTheirStates)
{
    ScopedHome home;
    writeLaterRunOptions();
    SettingsDocuments settings;
    auto w = startedWindow(&settings);
    // The three toggles start from different states: the tool box and the toolbar are on and go
    // off, while the status bar is off and comes on. Once the status bar shows, its menu item is
    // hidden.
    w->items().mnuToolbox->trigger();
    EXPECT_FALSE(w->options().ToolBox);
    EXPECT_FALSE(w->picToolBox()->isVisibleTo(w.get()));
    w->items().mnuToolbar->trigger();
    EXPECT_FALSE(w->picToolBar()->isVisibleTo(w.get()));
    w->items().mnuStatusBar->trigger();
    EXPECT_TRUE(w->StatusBar()->isVisibleTo(w.get()));
    EXPECT_FALSE(w->items().mnuStatusBar->isVisible());
    // Each toggle is written at once.
    GeneralOptions stored;
    // Read into a separate object, so that the values come from what was stored and not from the
    // running window's options.
    stored.XMLReadGeneralOptions(false, false);
    EXPECT_FALSE(stored.ToolBox);
    EXPECT_FALSE(stored.ToolBar);
    EXPECT_TRUE(stored.StatusBar);

    // Leaving browser mode keeps the tool box as the View menu has it.
    w->browserMode().SetBrowserMode(true);
    // Browser mode hides the tool box and its menu item. On the way back the item must return, but
    // the pane must follow the unchecked choice and stay hidden.
    w->browserMode().SetBrowserMode(false);
    EXPECT_FALSE(w->picToolBox()->isVisibleTo(w.get()));
    EXPECT_TRUE(w->items().mnuToolbox->isVisible());
    EXPECT_FALSE(w->items().mnuToolbox->isChecked());
    w->state().bStartupFailed = true;
}

TEST(BrowserMode, OpacityChoices)
{
    auto w = startedWindow();
    const auto& choices = w->items().mnuOpacityChoice;
    const auto choose = [&](int i) { choices[std::size_t(i)]->trigger(); };
    // Choice 4 is full opacity and the one a new window starts with.
    EXPECT_TRUE(choices[4]->isChecked());
    choose(1);
    EXPECT_TRUE(GeneralFunctions::IsWindowLayered(w.get()));
    // Choice 1 gives 102 of 255, which is 0.4. The tolerance of 0.01 leaves room for rounding to
    // whole steps of 1/255, about 0.004 each.
    EXPECT_NEAR(w->windowOpacity(), 102 / 255.0, 0.01);
    choose(4);
    EXPECT_FALSE(GeneralFunctions::IsWindowLayered(w.get()));
    EXPECT_DOUBLE_EQ(w->windowOpacity(), 1.0);
    // Choosing it again after full opacity shows that the layered state can be put back once it
    // has been dropped.
    choose(1);
    EXPECT_TRUE(GeneralFunctions::IsWindowLayered(w.get()));
    EXPECT_NEAR(w->windowOpacity(), 102 / 255.0, 0.01);
    // The choices exclude each other, so exactly one of the five may be checked.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(choices[std::size_t(i)]->isChecked(), i == 1) << i;
}

TEST(BrowserMode, StopOnlyAsksTheLoadToStop)
{
    auto w = startedWindow();
    w->items().mnuStop->trigger();
    EXPECT_TRUE(w->page().bStopLoading);
    // Cleared in between, otherwise the flag left by the menu item would satisfy the check for the
    // toolbar button.
    w->page().bStopLoading = false;
    w->navigation().Toolbar1_ButtonClick(QStringLiteral("Stop"));
    EXPECT_TRUE(w->page().bStopLoading);
}

TEST(BrowserMode, ThePointerComesBackAfterHalfASecond)
{
    auto w = startedWindow();
    BrowserModeView& view = w->browserMode();
    // Qt keeps override cursors on a stack. If the second call pushed another busy cursor and the
    // timer removed just one, the last check would still find an override cursor.
    view.startNormalCursorTimer();
    view.startNormalCursorTimer(); // a second hand-over only restarts the timer
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    EXPECT_EQ(view.TimerNormalCursor().interval(), 500);
    // The wait ends as soon as the timer stops; the ten seconds are only a limit for a slow
    // machine.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.TimerNormalCursor().isActive(); }, 10000));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(BrowserMode, ASelectedObjectShowsNoHandleSquares)
{
    auto w = startedWindow();
    ASSERT_TRUE(FocusKeys::activate(*w));
    const int a = addObject(*w, ObjectKind::Rectangle, {3000, 3000, 1425, 630});
    const int b = addObject(*w, ObjectKind::Link, {6000, 3000, 1215, 1035});
    w->RenderPage();
    // The objects with a margin that takes in handles outside them.
    const QRect area(3000 / 15 - 20, 3000 / 15 - 20, 4300 / 15, 1100 / 15);
    // Grabs the plane as it is drawn on the screen, so the comparison covers what the user sees
    // and not what the selection reports.
    const auto shown = [&] { return w->drawPlane()->grab(area).toImage(); };
    // Clicks the middle of an object, turned from page units into pixels at 15 to one: for the
    // first object (3000 + 712) / 15 = 247 across and (3000 + 315) / 15 = 221 down.
    const auto click = [&](int index, Qt::KeyboardModifiers mods = {}) {
        ObjectRef r;
        w->ObjectStorage().GetObjectData(index, r);
        QTest::mouseClick(w->drawPlane(), Qt::LeftButton, mods,
                          QPoint((r.Pos.Left + r.Pos.Width / 2) / 15, (r.Pos.Top + r.Pos.Height / 2) / 15));
    };
    for (const bool browser : {false, true}) {
        SCOPED_TRACE(browser ? "browser mode" : "editing");
        w->browserMode().SetBrowserMode(browser);
        w->SelectStorage()->ClearSelectedObjects();
        // Taken after the switch and with nothing selected, so that the selection is the only
        // thing that can make a later picture differ.
        const QImage plain = shown();
        // One object, then a second one added with Shift.
        click(a);
        ASSERT_EQ(w->SelectStorage()->GetNumberOfSelectedObjects(), 1);
        // While editing, the picture must change because squares appear; in browser mode it must
        // stay the same. Comparing the result with the mode covers both cases in one line.
        EXPECT_EQ(shown() == plain, browser);
        // The selection keeps its handles by its own rules: fixed ones when nothing is resized.
        EXPECT_TRUE(w->SelectStorage()->visuals().handlesShown());
        EXPECT_EQ(w->SelectStorage()->handlesFixed(), browser);
        // The first handle is a visible widget only while editing, even though handlesShown() is
        // true in both modes.
        EXPECT_NE(w->SelectStorage()->sizeHandle(0)->isVisible(), browser);
        click(b, Qt::ShiftModifier);
        ASSERT_EQ(w->SelectStorage()->GetNumberOfSelectedObjects(), 2);
        EXPECT_EQ(shown() == plain, browser);
    }
    // A selection made while editing loses its squares when browser mode comes on.
    w->SelectStorage()->ClearSelectedObjects();
    // The loop ended in browser mode, so this picture shows that mode with nothing selected. The
    // object is then selected while editing, and the picture after the switch must match this one.
    const QImage plain = shown();
    w->browserMode().SetBrowserMode(false);
    click(a);
    w->browserMode().SetBrowserMode(true);
    ASSERT_EQ(w->SelectStorage()->GetNumberOfSelectedObjects(), 1);
    EXPECT_TRUE(shown() == plain);
}

} // namespace
