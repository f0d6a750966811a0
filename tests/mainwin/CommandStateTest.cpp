/*
 * Drives the main window with mouse clicks, band selections and direct calls, then checks which
 * menu items, toolbar buttons and pad buttons are enabled. The fixture puts a link beside the two
 * objects of its base class and joins those two by a line. A selection change makes the command
 * state set the items, their "True" or "False" tags and the status text, which the tests read
 * back. The busy switch turns the interface off and on again, and tags go on being kept meanwhile.
 * Tests build on state left by their own earlier steps, so the order of those steps matters.
 */
#include "NavigationTestSupport.h"
#include "TwoObjectsTestSupport.h"

#include "lines/Flow.h"
#include "mainwin/CommandState.h"
#include "mainwin/DrawPlane.h"
#include "mainwin/FolderMaps.h"
#include "mainwin/ManualDrag.h"
#include "mainwin/Navigation.h"
#include "mainwin/PageMediator.h"
#include "mainwin/PageView.h"
#include "mainwin/ToolPad.h"
#include "selection/Select.h"
#include "selection/ToolBox.h"
#include "selection/ToolPicture.h"
#include "toolbar/qvtToolbar.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The items the command state sets, in the order of the expected strings below, then the pad.
using I = MainMenus::Items;
// Ten items, so the pad's digit is the eleventh and last character of states(). Adding or moving
// an item here shifts the digits in each expected string of the table test.
constexpr MainMenus::Item kItems[] = {
    &I::mnuProperties, &I::mnuOrder,  &I::mnuArrange, &I::mnuAlignMain, &I::mnuMakeSameSizeMain,
    &I::mnuMakeSame,   &I::mnuDelete, &I::mnuCut,     &I::mnuCopy,      &I::mnuSelectLines};
// The tag is a string stored on the action apart from its enabled flag. For these four items the
// two have to agree after a selection change.
constexpr MainMenus::Item kTagged[] = {&I::mnuProperties, &I::mnuOrder, &I::mnuArrange, &I::mnuAlignMain};

// Fixture for the command state: a page with objects a and b, a link below them and a line from a
// to b, with the status text caught in a member.
class Commands : public TwoObjectsWindow
{
public:
    void SetUp() override
    {
        // Clears what an earlier test recorded; the palette test counts beeps and expects exactly
        // one.
        testDoubles().reset();
        TwoObjectsWindow::SetUp();
        // Every item counts as built here, so that the enabled states show what the state says.
        for (QAction* a : w->menus().all())
            MainMenus::markBuilt(a);
        // The third object, hence "3 objects" in the status texts. It starts at 6000 from the top,
        // so a band ending at 2400 misses it and one ending at 7500 takes it in.
        link = add(ObjectKind::Link, {1500, 6000, 1215, 1035});
        w->Flow1().DrawLine(1, ref(a), ref(b));
        w->RenderPage();
        // Catches the text in a member, so a test sees the last one set. It is installed after the
        // page is rendered, so status is still empty when a test starts.
        w->commands().setStatusText = [this](const QString& s) { status = s; };
    }
    // "1" and "0" for the items in order, then the direction pad.
    std::string states() const
    {
        // One selected object, for instance, gives "11000011111": Properties and Order on, the
        // four items for several objects off, then Delete, Cut, Copy, Select Lines and the pad on.
        std::string s;
        for (MainMenus::Item n : kItems)
            s += w->menus()[n]->isEnabled() ? '1' : '0';
        s += w->tbDirections(0)->ButtonEnabled(1) ? '1' : '0';
        return s;
    }
    void expectTagsFollowItems()
    {
        for (MainMenus::Item n : kTagged) {
            QAction* a = w->menus()[n];
            EXPECT_EQ(MainMenus::tag(a), a->isEnabled() ? QStringLiteral("True") : QStringLiteral("False"))
                << a->objectName().toStdString();
        }
    }
    // Selects by dragging a rectangle. Both points are pixels of the draw plane, and from has to
    // lie on empty page, or the press would take hold of an object instead.
    void band(QPoint from, QPoint to)
    {
        QWidget* plane = w->drawPlane();
        QTest::mousePress(plane, Qt::LeftButton, {}, from);
        QTest::mouseMove(plane, to);
        QTest::mouseRelease(plane, Qt::LeftButton, {}, to);
    }
    QPoint onLine() const
    {
        const FlowLine& l = w->Flow1().Line(0);
        return pixel((l.points.X1 + l.points.X2) / 2, (l.points.Y1 + l.points.Y2) / 2);
    }
    // The table's steps reach the window from outside the fixture.
    using TwoObjectsWindow::w;
    int link = 0;
    QString status;
};

