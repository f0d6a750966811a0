/*
 * Builds the two pop-up menus of the page, sets their items for what was clicked or selected, and
 * carries out the choices, among them the property windows and new objects. wire() has to run
 * before a pop-up is shown, since it creates the menus and fills the item members. The show
 * functions copy states from the menu bar into these shared actions, and show() opens the menu
 * with an optional callback that menuClosed() runs once it has closed. Item states persist between
 * pop-ups, and the point stored by showPagePopup() is what NewObject() reads later.
 */
#include "ContextMenus.h"

#include "ClipboardCommands.h"
#include "DrawPlane.h"
#include "EditCommands.h"
#include "MainMenus.h"
#include "MainWinState.h"
#include "NewObjects.h"
#include "PageMediator.h"
#include "PageRenderer.h"
#include "PaneLayout.h"
#include "StyleWindows.h"
#include "WindowOps.h"

#include "base/GeneralFunctions.h"
#include "base/ProgramTexts.h"
#include "files/AddressForms.h"
#include "lines/Flow.h"
#include "objects/Objects.h"
#include "platform/CPath.h"
#include "platform/MsgBox.h"
#include "selection/Select.h"
#include "selection/SelectionTypes.h"

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <algorithm>

using GeneralFunctions::roundHalfEven;

namespace {
using ProgramTexts::kProgram;
} // namespace

// The parts are references, so copying the struct copies no object and the parts must outlive this
// one. The menus do not exist until wire().
ContextMenus::ContextMenus(const Parts& parts) : QObject(&parts.window.widget()), m_p(parts) {}

// Each item's object name is its member's name, spelled once.
#define NAMED(member) m_items.member, QStringLiteral(#member)
// A numbered item: its name is the member's with the number after it.
#define INDEXED(member, i) m_items.member[i], QStringLiteral(#member) + QString::number(i)

// Takes the slot by reference, so the action lands in the member that NAMED or INDEXED puts in
// front of its name. The same action is returned to be handed on to run, edits or forward.
QAction* ContextMenus::add(QMenu* m, QAction*& slot, const QString& name, const QString& text)
{
    QAction* a = m->addAction(text);
    a->setObjectName(name);
    slot = a;
    return a;
}

// Separators are kept as actions too, so that set() can hide them together with the items they
// divide.
QAction* ContextMenus::separator(QMenu* m, QAction*& slot, const QString& name)
{
    QAction* a = m->addSeparator();
    a->setObjectName(name);
    slot = a;
    return a;
}

// Keeps the submenu's menuAction in the slot, not the QMenu: hiding or disabling that action acts
// on the entry in the parent menu. The action takes the plain name and the menu the longer one, as
// in mnuPU1Order and mnuPU1OrderMenu, so the two can be told apart.
QMenu* ContextMenus::submenu(QMenu* m, QAction*& slot, const QString& name, const QString& text)
{
    QMenu* sub = m->addMenu(text);
    sub->setObjectName(name + QStringLiteral("Menu"));
    sub->menuAction()->setObjectName(name);
    slot = sub->menuAction();
    return sub;
}

// The items are there once the menus are built; before that there is nothing to set.
void ContextMenus::set(QAction* a, bool visible)
{
    if (a)
        a->setVisible(visible);
}

void ContextMenus::enable(QAction* a, bool on)
{
    if (a)
        a->setEnabled(on);
}

// A null action counts as disabled, so a caller need not check the menu bar's item first.
bool ContextMenus::mainEnabled(const QAction* a)
{
    return a && a->isEnabled();
}

bool ContextMenus::mainVisible(const QAction* a)
{
    return a && a->isVisible();
}

