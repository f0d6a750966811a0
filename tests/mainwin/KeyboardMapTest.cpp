/*
 * Sends simulated keys to the main window and checks what they do to tools, scroll bars, objects,
 * lines, text, focus and menus. The fixture activates the window, and its press() puts the focus
 * on the drawing plane before each key; tests about text boxes, focus or menus send keys directly,
 * since press() would take the focus away from what they examine. Dialogs opened by a key are
 * handled by a ModalRunner::Scope callback, which has to exist before the key is sent. Results are
 * read back from the object store, the line flow, the selection and the window's state.
 */
#include "EditingTestSupport.h"
#include "FocusKeys.h"
#include "NavigationTestSupport.h"

#include "lines/frmLineStyle.h"
#include "mainwin/DrawPlane.h"
#include "mainwin/FolderMaps.h"
#include "mainwin/KeyboardMap.h"
#include "mainwin/MapPageDocuments.h"
#include "mainwin/Navigation.h"
#include "mainwin/SearchFilter.h"
#include "objects/frmLink.h"
#include "objects/frmObjectStyle.h"
#include "platform/ModalRunner.h"
#include "selection/ToolBox.h"
#include "toolbar/qvtToolbar.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Keys reach the active window where its focus is, the page holding it as after a click on it.
class Keyboard : public EditingTest
{
protected:
    // The base set-up comes first because it provides the window w. Without an active window there
    // is no focus widget to receive the keys, so activation is asserted.
    void SetUp() override
    {
        EditingTest::SetUp();
        ASSERT_TRUE(FocusKeys::activate(*w));
    }
    // Sets the focus anew for each key, since a dialog or an earlier step may have moved it. A
    // failed assertion leaves only this helper, without sending the key; the test itself goes on.
    void press(Qt::Key key, Qt::KeyboardModifiers mods = {}, const QString& text = {})
    {
        w->drawPlane()->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(w->drawPlane()));
        FocusKeys::click(key, mods, text);
    }
    // The text the style window shows when it opens; the window is then cancelled.
    QString styleWindowText(Qt::Key key, const QString& text, Qt::KeyboardModifiers mods = {})
    {
        // Stays as it is when no dialog opens, and also when one opens that is neither of the two
        // types below, such as the link window.
        QString shown = QStringLiteral("(no window)");
        // The callback runs while press() is still working, which is why shown is filled in by the
        // time press() returns.
        ModalRunner::Scope runner([&](QDialog& d) {
            if (auto* o = dynamic_cast<frmObjectStyle*>(&d)) {
                shown = o->txtLineText->toPlainText();
                // Cancelling keeps the typed letter out of the object, so that a test can call
                // this repeatedly and start from the same text each time.
                o->Tag = QStringLiteral("CANCEL");
            } else if (auto* l = dynamic_cast<frmLineStyle*>(&d)) {
                shown = l->txtLineText->toPlainText();
            }
        });
        press(key, mods, text);
        return shown;
    }
};

TEST_F(Keyboard, ShiftWithF1ToF8ChoosesTheTools)
{
    // Relies on the key codes of F1 to F8 being consecutive: F8 gives tool 7 and F1 gives tool 0.
    // Counting down makes each press after the first change the tool, and both the state and the
    // toolbox must follow.
    for (int tool = 7; tool >= 0; --tool) {
        press(Qt::Key(Qt::Key_F1 + tool), Qt::ShiftModifier);
        EXPECT_EQ(w->state().iActiveTool, tool);
        EXPECT_EQ(w->ToolBox1()->ActiveTool(), tool);
    }
}

