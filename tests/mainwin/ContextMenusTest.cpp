/*
 * Opens the pop-up menus for objects, lines and the page, and checks which entries they offer,
 * where they open and what a later click does. The Popups fixture replaces the function that shows
 * a menu, so no real menu opens: the entries are noted at that moment, and menuClosed() is called
 * by hand to put the states back. Objects and the page share one menu, told apart by the entries
 * shown. The second fixture leaves real menus in place and closes them with Escape, because there
 * the clicks that follow matter.
 */
#include "EditingTestSupport.h"
#include "FocusKeys.h"

#include "mainwin/DrawPlane.h"
#include "mainwin/PageMediator.h"
#include "mainwin/PageView.h"

#include <QMenu>
#include <QTest>
#include <QWindow>

namespace {

// The items of a pop-up as shown: visible ones, "-" for an enabled-state flip ("name!").
QStringList shownItems(const QMenu& m)
{
    // Keeps the menu's order and skips hidden and unnamed entries. A visible but disabled entry
    // gets a trailing "!", so looking for the plain name in the list also proves that the entry is
    // enabled.
    QStringList names;
    for (QAction* a : m.actions()) {
        if (!a->isVisible() || a->objectName().isEmpty())
            continue;
        names << (a->isEnabled() ? a->objectName() : a->objectName() + QLatin1Char('!'));
    }
    return names;
}

// Fixture with a rectangle and a web link on the page, where showing a menu only records its
// entries in shown.
class Popups : public EditingTest
{
protected:
    void SetUp() override
    {
        EditingTest::SetUp();
        // The entries are read at the moment the menu would open, because menuClosed() changes the
        // states again.
        menus().popup = [this](QMenu& m, const QPoint&) { shown = shownItems(m); };
        a = make(ObjectKind::Rectangle, {1500, 1500, 1425, 630});
        l = make(ObjectKind::Link, {6000, 1500, 1215, 1035}, QStringLiteral("x"));
        store().SetLink(ObjectKind::Link, l, QStringLiteral("http://www.x.org"));
    }
    QStringList shown;
    int a = 0, l = 0;
};

// Compares the complete menu of a single rectangle, then checks what changes for a link while two
// objects are selected.
TEST_F(Popups, ObjectPopupInEditingMode)
{
    selectOnly({a});
    menus().showObjectPopup(ref(a), {});
    // The rectangle was given no link target, so Open and Explore Path are visible but off.
    EXPECT_EQ(shown, (QStringList{"mnuPU1Open!", "mnuPU1ExplorePath!", "mnuPU1Separator1", "mnuObjectCut",
                                  "mnuObjectCopy", "mnuPU1Paste!", "mnuPU1Delete", "mnuPU1Order",
                                  "mnuPU1SeparatorOrder", "mnuPopUp1WebPreviewSVG", "mnuPU1PageProperties",
                                  "mnuPU1SelectLines", "mnuSepa2", "mnuPU1UseDefaults", "mnuPU1Separator2",
                                  "mnuPU1UseAsObjectDefaults", "mnuPU1UseAsDefaultSize", "mnuPU1Separator",
                                  "mnuPU1Properties"}));
    menus().menuClosed();

    // A web link: Open is offered, the folder is not; two selected: no defaults, no source.
    selectOnly({a, l});
    menus().showObjectPopup(ref(l), {});
    EXPECT_TRUE(shown.contains(QStringLiteral("mnuPU1Open")));
    EXPECT_TRUE(shown.contains(QStringLiteral("mnuPU1ExplorePath!")));
    // Searching the joined text finds a name with or without its "!", so this proves the entries
    // are hidden and not merely disabled.
    for (const char* hidden : {"mnuPU1ViewSource", "mnuPU1UseAsObjectDefaults", "mnuPU1UseAsDefaultSize",
                               "mnuPU1PageProperties", "mnuPopUp1New"})
        EXPECT_FALSE(shown.join(' ').contains(QString::fromLatin1(hidden))) << hidden;
    menus().menuClosed();
    // Open is on only while the pop-up needs it; closing turns it off again.
    EXPECT_FALSE(menus().items().mnuPU1Open->isEnabled());
}

// Gives a link different targets and types and checks when Open and Explore Path are enabled.
TEST_F(Popups, LinkRulesForOpenAndOpenFolder)
{
    struct Case
    {
        const char* target;
        int type;
        bool open, folder;
    };
    // Of these targets only the file path offers its folder; a web address, a mail address and a
    // "::{...}" name can be opened but have none. The Run type leaves both off, even though its
    // target is a path as well.
    const Case cases[] = {
        {"http://www.x.org", LinkType::Open, true, false},
        {"/tmp/docs/a.txt", LinkType::Open, true, true},
        {"MAILTO:me@x.org", LinkType::Open, true, false},
        {"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", LinkType::Open, true, false},
        {"/usr/bin/true", LinkType::Run, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // A changed copy of the link's record is pasted as a new object, so the link from SetUp
        // stays as it was for the next row.
        ObjectRecord r = store().Slot(l);
        r.LinkInfo.Target = QString::fromLatin1(c.target);
        r.LinkInfo.Type = c.type;
        std::vector<ObjectRef> made;
        store().PasteData(std::vector<ObjectRecord>{r}, made, 0, 0);
        selectOnly({made[0].Bs.Index});
        // A marker that shows whether the path is written. It is replaced only when the folder is
        // offered, so after "/tmp/docs/a.txt" it differs and after the other rows it is still
        // "before".
        menus().sPopupLinkPath = QStringLiteral("before");
        menus().showObjectPopup(made[0], {});
        EXPECT_EQ(menus().items().mnuPU1Open->isEnabled(), c.open);
        EXPECT_EQ(menus().items().mnuPU1ExplorePath->isEnabled(), c.folder);
        EXPECT_EQ(menus().sPopupLinkPath == QStringLiteral("before"), !c.folder);
        menus().menuClosed();
        EXPECT_FALSE(menus().items().mnuPU1Open->isEnabled());
        EXPECT_TRUE(menus().items().mnuPopUpSeparator2->isVisible());
    }
}

// Opens the page's pop-up by a real right click in editing mode, then by a direct call in browser
// mode.
TEST_F(Popups, PagePopupInEditingAndBrowserMode)
{
    QTest::mouseClick(w->drawPlane(), Qt::RightButton, {}, QPoint(20000 / 15, 9000 / 15));
    EXPECT_EQ(shown,
              (QStringList{"mnuPopUp1New", "mnuPopUpSeparator2", "mnuPU1Open!", "mnuPU1ExplorePath!",
                           "mnuPU1Separator1", "mnuObjectCut!", "mnuObjectCopy!", "mnuPU1Paste!",
                           "mnuPU1Delete!", "mnuPopUp1SeparatorWebPreview", "mnuPopUp1WebPreviewSVG",
                           "mnuPU1ViewSource", "mnuPU1SeparatorPageProperties", "mnuPU1PageProperties"}));
    // The click was at pixel 20000 / 15 = 1333 after whole-number division, which is 19995 twips
    // and not 20000.
    EXPECT_FLOAT_EQ(menus().sngPopupX, 1333 * 15.f);
    menus().menuClosed();
    // Page and object share this menu, so closing hides the page's New and shows the object's
    // Properties again.
    EXPECT_FALSE(menus().items().mnuPopUp1New->isVisible());
    EXPECT_TRUE(menus().items().mnuPU1Properties->isVisible());

    w->browserMode().SetBrowserMode(true);
    menus().showPagePopup(3000, 3000, {});
    EXPECT_FALSE(shown.join(' ').contains(QStringLiteral("mnuPopUp1New")));
    EXPECT_FALSE(shown.join(' ').contains(QStringLiteral("mnuPU1Order")));
    // The editing items are not offered at all in browser mode.
    for (const char* n : {"mnuObjectCut", "mnuPU1Paste", "mnuPU1Delete"})
        EXPECT_FALSE(shown.join(' ').contains(QLatin1String(n))) << n;
    EXPECT_TRUE(shown.contains(QStringLiteral("mnuPU1ViewSource")));
}

// Creates three objects through the New entries and checks their kinds, positions and sizes.
TEST_F(Popups, NewMakesTheToolsObjectAtTheClickedPoint)
{
    store().SetObjectDefaultSize(2000, 900);
    // The point given here is kept for the New entries; the three triggers below use it without
    // the pop-up being opened again.
    menus().showPagePopup(3000, 4500, {});
    menus().items().mnuNewObject2->trigger();
    menus().items().mnuNewObject50->trigger();
    menus().items().mnuNewObject101->trigger();
    // Two objects from SetUp and three new ones, which therefore sit in slots 2 to 4.
    ASSERT_EQ(store().GetNumberOfObjects(), 5);
    EXPECT_EQ(store().Slot(2).Obj.Bs.ObjectType, ObjectKind::Rectangle);
    EXPECT_EQ(store().Slot(2).Obj.Pos, (ObjectPos{3000, 4500, 2000, 900}));
    EXPECT_EQ(store().Slot(3).Obj.Bs.ObjectType, ObjectKind::Text);
    EXPECT_EQ(store().Slot(4).Obj.Bs.ObjectType, ObjectKind::Link);
    // The link ignores the default size of 2000 by 900 set above and gets 1215 by 1035.
    EXPECT_EQ(store().Slot(4).Obj.Pos, (ObjectPos{3000, 4500, 81 * 15, 69 * 15}));
}

// Checks the entries offered for a single line, first in editing mode and then in browser mode.
TEST_F(Popups, LinePopupOffersItsDefaultsForOneLineOnly)
{
    flow().DrawLine(321, ref(a), ref(l), true, false);
    menus().showLinePopup(0, {});
    EXPECT_EQ(shown, (QStringList{"mnuPU2Delete", "mnuPU2Sepa1", "mnuPU2UseDefaults", "mnuPU2Separator2",
                                  "mnuPU2UseAsLineDefaults", "mnuPU2Separator", "mnuPU2Line"}));
    w->browserMode().SetBrowserMode(true);
    flow().LineClickOperations(0, 1, false);
    menus().showLinePopup(0, {});
    EXPECT_EQ(shown.first(), QStringLiteral("mnuPU2UseDefaults")); // no Delete, no separator after it
}

// The Menu key and Shift+F10 on the page open what a right click would: the object's pop-up at the
// object, the line's at the line, the page's in the part of the page in view.
TEST_F(Popups, TheMenuKeyAndShiftF10OpenThePopupOfTheSelectionAtIt)
{
    // This hook also notes which menu was opened and at what screen point, so that both can be
    // compared below.
    const QMenu* opened = nullptr;
    QPoint at;
    menus().popup = [&](QMenu& m, const QPoint& p) {
        opened = &m;
        at = p;
        shown = shownItems(m);
    };
    // Key presses go to the focused widget, and the plane can hold the focus only in an active
    // window.
    ASSERT_TRUE(FocusKeys::activate(*w));
    QWidget* plane = w->drawPlane();
    // Turns an object's twips into a rectangle in screen pixels, the coordinates in which the hook
    // receives its point.
    const auto onScreen = [&](const ObjectPos& p) {
        return QRect(plane->mapToGlobal(QPoint(p.Left / 15, p.Top / 15)), QSize(p.Width / 15, p.Height / 15));
    };
    // Forgetting the last menu first keeps an earlier press from passing for this one. A failed
    // ASSERT leaves only the lambda, so the checks after the call still run.
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers mods) {
        opened = nullptr;
        plane->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), plane);
        FocusKeys::click(key, mods);
        ASSERT_NE(opened, nullptr) << "no pop-up";
        menus().menuClosed();
    };
    flow().DrawLine(321, ref(a), ref(l), false, false);
    struct Key
    {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    };
    for (const Key k : {Key{Qt::Key_Menu, {}}, Key{Qt::Key_F10, Qt::ShiftModifier}}) {
        SCOPED_TRACE(k.key);
        selectOnly({a});
        press(k.key, k.mods);
        EXPECT_EQ(opened, menus().mnuPopUp1());
        EXPECT_TRUE(shown.contains(QStringLiteral("mnuPU1Properties")));
        EXPECT_TRUE(onScreen(ref(a).Pos).contains(at));

        // With no object selected and one line selected, the same key must open the line's menu.
        select().ClearSelectedObjects();
        flow().LineClickOperations(0, 1, false);
        ASSERT_EQ(flow().GetNumberOfSelectedLines(), 1);
        press(k.key, k.mods);
        EXPECT_EQ(opened, menus().mnuPopUp2());
        const PointPair& ends = flow().Line(0).points;
        // Dividing by 30 halves the sum and turns twips into pixels in one step: ends at 3000 and
        // 6000 give 300, which is 4500 twips.
        const QPoint middle = plane->mapToGlobal(QPoint((ends.X1 + ends.X2) / 30, (ends.Y1 + ends.Y2) / 30));
        // Two pixels are allowed for rounding.
        EXPECT_LE((at - middle).manhattanLength(), 2);

        // With nothing selected the shared menu opens again, now with the page's entries instead
        // of the object's.
        flow().ClearSelectedLines();
        press(k.key, k.mods);
        EXPECT_EQ(opened, menus().mnuPopUp1());
        EXPECT_TRUE(shown.contains(QStringLiteral("mnuPopUp1New")));
        EXPECT_FALSE(shown.contains(QStringLiteral("mnuPU1Properties")));
        // The point has to lie in the visible part of the page, so it is checked against the
        // scrolling view and not against the whole plane.
        const QWidget* view = w->DrawBase();
        EXPECT_TRUE(QRect(view->mapToGlobal(QPoint(0, 0)), view->size()).contains(at));
    }
}

