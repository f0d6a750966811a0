/*
 * Drives a whole main window through keys, menu actions, toolbar state and mouse events, then
 * checks the effect in another part of the window. The fixture adds key sending, page visits and
 * short access to the history and pop-up items to what EditingTest provides. The navigation tests
 * first visit pages to build a history, since the later keys and checks count on its exact order.
 * The editing tests instead make objects and lines and look at selection, menu state and undo.
 */
#include "EditingTestSupport.h"
#include "FocusKeys.h"
#include "NavigationTestSupport.h"

#include "mainwin/BrowserModeView.h"
#include "mainwin/DialogCommands.h"
#include "mainwin/DrawPlane.h"
#include "mainwin/FolderMaps.h"
#include "mainwin/LinkFollower.h"
#include "mainwin/MapPageDocuments.h"
#include "mainwin/Navigation.h"
#include "mainwin/PageLoader.h"
#include "mainwin/RecentFiles.h"
#include "mainwin/StartupLoads.h"
#include "mainwin/StatusLamp.h"
#include "toolbar/qvtToolbar.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

// How the window's parts reach one another: keys to the history, New to the history, browser
// mode to the pop-ups, the busy switch to the recent files, the tool box's links to their commands.
namespace {

class Wiring : public EditingTest
{
protected:
    PageFolder folder;

    // A key on the page of the active window, as the user gives it.
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Activation comes before the focus change and the click, so the key goes to the drawing
        // plane of an active window. The fatal assertion leaves only this helper: the calling test
        // runs on without the key having been sent.
        ASSERT_TRUE(FocusKeys::activate(*w));
        w->drawPlane()->setFocus();
        FocusKeys::click(k, mods);
    }
    QStringList visit(int count)
    {
        QStringList pages;
        for (int i = 0; i < count; ++i) {
            // visit(3) opens p0.wvm, p1.wvm and p2.wvm in that order, so the last path returned is
            // the page left open.
            pages << folder.page(QStringLiteral("p%1.wvm").arg(i));
            EXPECT_TRUE(
                w->navigation().NavigateTo(pages.last(), PageTrust::Trusted, FolderMaps::NotApplicable));
        }
        return pages;
    }
    CExplore& history() { return w->navigation().history(); }
    const ContextMenus::Items& popupItems() { return menus().items(); }
};

