#pragma once

#include <QObject>
#include <QPointF>
#include <QRect>
#include <QTimer>

class PageMediator;

// The manual drag of the frame `DragRect`: the selection on its way to a new place, or a tool
// dragged out of the palette on its way to becoming an object. The mouse is taken over by an
// application event filter until the release: moves are drag-overs, the release is the drop.
class ManualDrag : public QObject
{
    Q_OBJECT
public:
    explicit ManualDrag(PageMediator& mediator);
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void endDrag();
    QPointF globalToPage(const QPointF& global) const;
    bool overPage(const QPointF& global) const;

    PageMediator& m_m;
    QTimer m_timerNoScroll;
    bool m_dragging = false;
    QRect m_frame;  // twips
    QPointF m_grab; // pointer minus the frame's corner
};