// To be called once, after the menu bar is built: the menu bar's items are dereferenced here, and
// a second call would connect them again, so that one choice would open its window twice.
void ContextMenus::wire()
{
    // The handlers below capture these references and so reach the parts themselves, not locals of
    // this function; they stay valid after wire() returns.
    EditCommands& edit = m_p.edit;
    ClipboardCommands& clip = m_p.clipboard;
    // With this object as the receiver, Qt drops the connections when it is destroyed.
    const auto run = [this](QAction* a, auto slot) { connect(a, &QAction::triggered, this, slot); };
    // The style items change the page's objects, lines or defaults themselves.
    const auto edits = [this, run](QAction* a, auto slot) {
        // The permission is asked at the click, not when the menu opens, so a page that stopped
        // being editable in between is left alone.
        run(a, [this, slot] {
            if (m_p.state.mayEditPage())
                slot();
        });
    };
    // Hands the choice to the menu bar's own item, so both run the same handler. The item is
    // looked up at the click, and nothing happens when it is null or disabled.
    const auto forward = [this, run](QAction* a, MainMenus::Item mainItem) {
        run(a, [this, mainItem] {
            if (QAction* target = m_p.menus[mainItem]; target && target->isEnabled())
                target->trigger();
        });
    };

    m_popUp1 = new QMenu(&m_p.window.widget());
    m_popUp1->setObjectName(QStringLiteral("mnuPopUp1"));
    QMenu* newMenu = submenu(m_popUp1, NAMED(mnuPopUp1New), QStringLiteral("New"));
    // The shapes carry their tools; text, link and read-me have item numbers of their own.
    struct Tool
    {
        int t;
        const char* caption;
        // A pointer to member lets one loop fill different fields of m_items.
        QAction* Items::*slot;
    };
    // The number both names the action and goes to NewObject(): 50 gives mnuNewObject50 and
    // NewObject(50), which turns it into the text tool.
    const Tool tools[] = {{ToolId::Rectangle, "Rectangle", &Items::mnuNewObject2},
                          {ToolId::RoundRectangle, "Rounded", &Items::mnuNewObject3},
                          {ToolId::Ellipse, "Oval", &Items::mnuNewObject4},
                          {50, "Text", &Items::mnuNewObject50},
                          {101, "Link", &Items::mnuNewObject101},
                          {102, "ReadMe", &Items::mnuNewObject102}};
    for (const Tool& tool : tools) {
        QAction* a =
            add(newMenu, m_items.*tool.slot, QStringLiteral("mnuNewObject") + QString::number(tool.t),
                QString::fromLatin1(tool.caption));
        // The number is copied into the handler, because the table is gone once wire() returns.
        run(a, [this, t = tool.t] { NewObject(t); });
    }
    // Nothing is made from a read-me yet.
    m_items.mnuNewObject102->setEnabled(false);
    separator(m_popUp1, NAMED(mnuPopUpSeparator2));
    run(add(m_popUp1, NAMED(mnuPU1Open), QStringLiteral("Open")), [this] {
        QList<ObjectRef> list;
        m_p.select.GetSelectedObjects(list);
        // The selection is read at the click. One object with a link is opened; several objects,
        // or one without a link, get the property windows instead.
        if (list.size() == 1 && m_p.objects.CarriesLink(list.front().Bs.Index)) {
            emit OpenObjectLink(list.front().Bs.Index);
        } else {
            Properties();
        }
    });
    // The path is read at the click, so it is the one showObjectPopup() stored last.
    run(add(m_popUp1, NAMED(mnuPU1ExplorePath), QStringLiteral("Open Folder in File Explorer")),
        [this] { emit ExplorePath(sPopupLinkPath); });
    separator(m_popUp1, NAMED(mnuPU1Separator1));
    run(add(m_popUp1, NAMED(mnuObjectCut), QStringLiteral("Cu&t")), [&clip] { clip.Cut(); });
    run(add(m_popUp1, NAMED(mnuObjectCopy), QStringLiteral("&Copy")), [&clip] { clip.Copy(); });
    run(add(m_popUp1, NAMED(mnuPU1Paste), QStringLiteral("&Paste")), [&clip] { clip.Paste(); });
    run(add(m_popUp1, NAMED(mnuPU1Delete), QStringLiteral("&Delete")), [&edit] { edit.Delete(); });
    QMenu* order = submenu(m_popUp1, NAMED(mnuPU1Order), QStringLiteral("Order"));
    run(add(order, INDEXED(mnuPU1BringtoX, 0), QStringLiteral("Bring to Front")),
        [&edit] { edit.BringToX(0); });
    run(add(order, INDEXED(mnuPU1BringtoX, 1), QStringLiteral("Send to back")),
        [&edit] { edit.BringToX(1); });
    separator(m_popUp1, NAMED(mnuPU1SeparatorOrder));
    run(add(m_popUp1, NAMED(mnuPU1Arrange), QStringLiteral("Arrange")), [&edit] { edit.Arrange(); });
    separator(m_popUp1, NAMED(mnuPopUp1SeparatorWebPreview));
    forward(add(m_popUp1, NAMED(mnuPopUp1WebPreviewSVG), QStringLiteral("Previe&w SVG...")),
            &MainMenus::Items::mnuWebPreviewSVG);
    forward(add(m_popUp1, NAMED(mnuPU1ViewSource), QStringLiteral("View zenLattice XML Source...")),
            &MainMenus::Items::mnuViewSource);
    separator(m_popUp1, NAMED(mnuPU1SeparatorPageProperties));
    forward(add(m_popUp1, NAMED(mnuPU1PageProperties), QStringLiteral("Page Properties...")),
            &MainMenus::Items::mnuPageProperties);
    QMenu* draw = submenu(m_popUp1, NAMED(mnuPU1DrawLinesToOtherObjects), QStringLiteral("Draw lines"));
    run(add(draw, INDEXED(mnuPU1DrawLinesToOtherObjectsFromTo, 0), QStringLiteral("from object")),
        [&edit] { edit.DrawLines(0); });
    run(add(draw, INDEXED(mnuPU1DrawLinesToOtherObjectsFromTo, 1), QStringLiteral("to object")),
        [&edit] { edit.DrawLines(1); });
    QMenu* lines = submenu(m_popUp1, NAMED(mnuPU1SelectLines), QStringLiteral("Select Lines"));
    const char* const which[] = {"from Object", "to Object", "Both"};
    // One index picks the caption, the name and the argument: 2 is Both,
    // mnuPU1SelectLinesFromToObject2 and SelectLinesAt(2).
    for (int i = 0; i < 3; ++i)
        run(add(lines, INDEXED(mnuPU1SelectLinesFromToObject, i), QString::fromLatin1(which[i])),
            [&edit, i] { edit.SelectLinesAt(i); });
    separator(m_popUp1, NAMED(mnuSepa2));
    // The page is rendered last, after the styles have been changed, so that the drawing shows
    // them.
    edits(add(m_popUp1, NAMED(mnuPU1UseDefaults), QStringLiteral("Use Default Style")), [this, &edit] {
        QList<ObjectRef> list;
        m_p.select.GetSelectedObjects(list);
        m_p.objects.UseDefaults(std::vector<ObjectRef>(list.begin(), list.end()));
        edit.UndoOff();
        m_p.renderer.RenderPage();
    });
    separator(m_popUp1, NAMED(mnuPU1Separator2));
    edits(add(m_popUp1, NAMED(mnuPU1UseAsObjectDefaults), QStringLiteral("Use As Default Style")),
          [this] { m_p.objects.UseObjectAsDefaultsForOtherObjects(m_p.select.GetActiveObject().Bs.Index); });
    edits(add(m_popUp1, NAMED(mnuPU1UseAsDefaultSize), QStringLiteral("Use As Default Size")), [this] {
        const ObjectPos p = m_p.select.GetActiveObject().Pos;
        m_p.objects.SetObjectDefaultSize(p.Width, p.Height);
    });
    separator(m_popUp1, NAMED(mnuPU1Separator));
    run(add(m_popUp1, NAMED(mnuPU1Properties), QStringLiteral("Prop&erties...")), [this] { Properties(); });
    // Both start disabled; showObjectPopup() enables them for a link it can open and its callback
    // disables them again.
    enable(m_items.mnuPU1Open, false);
    enable(m_items.mnuPU1ExplorePath, false);
    set(m_items.mnuPU1SeparatorOrder, false);
    set(m_items.mnuPopUp1SeparatorWebPreview, false);

    m_popUp2 = new QMenu(&m_p.window.widget());
    m_popUp2->setObjectName(QStringLiteral("mnuPopUp2"));
    run(add(m_popUp2, NAMED(mnuPU2Delete), QStringLiteral("Delete")), [&edit] { edit.Delete(); });
    separator(m_popUp2, NAMED(mnuPU2Sepa1));
    edits(add(m_popUp2, NAMED(mnuPU2UseDefaults), QStringLiteral("Use Default Style")), [this, &edit] {
        m_p.flow.UseDefaultsForSelectedLines();
        edit.UndoOff();
        m_p.renderer.RenderPage();
    });
    separator(m_popUp2, NAMED(mnuPU2Separator2));
    edits(add(m_popUp2, NAMED(mnuPU2UseAsLineDefaults), QStringLiteral("Use As Default Style")),
          [this] { m_p.flow.UseLineAsDefaultsForOtherLines(); });
    separator(m_popUp2, NAMED(mnuPU2Separator));
    run(add(m_popUp2, NAMED(mnuPU2Line), QStringLiteral("Properties...")),
        [this] { m_p.mediator.ShowLineProperties(); });

    // Delete and Paste of the pop-up follow the Edit menu's.
    for (const auto& pair : {std::pair{m_p.menus.items().mnuDelete, m_items.mnuPU1Delete},
                             std::pair{m_p.menus.items().mnuPaste, m_items.mnuPU1Paste}}) {
        // The state is copied once now and then on the source's changed signal, which Qt emits for
        // other property changes as well. The pop-up's Delete gets its enabled state nowhere else
        // here, so without the connection it would stay as it was at start-up.
        QAction* source = pair.first;
        QAction* target = pair.second;
        target->setEnabled(source->isEnabled());
        connect(source, &QAction::changed, this,
                [source, target] { target->setEnabled(source->isEnabled()); });
    }

    // QMenu hides before the chosen item's triggered signal arrives. Restoring at once would
    // disable Open or Open Folder before their handlers ran, so menuClosed() waits for the next
    // turn of the event loop.
    for (QMenu* m : {m_popUp1, m_popUp2})
        connect(m, &QMenu::aboutToHide, this,
                [this] { QTimer::singleShot(0, this, [this] { menuClosed(); }); });

    // Properties from the Format menu and Alt+Enter, and the Format menu's default styles.
    QAction* props = m_p.menus.items().mnuProperties;
    MainMenus::markBuilt(props);
    props->setShortcut(QKeySequence(Qt::Key_F4));
    connect(props, &QAction::triggered, this, [this] { Properties(); });
    // The number picks the window: 1 is the line defaults, while -1 and -3 are passed on to
    // showObjectDefaults() for objects and links.
    const std::pair<QAction*, int> defaults[] = {{m_p.menus.items().mnuObjectDefaultStyle, -1},
                                                 {m_p.menus.items().mnuLinkDefaultStyle, -3},
                                                 {m_p.menus.items().mnuLineDefaultStyle, 1}};
    for (const auto& [a, target] : defaults) {
        MainMenus::markBuilt(a);
        a->setEnabled(true);
        // The number is copied by an init capture, since a structured binding cannot be captured
        // directly in C++17. The options are read at the click, so a change made in the meantime
        // counts.
        connect(a, &QAction::triggered, this, [this, target = target] {
            const MainWinState& s = m_p.state;
            if (target == 1) {
                m_p.styleWindows.showLineDefaults(s.options.EnableCustomXML);
                return;
            }
            // The object default style from this menu never shows the custom XML part.
            m_p.styleWindows.showObjectDefaults(target, target == -3 && s.options.EnableCustomXML);
        });
    }
}