TEST_F(Keyboard, ScrollKeysMoveByTheirAmountsAndStopAtTheEnds)
{
    QScrollBar* v = w->DrawBase()->VScroll();
    QScrollBar* h = w->DrawBase()->HScroll();
    // The page must be long enough for the steps below not to run into its end, or the expected
    // sums would be wrong.
    ASSERT_GT(v->maximum(), 2000);
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int h, v;
    };
    // The position carries over from row to row. An arrow moves 195 and a page key 750: 195 down,
    // 945 after Page Down, no move with Alt, 750 after Up, 0 after Page Up. The repeated Page Up
    // and Left check that the position does not go below 0.
    const Case cases[] = {
        {Qt::Key_Down, {}, 0, 195},
        {Qt::Key_PageDown, {}, 0, 945},
        {Qt::Key_PageDown, Qt::AltModifier, 0, 945},
        {Qt::Key_Up, {}, 0, 750},
        {Qt::Key_PageUp, {}, 0, 0},
        {Qt::Key_PageUp, {}, 0, 0},
        {Qt::Key_Right, {}, 195, 0},
        {Qt::Key_Left, {}, 0, 0},
        {Qt::Key_Left, {}, 0, 0},
    };
    for (const Case& c : cases) {
        press(c.key, c.mods);
        EXPECT_EQ(h->value(), c.h) << c.key;
        EXPECT_EQ(v->value(), c.v) << c.key;
    }
    // Only 100 are left, less than the 750 of a page, so the bar must stop at its maximum.
    v->setValue(v->maximum() - 100);
    press(Qt::Key_PageDown);
    EXPECT_EQ(v->value(), v->maximum());
}

