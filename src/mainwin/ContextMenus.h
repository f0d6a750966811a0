#pragma once

#include "objects/ObjectTypes.h"

#include <QHash>
#include <QObject>
#include <QPoint>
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
// pop-ups; each pop-up sets the items named for it.
class ContextMenus : public QObject
{
    Q_OBJECT
public:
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
    QAction* item(const QString& name) const { return m_items.value(name); }

    // Right release inside an object; right press on the empty page at a page point (twips);
    // right click on a line.
    void showObjectPopup(const ObjectRef& Obj, const QPoint& globalPos);
    void showPagePopup(float x, float y, const QPoint& globalPos);
    void showLinePopup(int lineId, const QPoint& globalPos);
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
    QAction* add(QMenu* m, const QString& name, const QString& text);
    QAction* separator(QMenu* m, const QString& name);
    QMenu* submenu(QMenu* m, const QString& name, const QString& text);
    void show(QMenu* m, const QPoint& globalPos, std::function<void()> after);
    void set(const char* name, bool visible);
    void enable(const char* name, bool on);
    // The menu bar's items whose states some pop-up items follow.
    static bool mainEnabled(const QAction* a);
    static bool mainVisible(const QAction* a);

    Parts m_p;
    QMenu* m_popUp1 = nullptr;
    QMenu* m_popUp2 = nullptr;
    QHash<QString, QAction*> m_items;
    std::function<void()> m_after;
};