// Opens a menu whose items the caller has already set, and keeps the callback for its closing. An
// empty callback means there is nothing to put back.
void ContextMenus::show(QMenu* m, const QPoint& globalPos, std::function<void()> after)
{
    if (m_after)
        menuClosed();
    // Stored before the menu opens, because a replaced popup function may block until the menu has
    // closed.
    m_after = std::move(after);
    if (popup)
        popup(*m, globalPos);
    else
        m->popup(globalPos);
}

// The callback is taken out of m_after before it runs, so a second call finds it empty and does
// nothing.
void ContextMenus::menuClosed()
{
    if (auto after = std::exchange(m_after, {}))
        after();
}

// Sets mnuPopUp1 for an object. The link comes from the object passed in, but the number of
// objects comes from the selection, so the selection must be up to date before the call.
void ContextMenus::showObjectPopup(const ObjectRef& Obj, const QPoint& globalPos)
{
    // Kinds the program never makes have no menu of theirs here.
    if (Obj.Bs.ObjectType == 2502 || Obj.Bs.ObjectType == 100)
        return;
    Objects& store = m_p.objects;
    const MainWinState& s = m_p.state;
    // Comes first, so that the menu bar's Paste is current when its state is copied in the next
    // step.
    m_p.clipboard.UpdatePasteMenu();
    enable(m_items.mnuPU1Paste, mainEnabled(m_p.menus.items().mnuPaste));
    enable(m_items.mnuPU1Properties, mainEnabled(m_p.menus.items().mnuProperties));

    const LinkData link = store.GetLink(Obj.Bs.Index);
    const bool hasLink = carriesLink(link);
    if (hasLink) {
        const QString& target = link.Target;
        // A web address can be opened but has no folder, so Open Folder stays disabled for it.
        if (CPath::IsUrl(target)) {
            enable(m_items.mnuPU1Open, true);
        } else if (link.Type & LinkType::Open) {
            // A local target needs the Open flag in its link type. Mail addresses and targets
            // containing "::" can be opened but not shown in a folder.
            enable(m_items.mnuPU1Open, true);
            if (!AddressForms::isMailAddress(target) && !target.contains(QLatin1String("::"))) {
                enable(m_items.mnuPU1ExplorePath, true);
                set(m_items.mnuPopUp1New, false);
                set(m_items.mnuPopUpSeparator2, false);
                // The target is resolved against the page that holds it: by the web rules when the
                // page itself has a URL, otherwise as a file path.
                const QString& page = s.sCurrentDocument();
                sPopupLinkPath = CPath::IsUrl(page) ? CPath::GetAbsolutePathToFileWeb(page, target)
                                                    : CPath::GetAbsolutePath(page, target);
            }
        }
    }

    const int n = m_p.select.GetNumberOfSelectedObjects();
    // True when at most one object is selected and the menu bar's Properties is disabled. It then
    // shows View Source in place of the separator above Properties. With two objects it is false
    // whatever Properties says.
    const bool V = n > 1 ? false : !mainEnabled(m_p.menus.items().mnuProperties);
    // Visibility and enabled state of the menu bar's Order are read apart: the pop-up shows Order
    // when both hold, and hides it rather than greying it.
    const bool O = mainVisible(m_p.menus.items().mnuOrder);
    const bool order = mainEnabled(m_p.menus.items().mnuOrder);
    const bool arrange = mainEnabled(m_p.menus.items().mnuArrange);
    set(m_items.mnuPopUp1New, false);
    set(m_items.mnuPopUpSeparator2, false);
    enable(m_items.mnuObjectCut, mainEnabled(m_p.menus.items().mnuCut));
    set(m_items.mnuObjectCopy, true);
    enable(m_items.mnuPU1Order, order);
    set(m_items.mnuPU1Order, O && order);
    set(m_items.mnuPU1SeparatorOrder, O && order);
    // Both follow the menu bar's Arrange. When Order is hidden there, they are hidden for an
    // object without a link, while for one with a link their visibility stays as it was last set.
    for (QAction* a : {m_items.mnuPU1Arrange, m_items.mnuPU1DrawLinesToOtherObjects}) {
        enable(a, arrange);
        if (O)
            set(a, arrange);
        else if (!hasLink)
            set(a, false);
    }
    if (!hasLink)
        set(m_items.mnuPopUp1SeparatorWebPreview, false);
    set(m_items.mnuPU1ViewSource, V);
    set(m_items.mnuPU1SeparatorPageProperties, V);
    set(m_items.mnuPU1PageProperties, hasLink ? V : true);
    set(m_items.mnuPU1SelectLines, mainEnabled(m_p.menus.items().mnuSelectLines));
    set(m_items.mnuPU1UseDefaults, true);
    // The two conditions differ at n = 0: an object with a link then hides these items, one
    // without a link shows them. With two or more selected they are hidden in both cases, as they
    // take their values from the single active object.
    for (QAction* a :
         {m_items.mnuPU1Separator2, m_items.mnuPU1UseAsObjectDefaults, m_items.mnuPU1UseAsDefaultSize})
        set(a, hasLink ? n == 1 : n <= 1);
    set(m_items.mnuPU1Separator, !V);
    // Reads back the flag settled above, so it must come after the loop over Arrange. The
    // separators before and after Arrange are shown with it, even if the Order separator was just
    // hidden.
    if (hasLink && m_items.mnuPU1Arrange->isVisible()) {
        set(m_items.mnuPU1SeparatorOrder, true);
        set(m_items.mnuPopUp1SeparatorWebPreview, true);
    }

    // Runs after this function has returned, so hasLink is captured by value.
    show(m_popUp1, globalPos, [this, hasLink] {
        if (hasLink) {
            enable(m_items.mnuPU1Open, false);
            enable(m_items.mnuPU1ExplorePath, false);
        }
        // Read when the menu closes, not when it opens.
        if (!m_p.state.bReadOnly) {
            set(m_items.mnuPopUp1New, false);
            set(m_items.mnuPopUp1SeparatorWebPreview, false);
            set(m_items.mnuPopUpSeparator2, true);
        }
    });
}