TEST_F(Keyboard, CtrlKeypadMakesAJoinedObjectBesideTheSelectedOne)
{
    const int a = make(ObjectKind::Rectangle, {6000, 6000, 1425, 630});
    selectOnly({a});
    // With one object selected the direction buttons are live, so the 5 below makes nothing
    // because it has no direction and not because the command is disabled.
    ASSERT_TRUE(w->tbDirections(0)->ButtonEnabled(1));

    press(Qt::Key_5, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(store().GetNumberOfObjects(), 1);

    press(Qt::Key_8, Qt::ControlModifier | Qt::KeypadModifier);
    ASSERT_EQ(store().GetNumberOfObjects(), 2);
    const ObjectRecord& made = store().Slot(1);
    EXPECT_EQ(made.Obj.Bs.ObjectType, ObjectKind::Rectangle);
    // Key 8 goes up by the object's height and a gap of the same size: 6000 - 630 - 630 = 4740.
    // The new object takes over the source's size.
    EXPECT_EQ(made.Obj.Pos, (ObjectPos{6000, 6000 - 630 - 630, 1425, 630}));
    ASSERT_EQ(liveLines(), 1);
    // The line runs from the selected object to the new one.
    EXPECT_EQ(flow().Line(0).srcObj.Bs.Index, a);
    EXPECT_EQ(flow().Line(0).dstObj.Bs.Index, 1);
    // The selection stays on the first object and the rectangle tool stays active.
    EXPECT_EQ(selectedIndexes(), std::vector<int>{a});
    EXPECT_EQ(w->state().iActiveTool, 2);

    // East and south-west; one that would leave the page beeps and makes nothing.
    press(Qt::Key_6, Qt::ControlModifier | Qt::KeypadModifier);
    // Still measured from the first object, which is the one selected. The gap to the east is 356,
    // a quarter of the width of 1425, so the left edge is at 7781.
    EXPECT_EQ(store().Slot(2).Obj.Pos, (ObjectPos{6000 + 1425 + 356, 6000, 1425, 630}));
    // At 100, 100 there is no room for another object of 1425 by 630 above and to the left. This
    // is the fourth object, so the count must still be 4 after the key, and the lines stay at the
    // two made before.
    const int edge = make(ObjectKind::Rectangle, {100, 100, 1425, 630});
    selectOnly({edge});
    press(Qt::Key_7, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(store().GetNumberOfObjects(), 4);
    EXPECT_EQ(testDoubles().sound.beeps, 1);
    EXPECT_EQ(liveLines(), 2);
}

// The lines of keypad objects show with them: what the page shows after the keys is what a full
// render of the page shows, the lines between the objects included.
TEST_F(Keyboard, CtrlKeypadLinesShowWithTheirObjects)
{
    const int a = make(ObjectKind::Rectangle, {6000, 6000, 1425, 630});
    selectOnly({a});
    // Draws the page completely first, so that the picture taken before the keys differs from the
    // later one only by what the keys add.
    w->RenderPage();
    const auto shown = [&] { return w->drawPlane()->grab().toImage(); };
    // East of the source, then south of it: the gaps their lines cross.
    const QPoint eastGap((6000 + 1425 + 180) / 15, (6000 + 315) / 15);
    // In the same way (6712 / 15, 6930 / 15) gives (447, 462), 300 twips below the bottom edge at
    // 6630 and near the middle of the width.
    const QPoint southGap((6000 + 712) / 15, (6000 + 630 + 300) / 15);
    const QImage before = shown();

    // The selection stays on the first object after a key, so both new objects are joined to it
    // and not to each other.
    press(Qt::Key_6, Qt::ControlModifier | Qt::KeypadModifier);
    press(Qt::Key_2, Qt::ControlModifier | Qt::KeypadModifier);
    ASSERT_EQ(liveLines(), 2);
    const QImage after = shown();
    // A line one pixel wide crosses the gap: some pixel across its path has changed.
    const auto crossed = [&](QPoint at, QPoint across) {
        // Looks at nine pixels, four to either side of the point, so that rounding to whole pixels
        // cannot make the test miss a thin line.
        for (int k = -4; k <= 4; ++k)
            if (after.pixel(at + k * across) != before.pixel(at + k * across))
                return true;
        return false;
    };
    // The line to the east is horizontal, so it is searched for vertically; the one to the south
    // is vertical and is searched for horizontally.
    EXPECT_TRUE(crossed(eastGap, QPoint(0, 1)));
    EXPECT_TRUE(crossed(southGap, QPoint(1, 0)));
    // Two changed spots would not reveal a missing arrow or a leftover, so the picture is also
    // compared as a whole with a complete new drawing.
    w->RenderPage();
    EXPECT_TRUE(after == shown());
}

TEST_F(Keyboard, TypingOpensTheStyleWindowWithTheTypedTextAdded)
{
    const int t = make(ObjectKind::Text, {3000, 3000, 1425, 630}, QStringLiteral("note "));
    selectOnly({t});
    // The text ends in a blank, and the letter is added behind it. The window is cancelled, so the
    // next line starts from "note " again.
    EXPECT_EQ(styleWindowText(Qt::Key_A, QStringLiteral("a")), QStringLiteral("note a"));
    EXPECT_EQ(styleWindowText(Qt::Key_A, QStringLiteral("A"), Qt::ShiftModifier), QStringLiteral("note A"));
    // What the key carries arrives as itself: another alphabet, and keypad digits as digits.
    EXPECT_EQ(styleWindowText(Qt::Key(0x0436), QStringLiteral("ж")), QStringLiteral("note ж"));
    EXPECT_EQ(styleWindowText(Qt::Key_1, QStringLiteral("1"), Qt::KeypadModifier), QStringLiteral("note 1"));
    // Return opens the window too, but the carriage return it carries is not added to the text.
    EXPECT_EQ(styleWindowText(Qt::Key_Return, QStringLiteral("\r")), QStringLiteral("note "));
    // Keys that carry no text, and Ctrl, open nothing.
    EXPECT_EQ(styleWindowText(Qt::Key_F9, {}), QStringLiteral("(no window)"));
    EXPECT_EQ(styleWindowText(Qt::Key_B, QStringLiteral("b"), Qt::ControlModifier),
              QStringLiteral("(no window)"));

    // One selected line gets its window; nothing selected, nothing opens.
    const int u = make(ObjectKind::Rectangle, {9000, 3000, 1425, 630});
    // The new line is selected once it is drawn. Clearing the objects leaves it as the sole
    // selection, and having no text yet it shows just the "x".
    flow().DrawLine(321, ref(t), ref(u), true, false);
    select().ClearSelectedObjects();
    EXPECT_EQ(styleWindowText(Qt::Key_X, QStringLiteral("x")), QStringLiteral("x"));
    flow().ClearSelectedLines();
    EXPECT_EQ(styleWindowText(Qt::Key_X, QStringLiteral("x")), QStringLiteral("(no window)"));
}

TEST_F(Keyboard, BrowserModeAndTextBoxesKeepTypingOffThePage)
{
    const int t = make(ObjectKind::Text, {3000, 3000, 1425, 630}, QStringLiteral("n"));
    selectOnly({t});
    w->browserMode().SetBrowserMode(true);
    // Selected again after the change of mode, so that an empty selection cannot be the reason why
    // no window opens.
    selectOnly({t});
    EXPECT_EQ(styleWindowText(Qt::Key_A, QStringLiteral("a")), QStringLiteral("(no window)"));
    w->browserMode().SetBrowserMode(false);
    selectOnly({t});
    int opened = 0;
    // Counts any dialog at all, whatever its type.
    ModalRunner::Scope runner([&](QDialog&) { ++opened; });
    QLineEdit* filter = w->filter().txtFilter();
    filter->setFocus();
    ASSERT_TRUE(w->state().bTextBoxHasFocus);
    // Sent without press(), which would move the focus from the filter back to the page.
    FocusKeys::click(Qt::Key_A);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(filter->text(), QStringLiteral("a"));
}

TEST_F(Keyboard, EditingKeysInTheTextBoxesStayWithTheBox)
{
    // Objects whose text the filter finds, so that the page's own commands are live meanwhile.
    make(ObjectKind::Text, {3000, 3000, 1425, 630}, QStringLiteral("abc"));
    make(ObjectKind::Text, {6000, 3000, 1425, 630}, QStringLiteral("abcabc"));
    // Remembered so that a key that leads to another page is noticed, even if it leaves the text
    // in the box right.
    const QString page = w->page().sCurrentDocument;
    using Keys = std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>;
    // typedAfter is typed when the keys are done and shows where the cursor or selection was left,
    // which the text alone would not tell.
    struct Case
    {
        const char* name;
        Keys keys;
        const char* typedAfter;
        const char* text;
    };
    const Qt::KeyboardModifiers none;
    // Each row starts with "abc" in the box and the cursor at its end. Home and "x" give "xabc";
    // Ctrl+A and "x" replace everything and give "x"; copying all, End and paste give "abcabc".
    const Case cases[] = {
        {"Backspace", {{Qt::Key_Backspace, none}}, "", "ab"},
        {"Delete", {{Qt::Key_Left, none}, {Qt::Key_Delete, none}}, "", "ab"},
        {"Home", {{Qt::Key_Home, none}}, "x", "xabc"},
        {"Select all", {{Qt::Key_A, Qt::ControlModifier}}, "x", "x"},
        {"Copy and paste",
         {{Qt::Key_A, Qt::ControlModifier},
          {Qt::Key_C, Qt::ControlModifier},
          {Qt::Key_End, none},
          {Qt::Key_V, Qt::ControlModifier}},
         "",
         "abcabc"},
        {"Cut", {{Qt::Key_A, Qt::ControlModifier}, {Qt::Key_X, Qt::ControlModifier}}, "", ""},
        {"Undo", {{Qt::Key_D, none}, {Qt::Key_Z, Qt::ControlModifier}}, "", "abc"},
    };
    QLineEdit* address = w->LinkAddress()->lineEdit();
    QLineEdit* filter = w->filter().txtFilter();
    for (QLineEdit* box : {address, filter}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(box == address ? "address box: " : "filter: ") + c.name);
            QTest::mouseClick(box, Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }));
            // Selects what the previous row left, so that typing "abc" replaces it and does not
            // add to it.
            box->selectAll();
            FocusKeys::type(QStringLiteral("abc"));
            for (const auto& [key, mods] : c.keys)
                FocusKeys::click(key, mods);
            FocusKeys::type(QString::fromLatin1(c.typedAfter));
            EXPECT_EQ(box->text(), QString::fromLatin1(c.text));
            // The count would give away a page command that deleted, cut or pasted an object while
            // the box had the keyboard.
            EXPECT_EQ(store().GetNumberOfObjects(), 2);
            EXPECT_EQ(w->page().sCurrentDocument, page);
        }
    }
}

