#pragma once

#include <QObject>
#include <QPointF>
#include <QRect>
#include <QTimer>

struct MainWinState;
class CommandState;
class DrawPlane;
class NewObjects;
class Objects;
class PageLines;
class PageRenderer;
class PageView;
class Select;
class ToolBox;

// The manual drag of the frame `DragRect`: the selection on its way to a new place, or a tool
// dragged out of the palette on its way to becoming an object. The mouse is taken over by an
// application event filter until the release: moves are drag-overs, the release is the drop.
class ManualDrag : public QObject
{
    Q_OBJECT
public:
    struct Parts
    {
        MainWinState& state; // read; a duplicating drop suspends rendering
        Objects& objects;
        PageLines& lines;
        Select& select;
        ToolBox& toolBox;
        PageRenderer& renderer;
        PageView& view;
        DrawPlane& plane;
        CommandState& commands;
        NewObjects& newObjects;
    };
    explicit ManualDrag(const Parts& parts);
    ~ManualDrag() override;

    // Starts the drag of the frame over that page rectangle (twips).
    void DragObject(const QRect& twips);
    bool dragging() const { return m_dragging; }
    const QRect& frame() const { return m_frame; }
    // A drag over the page and the drop at a page point (twips).
    void DragOver(float x, float y);
    void DragDrop(float x, float y);
    // A drop on the window beside the page: nothing is made and nothing moves.
    void dropOutside();
    // Ends a drag without a drop (the page was cleared).
    void cancel();
    // The first drag-over after a drag began tells the selection that the drag is under way.
    void dragStartOver(float x, float y);
    void dragStartTaken();

    // The pause of drag-over scrolling after objects were placed.
    QTimer& TimerNoScroll() { return m_timerNoScroll; }
    // Starts that pause.
    void pauseDragScroll();

signals:
    // The page's interaction state the mediator keeps.
    void lastPlanePointRequested(float x, float y);
    void noDragScrollRequested(bool on);
    void noAutoScrollRequested(bool on);
    void creatingByDragRequested(bool on);
    void ctrlDownRequested(bool down);
    void fullRepaintRequested();
    // The pointer tool back unless Ctrl kept the tool.
    void pointerToolRequested();
    // The drag took over the release of the press that began it.
    void released();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void endDrag();
    QPointF globalToPage(const QPointF& global) const;
    bool overPage(const QPointF& global) const;

    Parts m_p;
    QTimer m_timerNoScroll;
    bool m_dragging = false;
    // A drag began and the selection was not yet told of its first drag-over.
    bool m_dragStarting = false;
    QRect m_frame;  // twips
    QPointF m_grab; // pointer minus the frame's corner
};