// Sets mnuPopUp1 for the empty page. It shares its actions with the object pop-up, so what makes
// sense for an object alone is hidden or disabled here and brought back by the callback.
void ContextMenus::showPagePopup(float x, float y, const QPoint& globalPos)
{
    // Kept in twips for NewObject(), which runs after this call when an item of New is chosen.
    sngPopupX = x;
    sngPopupY = y;
    m_p.clipboard.UpdatePasteMenu();
    enable(m_items.mnuPU1Paste, mainEnabled(m_p.menus.items().mnuPaste));
    enable(m_items.mnuObjectCopy, false);
    set(m_items.mnuSepa2, false);
    set(m_items.mnuPU1Properties, false);
    // A read-only page loses New and Order, and Cut is greyed.
    if (m_p.state.bReadOnly) {
        for (QAction* a : {m_items.mnuPopUp1New, m_items.mnuPopUpSeparator2, m_items.mnuPU1SeparatorOrder,
                           m_items.mnuPU1Order})
            set(a, false);
        enable(m_items.mnuObjectCut, false);
    } else {
        for (QAction* a :
             {m_items.mnuPopUp1New, m_items.mnuPopUp1SeparatorWebPreview, m_items.mnuPopUpSeparator2})
            set(a, true);
        set(m_items.mnuPopUp1WebPreviewSVG, mainVisible(m_p.menus.items().mnuWebPreviewSVG));
        // As for an object, a disabled menu bar item is hidden in the pop-up, and so is an enabled
        // one while Order itself is hidden.
        const bool O = mainVisible(m_p.menus.items().mnuOrder);
        set(m_items.mnuPU1SeparatorOrder, O && mainEnabled(m_p.menus.items().mnuOrder));
        set(m_items.mnuPU1Order, O && mainEnabled(m_p.menus.items().mnuOrder));
        set(m_items.mnuPU1Arrange, O && mainEnabled(m_p.menus.items().mnuArrange));
        set(m_items.mnuPU1DrawLinesToOtherObjects, O && mainEnabled(m_p.menus.items().mnuArrange));
        set(m_items.mnuPU1SelectLines, mainEnabled(m_p.menus.items().mnuSelectLines));
        enable(m_items.mnuObjectCut, mainEnabled(m_p.menus.items().mnuCut));
        set(m_items.mnuObjectCopy, true);
    }
    // These act on an object's style or size, and the page has neither.
    for (QAction* a : {m_items.mnuPU1Separator2, m_items.mnuPU1UseAsDefaultSize,
                       m_items.mnuPU1UseAsObjectDefaults, m_items.mnuPU1UseDefaults, m_items.mnuPU1Separator})
        set(a, false);
    for (QAction* a :
         {m_items.mnuPU1ViewSource, m_items.mnuPU1SeparatorPageProperties, m_items.mnuPU1PageProperties})
        set(a, true);
    // Copy, Properties and its separator return for the next object pop-up, and New goes, as it
    // belongs to the page.
    show(m_popUp1, globalPos, [this] {
        enable(m_items.mnuObjectCopy, true);
        set(m_items.mnuSepa2, true);
        set(m_items.mnuPU1Properties, true);
        set(m_items.mnuPopUp1New, false);
        set(m_items.mnuPopUpSeparator2, false);
    });
}

