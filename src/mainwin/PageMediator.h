#pragma once

#include "PlaneMouse.h"

#include "objects/ObjectsEvents.h"
#include "selection/SelectEvents.h"
#include "selection/ToolBoxEvents.h"

#include <QObject>
#include <QPointF>
#include <QRect>
#include <QTimer>
#include <functional>

struct MainWinState;
class CommandState;
class DrawPlane;
class PageLines;
class Objects;
class PageRenderer;
class PageView;
class Select;
class ToolBox;
class QWidget;

// The go-between of the page components: answers the events of the object store, the selection
// control and the tool palette (and of the lines control through its port), routes the mouse on
// the page, runs the manual drag of the selection frame or of a new object, and decides what to
// render again after a change.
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
    };
    explicit PageMediator(const Parts& parts, QObject* parent = nullptr);
    ~PageMediator() override;

    // The size of a new link object in twips (81 x 69 pixels).
    static int LinkIconWidth();
    static int LinkIconHeight();

    // Makes the object of a tool at Pos; the new slot, or 0 when the tool makes nothing.
    int CreateNewObject(ObjectPos Pos, int ToolId, bool bSelect);
    void ChangeToolToPointerIfNeeded();
    // Starts the manual drag of the frame over the page (twips).
    void DragObject(const QRect& twips);
    bool dragging() const { return m_dragging; }
    // A drag over the page at a page point, and the drop.
    void DragOver(float x, float y);
    void DragDrop(float x, float y);
    void AutoScrollToPoint(float x, float y);
    QTimer& TimerNoScroll() { return m_timerNoScroll; }
    // The style windows: Properties for the selection (objects, or the selected lines), and the
    // default styles (1 lines, 3 links, any other value objects). Rendering waits while one is open.
    void ShowPropertiesWindow(QWidget* mainwin);
    void ShowDefaultsWindow(int show, QWidget* mainwin);
    // Clears the selections and the state of the current click and drag.
    void resetPageState();

    // What the window adds to the mediator's answers.
    std::function<void(const QString&)> setStatusText;
    std::function<void(bool cross)> setPlaneCursor;
    // A double click on a link object: follow its link.
    std::function<void(const ObjectRef&)> followLink;
    QWidget* mainWindow = nullptr;

    // ObjectsEvents
    void ObjectMouseDown(ObjectRef& Obj, int Button, int Shift, float X, float Y) override;
    void ObjectMouseMove(ObjectRef& Obj, int Button, int Shift, float X, float Y) override;
    void ObjectMouseUp(ObjectRef& Obj, int Button, int Shift, float X, float Y) override;
    void ObjectDragOver(float X, float Y) override;
    void RefreshScreen() override;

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
    void ToolClicked(int toolId, int Button) override;
    void ToolDoubleClicked(int& toolId, int& Button) override;

    // The lines control's events, passed on by its port.
    void LinesEnableMenus(int lSelection, int lUndoStatus, const QString& sUndoText);
    void LineClicked(int InternalLineID, int Button, int Shift);

    // PlaneMouse
    void planeMouseDown(int Button, int Shift, float x, float y) override;
    void planeMouseMove(int Button, int Shift, float x, float y) override;
    void planeMouseUp(int Button, int Shift, float x, float y) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clearSelections();
    void renderChanged(const QRect& twips);
    void endDrag();
    QPointF globalToPage(const QPointF& global) const;

    Parts m_p;
    QTimer m_timerNoScroll;
    bool m_dragging = false;
    QRect m_dragRect;         // twips
    QPointF m_dragGrab;       // pointer minus the frame's corner
    bool m_sizingNew = false; // a shape tool is sizing a new object
    bool m_inMoveResize = false;
};