// Asking for properties with no object and no line selected shows one message box instead of a
// dialog.
TEST_F(Popups, PropertiesWithNothingSelectedSaysSo)
{
    w->items().mnuProperties->setEnabled(true);
    menus().Properties();
    ASSERT_EQ(testDoubles().msgBox.shown.size(), 1u);
    EXPECT_EQ(testDoubles().msgBox.shown[0].text, QStringLiteral("NumberOfSelectedLines is 0"));
}

// Real pop-up menus in an active window. The mouse reaches the window as the system sends it, so
// an open menu takes the clicks while it is open; it is closed by Escape, as a user does.
class ClicksAfterPopups : public EditingTest
{
protected:
    void SetUp() override
    {
        EditingTest::SetUp();
        ASSERT_TRUE(FocusKeys::activate(*w));
        a = make(ObjectKind::Rectangle, {1500, 1500, 1425, 630});
        b = make(ObjectKind::Rectangle, {9000, 1500, 1425, 630});
        flow().DrawLine(321, ref(a), ref(b), false, false);
        w->RenderPage();
        const PointPair& p = flow().Line(0).points;
        onLine = QPoint((p.X1 + p.X2) / 2, (p.Y1 + p.Y2) / 2);
    }
    void click(Qt::MouseButton button, QPoint twips)
    {
        // The click goes to the window's handle, so the point is mapped from the plane to the
        // window first.
        const QPoint at = w->drawPlane()->mapTo(w.get(), twips / 15);
        QTest::mouseClick(w->windowHandle(), button, {}, at);
    }
    // The name of the pop-up menu that is open, closed then by Escape; empty when none is open.
    static QString escapeMenu()
    {
        // An open menu would take the next click for itself, so a test calls this after any click
        // that may have opened one.
        QWidget* menu = QApplication::activePopupWidget();
        if (!menu)
            return {};
        QTest::keyClick(menu, Qt::Key_Escape);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        return menu->objectName();
    }
    int a = 0, b = 0;
    QPoint onLine;
    const QPoint emptyPage{4500, 6000};
};

