/*
 * Shows the page as a child widget that moves beneath two scroll bars, whose values are twips
 * while the widgets are placed in pixels. The bars hold the scroll position: showArea and step set
 * their values, and placePlane moves the page to match. applyGeometry keeps the layout's geometry,
 * which scrollView hands to ScrollRules together with the bars' state. A step that changed a value
 * arms a timer, and repeatStep then works out the pointer's new page point for the next step.
 */
#include "PageView.h"

#include "DrawPlane.h"
#include "MainWinState.h"

#include "base/GeneralFunctions.h"

#include <QScrollBar>

using GeneralFunctions::roundHalfEven;

namespace {
int px(int twips)
{
    return roundHalfEven(double(twips) / MainWinState::TwipsPerPixel);
}
constexpr int AutoScrollPause = 35; // ms between steps while the mouse is dragged outside
constexpr int DragOverPause = 10;   // ms between steps while something is dragged near an edge
} // namespace

PageView::PageView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DrawBase"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xF5, 0xF5, 0xF5));
    setPalette(pal);
    m_vScroll = new QScrollBar(Qt::Vertical, this);
    m_hScroll = new QScrollBar(Qt::Horizontal, this);
    m_vScroll->setObjectName(QStringLiteral("VScroll"));
    m_hScroll->setObjectName(QStringLiteral("HScroll"));
    for (QScrollBar* bar : {m_vScroll, m_hScroll}) {
        bar->setSingleStep(PaneLayout::SmallChange);
        bar->setPageStep(PaneLayout::LargeChange);
        // Nothing can scroll until applyGeometry sets the real ranges.
        bar->setRange(0, 0);
        // Change and Scroll: the page follows the thumb while it is dragged and every set value.
        connect(bar, &QScrollBar::valueChanged, this, &PageView::placePlane);
        connect(bar, &QScrollBar::sliderMoved, this, &PageView::placePlane);
    }
    m_mask = new QWidget(this);
    m_mask->setObjectName(QStringLiteral("mask"));
    m_mask->setAutoFillBackground(true);
    // One shot only: each step decides anew whether another one follows.
    m_repeat.setSingleShot(true);
    connect(&m_repeat, &QTimer::timeout, this, &PageView::repeatStep);
}

// The plane must not be null. It becomes a child of the view, so Qt deletes it with the view, and
// it is lowered to lie beneath the bars and the mask.
void PageView::setPlane(DrawPlane* plane)
{
    m_plane = plane;
    m_plane->setParent(this);
    m_plane->lower();
    placePlane();
}

void PageView::applyGeometry(const PaneGeometry& g)
{
    m_geometry = g;
    m_vScroll->setGeometry(px(g.VScrollLeft), px(g.VScrollTop), px(g.VScrollWidth), px(g.VScrollHeight));
    m_hScroll->setGeometry(px(g.HScrollLeft), px(g.HScrollTop), px(g.HScrollWidth), px(g.HScrollHeight));
    m_mask->setGeometry(px(g.maskLeft), px(g.maskTop), px(PaneLayout::MaskSize), px(PaneLayout::MaskSize));
    // Setting a range may change a value; the handlers then run, as the layout runs them anyway.
    m_vScroll->setRange(g.VScrollMin, g.VScrollMax);
    m_hScroll->setRange(g.HScrollMin, g.HScrollMax);
    m_vScroll->raise();
    m_hScroll->raise();
    m_mask->raise();
    // A new range that leaves both values alone emits no valueChanged, so the page is placed here
    // in any case.
    placePlane();
}

void PageView::placePlane()
{
    if (m_plane)
        m_plane->move(-px(m_hScroll->value()), -px(m_vScroll->value()));
}

ScrollView PageView::scrollView() const
{
    ScrollView v;
    v.baseWidth = m_geometry.DrawBaseWidth;
    v.baseHeight = m_geometry.DrawBaseHeight;
    v.vScrollWidth = m_geometry.VScrollWidth;
    v.hScrollHeight = m_geometry.HScrollHeight;
    v.planeWidth = MainWinState::PlaneWidth;
    v.planeHeight = MainWinState::PlaneHeight;
    v.hValue = m_hScroll->value();
    v.hMin = m_hScroll->minimum();
    v.hMax = m_hScroll->maximum();
    v.vValue = m_vScroll->value();
    v.vMin = m_vScroll->minimum();
    v.vMax = m_vScroll->maximum();
    return v;
}

void PageView::showArea(const QRect& twips)
{
    // A working copy: intoView writes the wanted values into it, and the bars are touched only if
    // it reports a change. The far edges are sums because QRect::right() is one less: left 100 and
    // width 50 give 150, not 149.
    ScrollView v = scrollView();
    if (!ScrollRules::intoView(v, twips.left(), twips.top(), twips.left() + twips.width(),
                               twips.top() + twips.height()))
        return;
    // The bars' Change handlers move the page.
    m_hScroll->setValue(v.hValue);
    m_vScroll->setValue(v.vValue);
}

ScrollRules::Axis PageView::step(bool dragOver, float x, float y)
{
    ScrollView v = scrollView();
    const int h0 = v.hValue, v0 = v.vValue;
    const ScrollRules::Axis axis =
        dragOver ? ScrollRules::dragOver(v, x, y) : ScrollRules::autoScrollToPoint(v, x, y);
    if (axis == ScrollRules::Horizontal)
        m_hScroll->setValue(v.hValue);
    else if (axis == ScrollRules::Vertical)
        m_vScroll->setValue(v.vValue);
    placePlane();
    // The values from before the step turn the page point into a place in the viewport: x 5000 at
    // scroll value 1200 gives 3800. If the step moved the bar to 1400, repeatStep asks for 5200.
    m_viewportPoint = QPointF(x - h0, y - v0);
    m_repeatDragOver = dragOver;
    // At the end of a range the value no longer changes, and the repetition ends there.
    if (axis != ScrollRules::None && (v.hValue != h0 || v.vValue != v0))
        m_repeat.start(dragOver ? DragOverPause : AutoScrollPause);
    else
        m_repeat.stop();
    return axis;
}

ScrollRules::Axis PageView::AutoScrollToPoint(float x, float y)
{
    return step(false, x, y);
}

ScrollRules::Axis PageView::DragOver(float x, float y)
{
    return step(true, x, y);
}

void PageView::stopAutoScroll()
{
    m_repeat.stop();
}

void PageView::repeatStep()
{
    // The pointer stayed where it was in the viewport; the page moved under it.
    const float x = float(m_viewportPoint.x() + m_hScroll->value());
    const float y = float(m_viewportPoint.y() + m_vScroll->value());
    // A handler that is set takes the place of the step, so it must call AutoScrollToPoint or
    // DragOver itself for the scrolling to go on.
    const auto& handler = m_repeatDragOver ? onRepeatDragOver : onRepeatAutoScroll;
    if (handler)
        handler(x, y);
    else
        step(m_repeatDragOver, x, y);
}
