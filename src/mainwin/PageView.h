#pragma once

#include "PaneLayout.h"
#include "ScrollRules.h"

#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <functional>

class DrawPlane;
class QScrollBar;

// The viewport `DrawBase`: the page, the two scroll bars (values in twips) and the corner mask.
// The page always sits at minus the bars' values. Auto-scroll steps go on by a timer while the
// pointer stays put beyond an edge, instead of the blocking pause between steps.
class PageView : public QWidget
{
    Q_OBJECT
public:
    explicit PageView(QWidget* parent = nullptr);

    void setPlane(DrawPlane* plane);
    DrawPlane* plane() const { return m_plane; }
    QScrollBar* VScroll() const { return m_vScroll; }
    QScrollBar* HScroll() const { return m_hScroll; }
    QWidget* mask() const { return m_mask; }

    // Places the viewport's children from the layout and sets the bars' ranges.
    void applyGeometry(const PaneGeometry& g);
    // The Change handlers of the bars: the page follows their values.
    void placePlane();

    ScrollView scrollView() const;
    // Scrolls a page rectangle (twips) into view, as little as it takes; a rectangle in view
    // already leaves the page where it is.
    void showArea(const QRect& twips);
    // One auto-scroll step for a mouse drag or a drag-over at page point x, y; the step repeats by
    // the timer with the pointer's place in the viewport while the page still moves. The result
    // is the axis that was scrolled.
    ScrollRules::Axis AutoScrollToPoint(float x, float y);
    ScrollRules::Axis DragOver(float x, float y);
    void stopAutoScroll();
    bool autoScrollPending() const { return m_repeat.isActive(); }
    // What a repeated step calls with the pointer's new page point.
    std::function<void(float x, float y)> onRepeatAutoScroll;
    std::function<void(float x, float y)> onRepeatDragOver;

private:
    ScrollRules::Axis step(bool dragOver, float x, float y);
    void repeatStep();

    DrawPlane* m_plane = nullptr;
    QScrollBar* m_vScroll;
    QScrollBar* m_hScroll;
    QWidget* m_mask;
    PaneGeometry m_geometry;
    QTimer m_repeat;
    QPointF m_viewportPoint; // twips from the viewport's corner
    bool m_repeatDragOver = false;
};