// Runs each kind of selection, editable and read-only, against one row of expected states. A row
// makes its selection with real mouse events, so the whole path from click to menu item is
// covered.
TEST_F(Commands, TablesFollowTheSelection)
{
    struct Case
    {
        const char* what;
        bool readOnly;
        std::function<void(Commands&)> select;
        std::string
            expected; // Properties Order Arrange Align MakeSameSize MakeSame Delete Cut Copy SelectLines pad
        const char* status;
    };
    // A link among several objects turns off Properties and Make Same but leaves Order, Arrange
    // and Align on. Read-only turns off Delete and Cut while Copy stays on; with several objects
    // it also turns off Order, Arrange, Align and Make Same Size. A selected line is not counted
    // in the status text, which stays at "3 objects".
    const Case cases[] = {
        {"nothing", false,
         [](Commands& t) { QTest::mouseClick(t.w->drawPlane(), Qt::LeftButton, {}, pixel(20000, 12000)); },
         "00000000000", "3 objects"},
        {"one", false,
         [](Commands& t) { QTest::mouseClick(t.w->drawPlane(), Qt::LeftButton, {}, pixel(2000, 1800)); },
         "11000011111", "1 object selected"},
        {"several", false, [](Commands& t) { t.band(pixel(1200, 1200), pixel(8000, 2400)); }, "11111111110",
         "2 objects selected"},
        {"a link among them", false, [](Commands& t) { t.band(pixel(1200, 1200), pixel(8000, 7500)); },
         "01111011110", "3 objects selected"},
        {"a line", false,
         [](Commands& t) { QTest::mouseClick(t.w->drawPlane(), Qt::LeftButton, {}, t.onLine()); },
         "10000010000", "3 objects"},
        {"one, read-only", true,
         [](Commands& t) { QTest::mouseClick(t.w->drawPlane(), Qt::LeftButton, {}, pixel(2000, 1800)); },
         "11000000111", "1 object selected"},
        {"several, read-only", true, [](Commands& t) { t.band(pixel(1200, 1200), pixel(8000, 2400)); },
         "10000100110", "2 objects selected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the selection left by the previous row. The read-only flag changes only after
        // that and before the row's own selection, so the states checked come from a selection
        // made under the new flag.
        QTest::mouseClick(w->drawPlane(), Qt::LeftButton, {}, pixel(20000, 12000));
        w->state().bReadOnly = c.readOnly;
        c.select(*this);
        EXPECT_EQ(states(), c.expected);
        EXPECT_EQ(status, QString::fromLatin1(c.status));
        expectTagsFollowItems();
    }
    // The object pop-up's items follow too.
    w->state().bReadOnly = false;
    // Selecting afresh after the flag is cleared gives pop-up states worked out for an editable
    // page; the last row left them as read-only.
    QTest::mouseClick(w->drawPlane(), Qt::LeftButton, {}, pixel(20000, 12000));
    QTest::mouseClick(w->drawPlane(), Qt::LeftButton, {}, pixel(2000, 1800));
    const CommandState::PopupStates& popup = w->commands().popupStates();
    EXPECT_TRUE(popup.mnuPU1Delete);
    EXPECT_TRUE(popup.mnuPU1Order);
    // Drawing lines to other objects is not offered while only one object is selected.
    EXPECT_FALSE(popup.mnuPU1DrawLinesToOtherObjects);
}

// Drags object a by mouse, checks that the undo item names the move, then triggers it and checks
// both the item and the object's position.
TEST_F(Commands, UndoCaptionAndTagFollowMovesAndUndo)
{
    QWidget* plane = w->drawPlane();
    QTest::mousePress(plane, Qt::LeftButton, {}, pixel(2000, 1800));
    // The drag goes in two steps, first 600 to the right, then on to a point 2500 below the press.
    QTest::mouseMove(plane, pixel(2600, 1800));
    QTest::mouseMove(plane, pixel(3500, 4300));
    QTest::mouseRelease(plane, Qt::LeftButton, {}, pixel(3500, 4300));
    QAction* undo = w->items().mnuUndo;
    EXPECT_EQ(undo->text(), QStringLiteral("&Undo Move"));
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(MainMenus::tag(undo), QStringLiteral("True"));
    EXPECT_EQ(w->state().UndoSource, 1);
    undo->trigger();
    EXPECT_EQ(undo->text(), QStringLiteral("Can't Undo"));
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(MainMenus::tag(undo), QStringLiteral("False"));
    ObjectRef r;
    w->ObjectStorage().GetObjectData(a, r);
    // Back at the top it had before the drag, which shows that undo moved the object and did not
    // merely reset the caption.
    EXPECT_EQ(r.Pos.Top, 1500);
}

// While bCreatingByDrag is set, losing the selection must not switch the pad off.
TEST_F(Commands, ThePadStaysOnWhileAToolIsDraggedOntoThePage)
{
    QTest::mouseClick(w->drawPlane(), Qt::LeftButton, {}, pixel(2000, 1800));
    ASSERT_TRUE(w->tbDirections(0)->ButtonEnabled(1));
    w->state().bCreatingByDrag = true;
    w->SelectStorage()->ClearSelectedObjects();
    EXPECT_TRUE(w->tbDirections(0)->ButtonEnabled(1));
    w->state().bCreatingByDrag = false;
    // The selection is already empty here, yet clearing it again still brings the pad up to date.
    // With the flag down the pad goes off and picDirectionDisabled is shown.
    w->SelectStorage()->ClearSelectedObjects();
    EXPECT_FALSE(w->tbDirections(0)->ButtonEnabled(1));
    EXPECT_TRUE(w->picDirectionDisabled()->isVisible());
}

// Takes a snapshot of the enabled states, switches the interface off, checks what is off and what
// is left alone, then switches it on and compares with the snapshot.
TEST_F(Commands, BusySwitchTurnsAllButStopOffAndGivesEachItemItsStateBack)
{
    // Stop is turned on in the toolbar and the menu first; otherwise its staying on under the
    // switch could not be told from its having been off. Toolbar buttons count from 1.
    for (int i = 1; i <= w->Toolbar1()->ButtonCount(); ++i)
        if (w->Toolbar1()->ButtonKey(i) == QLatin1String("Stop"))
            w->Toolbar1()->setButtonEnabled(i, true);
    w->items().mnuStop->setEnabled(true);
    // Several objects selected after a move: Undo, Properties, Order, Arrange and Align on.
    band(pixel(1200, 1200), pixel(8000, 2400));
    w->SelectStorage()->MoveSelectedObjects(6000, 6000);
    ASSERT_TRUE(w->items().mnuUndo->isEnabled());
    QHash<const QAction*, bool> before;
    for (const QAction* a : w->menus().all())
        before.insert(a, a->isEnabled());
    QHash<QString, bool> buttonsBefore;
    for (int i = 1; i <= w->Toolbar1()->ButtonCount(); ++i)
        buttonsBefore.insert(w->Toolbar1()->ButtonKey(i), w->Toolbar1()->ButtonEnabled(i));

    w->busy().EnableUserInterface(false);
    EXPECT_FALSE(w->state().bUserInterfaceEnabled);
    EXPECT_FALSE(w->drawPlane()->isEnabled());
    EXPECT_FALSE(w->LinkAddress()->isEnabled());
    EXPECT_FALSE(w->ToolBox1()->toolPicture(2)->isEnabled());
    EXPECT_FALSE(w->tbDirections(0)->ButtonEnabled(1));
    const MainMenus::Items& it = w->items();
    // Items the switch leaves alone, so the loop below skips them. The opacity choices are added
    // from their own list.
    QList<const QAction*> untouched{it.mnuStop,
                                    it.mnuToolbar,
                                    it.mnuToolbox,
                                    it.mnuStatusBar,
                                    it.mnuMyComputer,
                                    it.mnuInternetExplorer,
                                    it.mnuIntroductionTozenLattice,
                                    it.mnuLinkTutorial,
                                    it.mnuDrawTutorial,
                                    it.mnuSVGExportTutorial,
                                    it.mnuWebSite,
                                    it.mnuCheckForUpdates};
    for (const QAction* a : it.mnuOpacityChoice)
        untouched << a;
    for (QAction* action : w->menus().all()) {
        const QString name = action->objectName();
        if (untouched.contains(action) || action->isSeparator() || action->menu())
            continue;
        // The entries of a switched-off submenu cannot be reached, whatever their own state.
        bool inOffSubmenu = false;
        // An action knows the menus it was added to. If one of those has its own menu action
        // switched off, the entry is out of reach and its own flag is not checked.
        for (QObject* o : action->associatedObjects())
            if (const auto* m = qobject_cast<QMenu*>(o); m && !m->menuAction()->isEnabled())
                inOffSubmenu = true;
        if (inOffSubmenu)
            continue;
        EXPECT_FALSE(action->isEnabled()) << name.toStdString();
    }
    EXPECT_TRUE(w->items().mnuStop->isEnabled());
    for (int i = 1; i <= w->Toolbar1()->ButtonCount(); ++i) {
        const bool stop = w->Toolbar1()->ButtonKey(i) == QLatin1String("Stop");
        EXPECT_EQ(w->Toolbar1()->ButtonEnabled(i), stop) << w->Toolbar1()->ButtonKey(i).toStdString();
    }
    EXPECT_EQ(MainMenus::tag(w->items().mnuOrder), QStringLiteral("False"));
    // Still busy, the command state goes on keeping its tags.
    w->commands().EnableMenus(-1, 3, QStringLiteral("&Undo Move"));
    // The tag is set during the busy spell and agrees with the enabled state expected of Undo once
    // the interface is back.
    EXPECT_EQ(MainMenus::tag(w->items().mnuUndo), QStringLiteral("True"));

    // The second round switches on an interface that is already on, which must give the same
    // result as the first.
    for (int twice = 0; twice < 2; ++twice) {
        w->busy().EnableUserInterface(true);
        EXPECT_TRUE(w->drawPlane()->isEnabled());
        EXPECT_TRUE(w->LinkAddress()->isEnabled());
        EXPECT_TRUE(w->ToolBox1()->toolPicture(2)->isEnabled());
        for (const QAction* a :
             {it.mnuUndo, it.mnuProperties, it.mnuAlignMain, it.mnuMakeSame, it.mnuMakeSameSizeMain,
              it.mnuDelete, it.mnuSelectLines, it.mnuSave, it.mnuSelectAll, it.mnuExit})
            EXPECT_EQ(a->isEnabled(), before.value(a)) << a->objectName().toStdString();
        // Order and Arrange wait for the next selection event; Copy and Cut too.
        EXPECT_FALSE(w->items().mnuOrder->isEnabled());
        EXPECT_FALSE(w->items().mnuArrange->isEnabled());
        EXPECT_FALSE(w->items().mnuCopy->isEnabled());
        for (int i = 1; i <= w->Toolbar1()->ButtonCount(); ++i) {
            const QString key = w->Toolbar1()->ButtonKey(i);
            // Up is left out because its state follows the address box and not the snapshot; the
            // next test covers it.
            if (key != QLatin1String("Up")) {
                EXPECT_EQ(w->Toolbar1()->ButtonEnabled(i), buttonsBefore.value(key)) << key.toStdString();
            }
        }
        EXPECT_FALSE(w->tbDirections(0)->ButtonEnabled(1));
    }
}

// The busy switch treats Up by the text in the address box: off and on again for an ordinary
// address, untouched for the default home page.
TEST_F(Commands, UpButtonFollowsTheAddressBox)
{
    int up = 0;
    for (int i = 1; i <= w->Toolbar1()->ButtonCount(); ++i)
        if (w->Toolbar1()->ButtonKey(i) == QLatin1String("Up"))
            up = i;
    // Button indexes start at 1, so 0 means that no button has the key "Up".
    ASSERT_GT(up, 0);
    w->LinkAddress()->setEditText(QStringLiteral("https://example.org/page.wvm"));
    w->busy().EnableUserInterface(false);
    EXPECT_FALSE(w->Toolbar1()->ButtonEnabled(up));
    w->busy().EnableUserInterface(true);
    EXPECT_TRUE(w->Toolbar1()->ButtonEnabled(up));
    EXPECT_EQ(w->Toolbar1()->ButtonToolTipText(up), QStringLiteral("zenLattice Home"));
    // Showing the default home page the switch leaves the button as it was.
    w->LinkAddress()->setEditText(QStringLiteral("zenLattice Home"));
    w->busy().EnableUserInterface(false);
    // Relies on the button being on from the steps above: here the switch does not turn it off,
    // though the interface is disabled.
    EXPECT_TRUE(w->Toolbar1()->ButtonEnabled(up));
    EXPECT_EQ(w->Toolbar1()->ButtonToolTipText(up), QStringLiteral("Up"));
}

// Starts a drag by double-clicking a palette tool, drops it on the page and checks the size and
// place of the new object, then the tools and places for which nothing is made.
TEST_F(Commands, ToolsDraggedOutOfThePaletteDropBesideThePointer)
{
    PageMediator& m = w->mediator();
    struct Case
    {
        int tool;
        int width, height;
    };
    const int dw = w->ObjectStorage().ObjectDefaultWidth(), dh = w->ObjectStorage().ObjectDefaultHeight();
    // Tool 2 takes the store's default size. Tool 6 has a fixed one of 81 by 69 pixels, which at
    // 15 twips a pixel is 1215 by 1035.
    for (const Case& c : {Case{2, dw, dh}, Case{6, 81 * 15, 69 * 15}}) {
        SCOPED_TRACE(c.tool);
        int tool = c.tool, button = 1;
        m.ToolDoubleClicked(tool, button);
        ASSERT_TRUE(m.dragging());
        // The drag frame already has the size of the object to come. It starts 300 right of and
        // 1500 below the scroll position, so it appears in the visible part of a scrolled page.
        EXPECT_EQ(m.manualDrag().frame().size(), QSize(c.width, c.height));
        EXPECT_EQ(m.manualDrag().frame().topLeft(),
                  QPoint(w->DrawBase()->HScroll()->value() + 300, w->DrawBase()->VScroll()->value() + 1500));
        // Counted after the drag has begun, so the one object more is due to the drop.
        const int n = w->ObjectStorage().GetNumberOfObjects();
        m.DragOver(15000, 12000);
        m.DragDrop(15000, 12000);
        ASSERT_EQ(w->ObjectStorage().GetNumberOfObjects(), n + 1);
        ObjectRef made = w->SelectStorage()->GetActiveObject();
        // Far from other objects nothing snaps: the default size centred 30 twips beyond the drop.
        EXPECT_EQ(made.Pos.Left, 15030 - dw / 2);
        EXPECT_EQ(made.Pos.Top, 12030 - dh / 2);
        // Tool 6 keeps its own 1215 by 1035, although its left and top were worked out from the
        // default size dw by dh.
        EXPECT_EQ(made.Pos.Width, c.width);
        EXPECT_EQ(made.Pos.Height, c.height);
        EXPECT_TRUE(w->state().bNoDragScroll);
        // The drop puts the palette back to tool 0, the pointer.
        EXPECT_EQ(w->state().iActiveTool, 0);
    }
    // The pointer and the line tool are not dragged; a drop near the edge is refused with a beep.
    for (int tool : {0, 1}) {
        int t = tool, button = 1;
        m.ToolDoubleClicked(t, button);
        EXPECT_FALSE(m.dragging());
    }
    int tool = 2, button = 1;
    m.ToolDoubleClicked(tool, button);
    const int n = w->ObjectStorage().GetNumberOfObjects();
    // Unlike the drops above, this one adds no object, and the beep is the only one since SetUp.
    m.DragDrop(29900, 17900);
    EXPECT_EQ(w->ObjectStorage().GetNumberOfObjects(), n);
    EXPECT_EQ(testDoubles().sound.beeps, 1);
}

} // namespace