// Picks the target in the order objects, lines, page, and opens the same pop-ups as the mouse, at
// a point moved into the visible part when the target lies outside it.
void ContextMenus::showForSelection()
{
    DrawPlane& plane = m_p.plane;
    constexpr double tpp = MainWinState::TwipsPerPixel;
    // The part of the page in view, in the page's pixels: the view less its scroll bars.
    QRect inView(QPoint(0, 0), plane.size());
    if (const QWidget* view = plane.parentWidget()) {
        // The view's corner is mapped into the plane's pixels, so scrolling is accounted for: with
        // the plane shifted 200 pixels to the left, the visible part begins at x = 200.
        const int bar = int(PaneLayout::MaskSize / tpp);
        inView &= QRect(plane.mapFrom(view, QPoint(0, 0)), view->size() - QSize(bar, bar));
    }
    // std::clamp needs its lower bound not to exceed the upper one, and an empty QRect has its
    // right edge left of its left edge.
    if (inView.isEmpty())
        return;
    // Turns twips into pixels and clamps them into view. With 0 to 799 visible, an object centred
    // at pixel 900 gets its menu at 799.
    const auto at = [&](double xTwips, double yTwips) {
        const QPoint p(std::clamp(int(xTwips / tpp), inView.left(), inView.right()),
                       std::clamp(int(yTwips / tpp), inView.top(), inView.bottom()));
        return plane.mapToGlobal(p);
    };
    QList<ObjectRef> selected;
    ObjectRef active;
    if (m_p.select.GetSelectedObjects(selected, &active) > 0) {
        // The active object may not be among the selected ones. The IDs decide, and the first
        // selected object stands in if it is not.
        const bool activeSelected = std::any_of(selected.begin(), selected.end(),
                                                [&](const ObjectRef& o) { return o.Bs.ID == active.Bs.ID; });
        const ObjectRef& o = activeSelected ? active : selected.front();
        showObjectPopup(o, at(o.Pos.Left + o.Pos.Width / 2.0, o.Pos.Top + o.Pos.Height / 2.0));
        return;
    }
    // Reached with no object selected. Of several lines the first is used, and the point is the
    // middle between its two ends.
    if (!m_p.flow.SelectedLines().empty()) {
        const int line = m_p.flow.SelectedLines().front();
        const PointPair& ends = m_p.flow.Line(line).points;
        showLinePopup(line, at((ends.X1 + ends.X2) / 2.0, (ends.Y1 + ends.Y2) / 2.0));
        return;
    }
    // The page: the middle of the part in view, where New then puts its object.
    const QPoint middle = inView.center();
    // The same point is passed twice: in twips for the new object and in screen pixels for the
    // menu.
    showPagePopup(float(middle.x() * tpp), float(middle.y() * tpp), plane.mapToGlobal(middle));
}