TEST_F(Keyboard, EnterOnALinkFollowsItAndTabStepsThroughTheObjects)
{
    const int a = make(ObjectKind::Rectangle, {3000, 3000, 1425, 630});
    const int l = make(ObjectKind::Link, {6000, 3000, 1215, 1035}, QStringLiteral("site"));
    store().SetLink(ObjectKind::Link, l, QStringLiteral("http://www.x.org"));
    const int b = make(ObjectKind::Rectangle, {9000, 3000, 1425, 630});
    int followed = -1;
    KeyboardMap& keyboard = w->keyboard();
    // Null for receiver and slot removes all connections of this signal, so following the link is
    // merely recorded here and nothing tries to open the address.
    QObject::disconnect(&keyboard, &KeyboardMap::OpenObjectLink, nullptr, nullptr);
    QObject::connect(&keyboard, &KeyboardMap::OpenObjectLink, [&](int index) { followed = index; });
    selectOnly({l});
    // Return on a selected link follows it, while on a text object it opens the style window, as
    // TypingOpensTheStyleWindowWithTheTypedTextAdded shows.
    press(Qt::Key_Return);
    EXPECT_EQ(followed, l);

    // With nothing selected Tab starts at the first object. The next two presses pass the link and
    // reach b, and one more wraps round to a.
    select().ClearSelectedObjects();
    press(Qt::Key_Tab);
    EXPECT_EQ(selectedIndexes(), std::vector<int>{a});
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    EXPECT_EQ(selectedIndexes(), std::vector<int>{b});
    press(Qt::Key_Tab);
    EXPECT_EQ(selectedIndexes(), std::vector<int>{a});
    // Several selected: the active object moves on and the selection stays.
    selectOnly({a, l, b});
    press(Qt::Key_Tab);
    EXPECT_EQ(select().GetActiveObject().Bs.Index, a);
    EXPECT_EQ(selectedIndexes(), (std::vector<int>{a, l, b}));
}