// Back and Forward must return according to the history after a busy spell. The test has no
// fixture, so it resets the doubles itself.
TEST(BusySwitchHistory, BackAndForwardFollowTheHistoryWhenTheInterfaceComesBack)
{
    testDoubles().reset();
    // Declared before the window, so it is destroyed after it.
    PageFolder folder;
    auto w = startedWindow();
    Navigation& nav = w->navigation();
    for (const char* name : {"a.wvm", "b.wvm", "c.wvm"})
        ASSERT_TRUE(nav.NavigateTo(folder.page(QString::fromLatin1(name)), PageTrust::Trusted,
                                   FolderMaps::NotApplicable));
    // Three visits and one step back leave the window at b.wvm, with a.wvm behind and c.wvm ahead,
    // so both items have somewhere to go.
    nav.mnuBack_Click();
    QAction* back = w->items().mnuBack;
    QAction* forward = w->items().mnuForward;
    ASSERT_TRUE(back->isEnabled());
    ASSERT_TRUE(forward->isEnabled());
    w->busy().EnableUserInterface(false);
    EXPECT_FALSE(back->isEnabled());
    EXPECT_FALSE(forward->isEnabled());
    w->busy().EnableUserInterface(true);
    EXPECT_TRUE(back->isEnabled());
    EXPECT_TRUE(forward->isEnabled());
}
