#pragma once

#include "objects/ObjectTypes.h"

#include <QObject>
#include <QPoint>
#include <array>
#include <functional>

class PageRenderer;
struct MainWinState;
class ClipboardCommands;
class DrawPlane;
class EditCommands;
class Flow;
class MainMenus;
class Objects;
class PageMediator;
class QAction;
class QMenu;
class Select;
class StyleWindows;
class WindowOps;

// The style windows of the Format menu and the pop-up menus of the page: mnuPopUp1 for an object
// and for the empty page, mnuPopUp2 for a line. The menus keep their items' states between
// pop-ups; each pop-up sets the items named for it. The items are reached through typed members
// named as the items (the actions carry the same object names), so a misspelled item does not
// compile.
class ContextMenus : public QObject
{
    Q_OBJECT
public:
    // One member per pop-up item; null until wire().
    struct Items
    {
        // mnuPopUp1: New and its tools' items mnuNewObject<tool>.
        QAction* mnuPopUp1New = nullptr;
        QAction* mnuNewObject2 = nullptr;
        QAction* mnuNewObject3 = nullptr;
        QAction* mnuNewObject4 = nullptr;
        QAction* mnuNewObject50 = nullptr;
        QAction* mnuNewObject101 = nullptr;
        QAction* mnuNewObject102 = nullptr;
        QAction* mnuPopUpSeparator2 = nullptr;
        QAction* mnuPU1Open = nullptr;
        QAction* mnuPU1ExplorePath = nullptr;
        QAction* mnuPU1Separator1 = nullptr;
        QAction* mnuObjectCut = nullptr;
        QAction* mnuObjectCopy = nullptr;
        QAction* mnuPU1Paste = nullptr;
        QAction* mnuPU1Delete = nullptr;
        QAction* mnuPU1Order = nullptr;
        // mnuPU1BringtoX0 front, mnuPU1BringtoX1 back.
        std::array<QAction*, 2> mnuPU1BringtoX{};
        QAction* mnuPU1SeparatorOrder = nullptr;
        QAction* mnuPU1Arrange = nullptr;
        QAction* mnuPopUp1SeparatorWebPreview = nullptr;
        QAction* mnuPopUp1WebPreviewSVG = nullptr;
        QAction* mnuPU1ViewSource = nullptr;
        QAction* mnuPU1SeparatorPageProperties = nullptr;
        QAction* mnuPU1PageProperties = nullptr;
        QAction* mnuPU1DrawLinesToOtherObjects = nullptr;
        // mnuPU1DrawLinesToOtherObjectsFromTo0 from, ...1 to the object.
        std::array<QAction*, 2> mnuPU1DrawLinesToOtherObjectsFromTo{};
        QAction* mnuPU1SelectLines = nullptr;
        // mnuPU1SelectLinesFromToObject0 from, ...1 to, ...2 both.
        std::array<QAction*, 3> mnuPU1SelectLinesFromToObject{};
        QAction* mnuSepa2 = nullptr;
        QAction* mnuPU1UseDefaults = nullptr;
        QAction* mnuPU1Separator2 = nullptr;
        QAction* mnuPU1UseAsObjectDefaults = nullptr;
        QAction* mnuPU1UseAsDefaultSize = nullptr;
        QAction* mnuPU1Separator = nullptr;
        QAction* mnuPU1Properties = nullptr;
        // mnuPopUp2
        QAction* mnuPU2Delete = nullptr;
        QAction* mnuPU2Sepa1 = nullptr;
        QAction* mnuPU2UseDefaults = nullptr;
        QAction* mnuPU2Separator2 = nullptr;
        QAction* mnuPU2UseAsLineDefaults = nullptr;
        QAction* mnuPU2Separator = nullptr;
        QAction* mnuPU2Line = nullptr;
    };

    struct Parts
    {
        MainWinState& state;
        Objects& objects;
        Flow& flow;
        Select& select;
        MainMenus& menus;
        DrawPlane& plane;
        EditCommands& edit;
        ClipboardCommands& clipboard;
        PageMediator& mediator;
        StyleWindows& styleWindows;
        WindowOps& window;
        PageRenderer& renderer;
    };
    explicit ContextMenus(const Parts& parts);
    void wire();

    QMenu* mnuPopUp1() const { return m_popUp1; }
    QMenu* mnuPopUp2() const { return m_popUp2; }
    const Items& items() const { return m_items; }

    // Right release inside an object; right press on the empty page at a page point (twips);
    // right click on a line.
    void showObjectPopup(const ObjectRef& Obj, const QPoint& globalPos);
    void showPagePopup(float x, float y, const QPoint& globalPos);
    void showLinePopup(int lineId, const QPoint& globalPos);
    // The Menu key or Shift+F10: the pop-up a right click would open for the selection (the active
    // object, else a selected line, else the page), at the selection where it is in view.
    void showForSelection();
    // What a pop-up changed for its time on screen is put back once it has closed.
    void menuClosed();

    // The pop-up items that follow browser mode: the editing ones go, the separator after New
    // stands in for them.
    void setPopupItemsForBrowserMode(bool bBrowserMode);

    // Properties of the selection (objects, or the selected lines).
    void Properties();
    // New at the clicked point with a tool: 2 rectangle, 3 rounded, 4 oval, 50 text, 101 link.
    void NewObject(int t);

    // Shows a menu; the default pops it up at the point and returns at once.
    std::function<void(QMenu&, const QPoint&)> popup;
    // The absolute address of the right-clicked object's local link, for Open Folder.
    QString sPopupLinkPath;
    float sngPopupX = 0;
    float sngPopupY = 0;

signals:
    // Open on an object with a link: follow the link of the object in a slot.
    void OpenObjectLink(int index);
    // Open Folder in File Explorer for the right-clicked link's target.
    void ExplorePath(const QString& sPopupLinkPath);

private:
    // Each adds its item under the name and keeps it in the member slot.
    static QAction* add(QMenu* m, QAction*& slot, const QString& name, const QString& text);
    static QAction* separator(QMenu* m, QAction*& slot, const QString& name);
    static QMenu* submenu(QMenu* m, QAction*& slot, const QString& name, const QString& text);
    void show(QMenu* m, const QPoint& globalPos, std::function<void()> after);
    static void set(QAction* a, bool visible);
    static void enable(QAction* a, bool on);
    // The menu bar's items whose states some pop-up items follow.
    static bool mainEnabled(const QAction* a);
    static bool mainVisible(const QAction* a);

    Parts m_p;
    QMenu* m_popUp1 = nullptr;
    QMenu* m_popUp2 = nullptr;
    Items m_items;
    std::function<void()> m_after;
};