// From the address box Tab passes the filter and reaches the page, where it steps through the
// objects; Shift+Tab leaves the page again, and from the address box it comes back to the page.
TEST_F(Keyboard, TabFromTheBoxesReachesThePageAndShiftTabLeavesIt)
{
    const int a = make(ObjectKind::Rectangle, {3000, 3000, 1425, 630});
    const int b = make(ObjectKind::Rectangle, {9000, 3000, 1425, 630});
    QWidget* plane = w->drawPlane();
    QLineEdit* address = w->LinkAddress()->lineEdit();
    QLineEdit* filter = w->filter().txtFilter();
    // The address box holds the keyboard for its line.
    const auto inAddressBox = [&] { return address->hasFocus() || w->LinkAddress()->hasFocus(); };
    // Presses of the key until the page has the keyboard; -1 when it never does.
    const auto pressesToThePage = [&](Qt::Key key, Qt::KeyboardModifiers mods) {
        // Four presses are more than the chain needs, so a broken chain ends in -1 and not in an
        // endless loop.
        for (int n = 1; n <= 4; ++n) {
            FocusKeys::click(key, mods);
            if (QApplication::focusWidget() == plane)
                return n;
        }
        return -1;
    };
    struct Case
    {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    };
    // Shift+Tab arrives as Backtab from the system and as Tab with Shift from some sources.
    const Case backs[] = {{"Backtab", Qt::Key_Backtab, Qt::ShiftModifier},
                          {"Shift+Tab", Qt::Key_Tab, Qt::ShiftModifier}};
    // Both forms of the key go through the whole round, from the address box to the page, back
    // again and once more backwards to the page.
    for (const Case& back : backs) {
        SCOPED_TRACE(back.name);
        QTest::mouseClick(address, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor(inAddressBox));
        // Counting the presses shows that the filter is a stop of its own and has not been
        // skipped.
        EXPECT_EQ(pressesToThePage(Qt::Key_Tab, {}), 2); // the filter, then the page
        EXPECT_FALSE(w->state().bTextBoxHasFocus);
        selectOnly({a});
        // On the page Tab steps the selection and keeps the keyboard.
        FocusKeys::click(Qt::Key_Tab);
        EXPECT_EQ(selectedIndexes(), std::vector<int>{b});
        EXPECT_EQ(QApplication::focusWidget(), plane);
        FocusKeys::click(back.key, back.mods);
        // Going back from the page only moves the focus: b stays selected, although Tab without
        // Shift would have stepped on.
        EXPECT_TRUE(filter->hasFocus());
        EXPECT_EQ(selectedIndexes(), std::vector<int>{b});
        FocusKeys::click(back.key, back.mods);
        EXPECT_TRUE(inAddressBox());
        // Round the chain backwards to the page.
        EXPECT_EQ(pressesToThePage(back.key, back.mods), 1);
        // Tab must work as stepping again when the page was reached backwards, and not pass the
        // focus on to the next widget.
        FocusKeys::click(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), plane);
    }
}