void ContextMenus::setPopupItemsForBrowserMode(bool b)
{
    set(m_items.mnuPopUp1New, false);
    set(m_items.mnuPopUp1SeparatorWebPreview, false);
    set(m_items.mnuPopUpSeparator2, b);
    // This changes visibility, while the pop-ups set the enabled state of Cut, Paste and the
    // line's Delete. The two flags are separate, so opening a menu does not bring back what is
    // hidden here.
    for (QAction* a : {m_items.mnuObjectCut, m_items.mnuPU1Paste, m_items.mnuPU1Delete, m_items.mnuPU2Delete,
                       m_items.mnuPU2Sepa1})
        set(a, !b);
}

// The line's id is not used: the items act on the selected lines, so the clicked line has to be
// selected before the call.
void ContextMenus::showLinePopup(int, const QPoint& globalPos)
{
    enable(m_items.mnuPU2Delete, !m_p.state.bReadOnly);
    const bool one = m_p.flow.GetNumberOfSelectedLines() == 1;
    set(m_items.mnuPU2UseAsLineDefaults, one);
    set(m_items.mnuPU2Separator2, one);
    // No callback is needed, because the states changed here are set afresh at the next line
    // pop-up.
    show(m_popUp2, globalPos, {});
}

// Objects go before lines: selected lines are considered when no object is selected, and with
// neither a message is shown.
void ContextMenus::Properties()
{
    // The Format menu and its shortcut come here without a pop-up, so the check stands in this
    // method.
    if (!m_p.plane.isEnabled())
        return;
    QList<ObjectRef> selected;
    ObjectRef active;
    const int n = m_p.select.GetSelectedObjects(selected, &active);
    // The style windows take a std::vector, while the selection fills a QList.
    const std::vector<ObjectRef> list(selected.begin(), selected.end());
    if (n == 0) {
        if (m_p.flow.GetNumberOfSelectedLines() == 0) {
            MsgBox::ask(QStringLiteral("NumberOfSelectedLines is 0"), MsgBox::Buttons::Ok, MsgBox::Icon::None,
                        kProgram, 0, &m_p.window.widget());
            return;
        }
        m_p.styleWindows.showLines(false);
        return;
    }
    if (n == 1) {
        // The link window may change the object's size: the selection is made again.
        const ObjectRef obj = list.front();
        m_p.styleWindows.showObject(obj.Bs.Index, list, m_p.state.options.EnableCustomXML, QString(),
                                    obj.Bs.ObjectType == ObjectKind::Link);
    } else {
        // Several objects have no single slot to pass, so -2 takes its place and the list names
        // them.
        m_p.styleWindows.showObject(-2, list, false);
    }
}

// Works from the point of the last page pop-up, which is 0, 0 if there was none. Numbers other
// than 50 and 101 are tool numbers already and pass through unchanged.
void ContextMenus::NewObject(int t)
{
    // Text and Link make what their tools make.
    const int tool = t == 50 ? ToolId::Text : t == 101 ? ToolId::Link : t;
    const QSize size = m_p.mediator.newObjects().sizeForTool(tool);
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    const ObjectPos pos{roundHalfEven(sngPopupX), roundHalfEven(sngPopupY), size.width(), size.height()};
    m_p.mediator.CreateNewObject(pos, tool, true);
}