// Opens the line's menu, closes it, clicks once more, and checks that this click has its usual
// effect and is not swallowed by the closed menu.
TEST_F(ClicksAfterPopups, EveryClickAfterALinesMenuIsTakenForWhatItHits)
{
    struct Case
    {
        const char* name;
        Qt::MouseButton button;
        bool line; // on the line, else on the empty page
        const char* menu;
        int selectedLines;
    };
    const Case cases[] = {
        {"right on the line again", Qt::RightButton, true, "mnuPopUp2", 1},
        {"left on the empty page", Qt::LeftButton, false, "", 0},
        {"left on the line", Qt::LeftButton, true, "", 1},
        {"right on the empty page", Qt::RightButton, false, "mnuPopUp1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting with a rectangle selected lets the last check show that the right click on the
        // line dropped that selection.
        selectOnly({a});
        click(Qt::RightButton, onLine);
        ASSERT_EQ(flow().SelectedLines(), std::vector<int>{0});
        ASSERT_EQ(escapeMenu(), QStringLiteral("mnuPopUp2"));
        click(c.button, c.line ? onLine : emptyPage);
        // Reading the name also closes the menu, so the next row starts with none open.
        EXPECT_EQ(escapeMenu(), QString::fromLatin1(c.menu));
        EXPECT_EQ(flow().GetNumberOfSelectedLines(), c.selectedLines);
        EXPECT_TRUE(selectedIndexes().empty());
    }
}

} // namespace
