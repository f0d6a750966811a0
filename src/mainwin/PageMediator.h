#pragma once

#include "PlaneMouse.h"

#include "objects/ObjectsEvents.h"
#include "selection/SelectEvents.h"
#include "selection/ToolBoxEvents.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <memory>
#include <vector>

struct MainWinState;
class CommandState;
class ConnectedObject;
class DrawPlane;
class ManualDrag;
class NewObjects;
class PageLines;
class Objects;
class PageRenderer;
class PageView;
class PlaneMouseRouter;
class StyleWindows;
class Select;
class ToolBox;
class ToolPad;
class WindowOps;
class QAction;
class QWidget;

// The go-between of the page components: answers the events of the object store, the selection
// control and the tool palette (and of the lines control through its port). The page's mouse,
// the manual drag, new objects, the connected object and the tool box with the direction pad are
// classes of their own that it owns and hands the events to. Each gets only what it uses and
// reports through its own signals, which the mediator connects: it stays the one writer of the
// page's interaction state.
class PageMediator : public QObject,
                     public ObjectsEvents,
                     public SelectEvents,
                     public ToolBoxEvents,
                     public PlaneMouse
{
    Q_OBJECT
public:
    struct Parts
    {
        MainWinState& state;
        Objects& objects;
        PageLines& lines;
        Select& select;
        ToolBox& toolBox;
        PageRenderer& renderer;
        PageView& view;
        DrawPlane& plane;
        CommandState& commands;
        StyleWindows& styleWindows;
        WindowOps& window;
        const QAction& properties; // mnuProperties: a double click on several objects reads it
    };
    explicit PageMediator(const Parts& parts, QObject* parent = nullptr);
    ~PageMediator() override;

    // The size of a new link object in twips (81 x 69 pixels).
    static int LinkIconWidth();
    static int LinkIconHeight();

    // Makes the object of a tool at Pos; the new slot, or 0 when the tool makes nothing.
    int CreateNewObject(ObjectPos Pos, int tool, bool bSelect);
    void ChangeToolToPointerIfNeeded();
    // Starts the manual drag of the frame over the page (twips).
    void DragObject(const QRect& twips);
    bool dragging() const;
    // A drag over the page at a page point, and the drop.
    void DragOver(float x, float y);
    void DragDrop(float x, float y);
    void AutoScrollToPoint(float x, float y);
    QTimer& TimerNoScroll();
    // The default style windows (1 lines, 3 links, any other value objects). Rendering waits while
    // one is open.
    void ShowDefaultsWindow(int show);
    // Clears the selections and the state of the current click and drag.
    void resetPageState();
    void clearSelections();
    // The page copied to the screen again with its guide lines; nothing is rendered.
    void refreshPlane();
    void planeReleasedByDrag();
    // A pop-up menu of the page has closed. It took the rest of the click that opened it, so
    // nothing of that click is left pending for the next one.
    void popupMenuClosed();

    // The page's interaction state in MainWinState has this one writer; the window's other classes
    // call these. The active tool as the window uses it; selectTool shows it on the palette too.
    void setActiveTool(int tool);
    void selectTool(int tool);
    void setCreatingByDrag(bool on);
    // The pause of drag-over scrolling; TimerNoScroll ends it.
    void setNoDragScroll(bool on);
    void setCtrlDown(bool down);
    void setNoAutoScroll(bool on);
    void setLastPlanePoint(float x, float y);
    // A scroll during a drag: the next render of a change draws the whole page.
    void requestFullRepaint();

    NewObjects& newObjects() { return *m_newObjects; }
    ConnectedObject& connectedObject() { return *m_connected; }
    ManualDrag& manualDrag() { return *m_drag; }
    ToolPad& toolPad() { return *m_toolPad; }
    PlaneMouseRouter& mouseRouter() { return *m_router; }

    // The parent of the style windows and dialogs the page's events open.
    QWidget* const mainWindow;
    // The page's pointer: a cross while a tool draws.
    void setPlaneCursor(bool cross);

    // ObjectsEvents
    void ObjectMouseDown(ObjectRef& Obj, int Button, int Shift, float X, float Y) override;
    void ObjectMouseMove(ObjectRef& Obj, int Button, int Shift, float X, float Y) override;
    void ObjectMouseUp(ObjectRef& Obj, int Button, int Shift, float X, float Y) override;
    void ObjectDragOver(float X, float Y) override;
    void RefreshScreen() override;
    void ChangeObject(ObjectRef& Obj, int ObjectBorderStyle, int ObjectBorderWidth,
                      ColorValue ObjectBorderColor, const QString& ObjectText, ColorValue ObjectTextBackColor,
                      ColorValue ObjectTextForeColor, int ObjectTextAlignment, int ObjectTextStyle,
                      const QString& ObjectFontName, int ObjectFontSize, bool ObjectFontBold,
                      bool ObjectFontItalic, bool ObjectFontStrikethru, bool ObjectFontUnderline) override;
    void MoveResizeObject(ObjectRef& Obj, bool& Resize, bool& AlreadyLoaded) override;
    void UndoObject(ObjectRef& Obj) override;
    void UndoObjectEnd() override;

    // SelectEvents
    void MovingObjectIsCoordinateOK(float& x, float& Y, const QList<ObjectRef>& Obj) override;
    void DrawLineGraphics(const ObjectRef& srcObj) override;
    void EnableMenus(int lSelection, int lUndoStatus, const QString& sUndoText,
                     int NumberOfSelected) override;
    void SizeOfSelectionArea(int X1, int Y1, int X2, int Y2) override;
    void SizeOfNewObject(ObjectPos& Pos) override;
    void SelectionCoordinates(int X1, int Y1, int X2, int Y2) override;
    void MoveResizeObject(const QList<ObjectRef>& Obj, const QList<bool>& Resize, int lNumberOfData) override;

    // ToolBoxEvents
    // A tool chosen as a left click on the palette would choose it (Shift+F1..F8).
    void paletteToolClicked(int tool);
    void ToolClicked(int toolId, int Button) override;
    void ToolDoubleClicked(int& toolId, int& Button) override;

    // The lines control's events, passed on by its port.
    void LinesEnableMenus(int lSelection, int lUndoStatus, const QString& sUndoText);
    void LineClicked(int InternalLineID, int Button, int Shift);
    void LineDoubleClicked(int InternalLineID);
    // The style window of the selected lines; the page is rendered again when it changed them.
    void ShowLineProperties();

signals:
    // The pop-up menus of an object, of the empty page at a page point and of a line.
    void showObjectPopup(const ObjectRef& obj, QPoint globalPos);
    void showPagePopup(float x, float y, QPoint globalPos);
    void showLinePopup(int lineId, QPoint globalPos);
    // A double click on an object with a link.
    void followLink(const ObjectRef& obj);

public:
    // PlaneMouse
    void planeMouseDown(int Button, int Shift, float x, float y) override;
    void planeMouseMove(int Button, int Shift, float x, float y) override;
    void planeMouseUp(int Button, int Shift, float x, float y) override;
    void planeDoubleClick(float x, float y) override;

private:
    void renderChanged(const QRect& twips);
    bool toolAllowed(int tool) const;
    void connectHelpers();

    Parts m_p;
    // In the order they are built: each one may be handed those before it.
    std::unique_ptr<NewObjects> m_newObjects;
    std::unique_ptr<ManualDrag> m_drag;
    std::unique_ptr<ConnectedObject> m_connected;
    std::unique_ptr<ToolPad> m_toolPad;
    std::unique_ptr<PlaneMouseRouter> m_router;
    // Where the last press on an object was, in the object's twips: a move to the same point is
    // no move.
    float m_objectDownX = -1;
    float m_objectDownY = -1;
};