TEST_F(Wiring, HistoryKeysAndNewReachTheHistory)
{
    const QStringList pages = visit(3);
    key(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(w->page().sCurrentDocument, pages[1]);
    key(Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(w->page().sCurrentDocument, pages[2]);
    key(Qt::Key_Right, Qt::AltModifier); // nothing ahead: stays
    EXPECT_EQ(w->page().sCurrentDocument, pages[2]);
    // Going back to pages[1] puts pages[2] ahead. Without this forward entry, the later check that
    // New leaves nothing ahead would prove nothing.
    key(Qt::Key_Left, Qt::AltModifier);
    ASSERT_TRUE(history().getForwardExist());

    // New: an entry without address stands for the new page, nothing lies ahead, Back leaves it.
    w->loader().mnuNewDocument_Click();
    EXPECT_TRUE(w->page().sCurrentDocument.isEmpty());
    // BackList ends with the current page's own entry: the empty string follows pages[1], and
    // pages[2] is gone.
    EXPECT_EQ(links(history().BackList), (QStringList{pages[0], pages[1], QString()}));
    EXPECT_FALSE(history().getForwardExist());
    EXPECT_FALSE(w->items().mnuForward->isEnabled());
    w->loader().mnuNewDocument_Click(); // a second New adds no second entry
    EXPECT_EQ(history().BackList.size(), 3);
    key(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(w->page().sCurrentDocument, pages[1]);
    // The empty entry is dropped on leaving it, not kept as a page to go forward to.
    EXPECT_FALSE(history().getForwardExist());

    // The next visit replaces the new page's entry; Home goes to the home page.
    w->loader().mnuNewDocument_Click();
    w->options().HomePage = pages[0];
    key(Qt::Key_Home);
    EXPECT_EQ(w->page().sCurrentDocument, pages[0]);
    // pages[0] takes the place of the empty entry, and its earlier visit stays, so the same page
    // may stand in the list twice.
    EXPECT_EQ(links(history().BackList), (QStringList{pages[0], pages[1], pages[0]}));
}

TEST_F(Wiring, BackspaceGoesUpOnlyWhileTheUpButtonIsEnabled)
{
    const QStringList pages = visit(1);
    qvtToolbar* tb = w->Toolbar1();
    // The button is set by hand, so the two key presses differ only in its state and not in the
    // page shown.
    tb->setButtonEnabled(QStringLiteral("Up"), false);
    key(Qt::Key_Backspace);
    EXPECT_EQ(w->page().sCurrentDocument, pages[0]);
    tb->setButtonEnabled(QStringLiteral("Up"), true);
    key(Qt::Key_Backspace);
    EXPECT_NE(w->page().sCurrentDocument, pages[0]);
}

TEST_F(Wiring, BrowserModeSwitchesThePopUpItems)
{
    // Browser mode goes on first, so the second pass checks that leaving it brings the editing
    // items back.
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        w->browserMode().SetBrowserMode(on);
        const ContextMenus::Items& it = popupItems();
        EXPECT_FALSE(it.mnuPopUp1New->isVisible());
        EXPECT_FALSE(it.mnuPopUp1SeparatorWebPreview->isVisible());
        EXPECT_EQ(it.mnuPopUpSeparator2->isVisible(), on);
        for (QAction* a : {it.mnuObjectCut, it.mnuPU1Paste, it.mnuPU1Delete, it.mnuPU2Delete, it.mnuPU2Sepa1})
            EXPECT_EQ(a->isVisible(), !on) << a->objectName().toStdString();
    }
}

TEST_F(Wiring, BusySwitchCoversTheRecentFiles)
{
    const QStringList pages = visit(2);
    w->navigation().recentFiles().AddRecentFile(pages[0], PageTrust::Trusted);
    // value(0) gives null for an empty list, which the assertion catches before the action is
    // used.
    QAction* mru = w->navigation().recentFiles().items().value(0);
    ASSERT_NE(mru, nullptr);
    w->busy().EnableUserInterface(false);
    EXPECT_FALSE(mru->isEnabled());
    // Stop runs opposite to the rest: it must be usable while the interface is disabled.
    EXPECT_TRUE(w->items().mnuStop->isEnabled());
    w->busy().EnableUserInterface(true);
    EXPECT_TRUE(mru->isEnabled());
}

TEST_F(Wiring, DeleteWithOnlyLinesSelected)
{
    const int a = make(ObjectKind::Rectangle, {1500, 1500, 1425, 630});
    const int b = make(ObjectKind::Rectangle, {6000, 1500, 1425, 630});
    flow().DrawLine(321, ref(a), ref(b), false, false);
    flow().setKeyControlDown(false);
    flow().LineClickOperations(0, 1, false);
    QAction* del = w->items().mnuDelete;
    // No rectangle is selected here, so a selected line alone has to enable Delete in both menus.
    EXPECT_TRUE(del->isEnabled());
    EXPECT_TRUE(popupItems().mnuPU1Delete->isEnabled());
    del->trigger();
    EXPECT_EQ(liveLines(), 0);
    // Both rectangles outlive the line that joined them.
    EXPECT_EQ(store().GetNumberOfObjects(), 2);
    EXPECT_FALSE(del->isEnabled());
    EXPECT_FALSE(popupItems().mnuPU1Delete->isEnabled());
    EXPECT_EQ(w->state().UndoSource, 3);
    EXPECT_EQ(undoCaption(), QStringLiteral("Undo Delete Line"));
}

TEST_F(Wiring, ToolBoxLinksRunTheirCommands)
{
    // A reference to the recorder's own list, so clear() below empties the record itself and the
    // next click is again calls[0].
    auto& calls = testDoubles().shell.calls;
    // A start page of the settings' own, which only Tools > Web Browser knows.
    w->dialogCommands().helpLinks().addresses.WebSearch = QStringLiteral("https://search.example.org/");
    w->items().mnuInternetExplorer->trigger();
    ASSERT_EQ(calls.size(), 1u);
    // Copied because clear() removes the entry, while the label's click is still to be compared
    // with it.
    const QString webBrowser = calls[0].target;
    EXPECT_TRUE(webBrowser.contains(QLatin1String("search.example.org")));
    calls.clear();
    auto* web = w->findChild<QLabel*>(QStringLiteral("lblWebBrowser"));
    ASSERT_NE(web, nullptr);
    QTest::mouseClick(web, Qt::LeftButton);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].target, webBrowser);

    // "Search Filter" applies the filter again.
    const int a = make(ObjectKind::Rectangle, {1500, 1500, 1425, 630}, QStringLiteral("apple"));
    make(ObjectKind::Rectangle, {6000, 1500, 1425, 630}, QStringLiteral("pear"));
    auto* filter = w->findChild<QLineEdit*>(QStringLiteral("txtFilter"));
    ASSERT_NE(filter, nullptr);
    filter->setText(QStringLiteral("app"));
    EXPECT_EQ(selectedIndexes(), std::vector<int>{a});
    // Emptying the selection while the text stays "app" means that only the label's click can
    // select the "apple" rectangle again.
    select().ClearSelectedObjects();
    auto* label = w->findChild<QLabel*>(QStringLiteral("lblFilter"));
    ASSERT_NE(label, nullptr);
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(selectedIndexes(), std::vector<int>{a});

    // The four links share the hover colours: the one under the pointer is black, the others grey.
    const auto hover = [](QWidget* target) {
        // The event is built and sent straight to the widget, so the result doesn't depend on
        // where the real pointer is.
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), target->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
    };
    hover(label);
    EXPECT_TRUE(label->styleSheet().contains(QLatin1String("#000000")));
    EXPECT_TRUE(web->styleSheet().contains(QLatin1String("#404040")));
    // Moving to the second link must also turn the first one grey, though that label receives no
    // event from this test.
    hover(web);
    EXPECT_TRUE(web->styleSheet().contains(QLatin1String("#000000")));
    EXPECT_TRUE(label->styleSheet().contains(QLatin1String("#404040")));
}

} // namespace