TEST_F(Keyboard, EscapeStopsALoadAndClearsBothSelections)
{
    const int a = make(ObjectKind::Rectangle, {3000, 3000, 1425, 630});
    selectOnly({a});
    int stops = 0;
    QAction* stop = w->items().mnuStop;
    QObject::connect(stop, &QAction::triggered, [&] { ++stops; });
    // While Stop is disabled, Escape neither triggers it nor touches the selection, so a is still
    // selected after the first press.
    stop->setEnabled(false);
    press(Qt::Key_Escape);
    EXPECT_EQ(stops, 0);
    EXPECT_EQ(selectedIndexes().size(), 1u);
    MainMenus::markBuilt(w->items().mnuStop);
    stop->setEnabled(true);
    press(Qt::Key_Escape);
    // Now a single Escape does both: it triggers Stop once and empties the selection.
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(selectedIndexes().empty());
}

// The user types on: the keys after the one that opened the style window go on into its text,
// whatever the window, and OK keeps them all.
TEST_F(Keyboard, TypingGoesOnInTheWindowTheFirstKeyOpened)
{
    const int r = make(ObjectKind::Rectangle, {3000, 3000, 1425, 630}, QStringLiteral("r"));
    const int l = make(ObjectKind::Link, {6000, 3000, 1215, 1035}, QStringLiteral("l"));
    store().SetLink(ObjectKind::Link, l, QStringLiteral("http://www.x.org"));
    flow().DrawLine(321, ref(r), ref(l), false, false);
    // Acts as the user inside the dialog. The letters go to whatever has the focus there, so the
    // test fails if the window does not open with its text box ready and the cursor at the end.
    ModalRunner::Scope runner([&](QDialog& d) {
        d.show();
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        ASSERT_EQ(QApplication::focusWidget()->window(), &d);
        FocusKeys::type(QStringLiteral("yz"));
        QPushButton* ok = nullptr;
        // The three windows are separate types, each with its own cmdOk. Any other dialog leaves
        // ok null, and the assertion below reports it before the click.
        if (auto* o = dynamic_cast<frmObjectStyle*>(&d))
            ok = o->cmdOk;
        else if (auto* k = dynamic_cast<frmLink*>(&d))
            ok = k->cmdOk;
        else if (auto* n = dynamic_cast<frmLineStyle*>(&d))
            ok = n->cmdOk;
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    // Both steps are functions because they must run when their row's turn comes: the selection
    // just before the key, and the text once before and once after it.
    struct Case
    {
        const char* name;
        std::function<void()> select;
        std::function<QString()> text;
    };
    const Case cases[] = {
        {"rectangle", [&] { selectOnly({r}); }, [&] { return store().GetText(ObjectKind::Rectangle, r); }},
        {"link", [&] { selectOnly({l}); }, [&] { return store().GetText(ObjectKind::Link, l); }},
        {"line",
         [&] {
             select().ClearSelectedObjects();
             flow().setKeyControlDown(false);
             flow().LineClickOperations(0, 1, false);
         },
         [&] { return flow().Line(0).Text; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.select();
        const QString before = c.text();
        press(Qt::Key_X, {}, QStringLiteral("x"));
        // The "x" comes with the key that opened the window, and "yz" was typed inside it. For the
        // rectangle "r" becomes "rxyz"; a lost or reordered letter would show.
        EXPECT_EQ(c.text(), before + QStringLiteral("xyz"));
        // The window has closed; the system activates the main window again.
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(FocusKeys::activate(*w));
    }
}

// A menu that is open takes the keys typed: those it has no use for do nothing, whichever way the
// menu was opened, and it stays open. So does the menu bar that keeps the keyboard.
TEST_F(Keyboard, KeysAnOpenMenuHasNoUseForDoNothing)
{
    // Two pages are visited so that Back has an entry for its drop-down to show.
    PageFolder folder;
    for (const char* name : {"a.wvm", "b.wvm"})
        ASSERT_TRUE(w->navigation().NavigateTo(folder.page(QString::fromLatin1(name)), PageTrust::Trusted,
                                               FolderMaps::NotApplicable));
    const int r = make(ObjectKind::Rectangle, {3000, 3000, 1425, 630}, QStringLiteral("bee"));
    selectOnly({r});
    // Cleared after the set-up, so that Exit at the end would ask about saving only if one of the
    // keys below had changed something.
    store().modified = false;
    flow().modified = false;
    // Up and the direction buttons are enabled, so a key that slipped through to the page would
    // have a visible effect. With the commands disabled the test would prove nothing.
    ASSERT_TRUE(w->Toolbar1()->ButtonEnabled(QStringLiteral("Up")));
    ASSERT_TRUE(w->tbDirections(0)->ButtonEnabled(1));
    QMenuBar* bar = w->menuBar();
    // Titles are compared with their ampersand, as in "&Edit". ADD_FAILURE does not leave the
    // function, so a point still has to be returned.
    const auto title = [&](const char* text) {
        for (QAction* a : bar->actions())
            if (a->text() == QLatin1String(text))
                return bar->actionGeometry(a).center();
        ADD_FAILURE() << "no menu " << text;
        return QPoint();
    };
    struct Opener
    {
        const char* name;
        std::function<void()> open;
    };
    const Opener openers[] = {
        {"Alt+E", [] { FocusKeys::click(Qt::Key_E, Qt::AltModifier); }},
        {"Alt+O", [] { FocusKeys::click(Qt::Key_O, Qt::AltModifier); }},
        {"Alt+H", [] { FocusKeys::click(Qt::Key_H, Qt::AltModifier); }},
        // The menu bar keeps the keyboard, its title marked.
        {"Alt+E and Escape",
         [] {
             FocusKeys::click(Qt::Key_E, Qt::AltModifier);
             FocusKeys::click(Qt::Key_Escape);
         }},
        {"a click on Edit", [&] { QTest::mouseClick(bar, Qt::LeftButton, {}, title("&Edit")); }},
        {"a click on Help", [&] { QTest::mouseClick(bar, Qt::LeftButton, {}, title("&Help")); }},
        {"the page's pop-up", [] { FocusKeys::click(Qt::Key_Menu); }},
        {"Back's drop-down",
         [&] {
             qvtToolbar* tb = w->Toolbar1();
             const QVariant back = QStringLiteral("Back");
             // The toolbar gives its measures in twips. The middle of the button, left plus half
             // the width and top plus half the height, is divided by the twips per pixel to get
             // the mouse position.
             const QPoint at(
                 int((tb->ButtonClientLeft(back) + tb->ButtonClientWidth(back) / 2) / tb->twipsPerPixelX()),
                 int((tb->ButtonClientTop(back) + tb->ButtonClientHeight(back) / 2) / tb->twipsPerPixelY()));
             QTest::mouseClick(tb, Qt::RightButton, {}, at);
         }},
    };
    struct Key
    {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    };
    // Keys that mean something on the page: typing opens the style window, Ctrl with keypad 6
    // makes an object, and Shift+F8 chooses tool 7. Each would change one of the values checked in
    // the loop.
    const Key keys[] = {
        {"z", Qt::Key_Z, {}},
        {"7", Qt::Key_7, {}},
        {"Backspace", Qt::Key_Backspace, {}},
        {"Ctrl+keypad 6", Qt::Key_6, Qt::ControlModifier | Qt::KeypadModifier},
        {"Shift+F8", Qt::Key_F8, Qt::ShiftModifier},
        {"Shift+F10", Qt::Key_F10, Qt::ShiftModifier},
    };
    const QString page = w->page().sCurrentDocument;
    const int objects = store().GetNumberOfObjects();
    const int tool = w->state().iActiveTool;
    int opened = 0;
    ModalRunner::Scope runner([&](QDialog&) { ++opened; });
    for (const Opener& opener : openers) {
        for (const Key& k : keys) {
            SCOPED_TRACE(std::string(opener.name) + ", then " + k.name);
            // Each pair starts from the page again, so that what one opener or key left behind
            // cannot affect the next.
            w->drawPlane()->setFocus();
            opener.open();
            QWidget* menu = QApplication::activePopupWidget();
            QWidget* focus = QApplication::focusWidget();
            // After Alt+E and Escape no menu is open and menu is null; then the bar itself must
            // have the focus.
            ASSERT_TRUE(qobject_cast<QMenu*>(menu) || focus == bar);
            FocusKeys::click(k.key, k.mods);
            // The same pointers as before the key: the menu has neither closed nor given way to
            // another one, and the keyboard has not moved.
            EXPECT_EQ(QApplication::activePopupWidget(), menu);
            EXPECT_EQ(QApplication::focusWidget(), focus);
            EXPECT_EQ(w->page().sCurrentDocument, page);
            EXPECT_EQ(store().GetNumberOfObjects(), objects);
            EXPECT_EQ(store().GetText(ObjectKind::Rectangle, r), QStringLiteral("bee"));
            EXPECT_EQ(selectedIndexes(), std::vector<int>{r});
            EXPECT_EQ(w->state().iActiveTool, tool);
            EXPECT_EQ(opened, 0);
            // One Escape may not be enough, so up to four are sent, stopping as soon as no pop-up
            // is left. The assertion keeps a menu that stays open from spoiling the following
            // pairs.
            for (int i = 0; i < 4 && QApplication::activePopupWidget(); ++i)
                FocusKeys::click(Qt::Key_Escape);
            ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
        }
    }
    // Checked once for all the pairs, since nothing resets these records in the loop.
    EXPECT_TRUE(testDoubles().msgBox.shown.empty());
    EXPECT_TRUE(testDoubles().dialogs.calls.empty());
    // Exit asks nothing: the page is as it was.
    w->items().mnuExit->trigger();
    EXPECT_TRUE(testDoubles().msgBox.shown.empty());
    // The window is gone, so Exit really ran and was not swallowed by a menu.
    EXPECT_FALSE(w->isVisible());
}

} // namespace
