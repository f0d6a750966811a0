/*
 * Shows the page as a fixed-size widget and passes its mouse input on. A paint copies the shared
 * renderer's back buffer, or has the renderer draw straight onto the widget when there is none.
 * Callers and the sink work in twips, so incoming rectangles are divided down to pixels and mouse
 * points multiplied up. Mouse events go nowhere until setMouseSink has been given a receiver.
 */
#include "DrawPlane.h"

#include "MainWinState.h"
#include "PageRenderer.h"
#include "PlaneMouse.h"

#include "base/GeneralFunctions.h"
#include "platform/MouseCodes.h"

#include <QMouseEvent>
#include <QPainter>

using GeneralFunctions::roundHalfEven;

namespace {
// At 15 twips per pixel, 22 twips is 1.47 and gives 1, while 23 is 1.53 and gives 2.
int px(int twips)
{
    return roundHalfEven(double(twips) / MainWinState::TwipsPerPixel);
}

// The frame of a manual drag: a grey dotted outline that lets the mouse through.
class DragFrame : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        // A one-pixel pen covers one pixel more than the rectangle's size; without the -1 the
        // right and bottom edges would fall outside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};
} // namespace

MarginLine::MarginLine(bool vertical, QWidget* parent) : QWidget(parent), m_vertical(vertical)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Placed outside the page until first set.
    setGeometry(-10, -10, 1, 1);
}

void MarginLine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(QPen(QColor(0, 0, 128), 1, Qt::DotLine));
    if (m_vertical)
        p.drawLine(0, 0, 0, height() - 1);
    else
        p.drawLine(0, 0, width() - 1, 0);
}

DrawPlane::DrawPlane(MainWinState& state, PageRenderer& renderer, QWidget* parent)
    : QWidget(parent), m_state(state), m_renderer(renderer)
{
    setObjectName(QStringLiteral("DrawPlane"));
    // Qt no longer clears the widget before a paint, so paintEvent must cover the exposed area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // A click on the page, or Tab from the address and filter boxes, takes the keyboard to the
    // page, so that the keys that follow reach the page's keyboard map.
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(PageRenderer::bitmapSize());
    m_dragRect = new DragFrame(this);
    m_dragRect->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_dragRect->hide();
    m_lineMargin[0] = new MarginLine(false, this);
    m_lineMargin[1] = new MarginLine(true, this);
    for (MarginLine* l : m_lineMargin)
        l->hide();
}

QPointF DrawPlane::toTwips(const QPointF& pixels)
{
    return pixels * MainWinState::TwipsPerPixel;
}

void DrawPlane::placeDragRect(const QRect& twips)
{
    // A width of 5 twips rounds to 0 pixels; the minimum of 1 keeps the frame visible.
    m_dragRect->setGeometry(px(twips.left()), px(twips.top()), std::max(1, px(twips.width())),
                            std::max(1, px(twips.height())));
    // The margin lines were created later and would otherwise lie above the frame.
    m_dragRect->raise();
}

void DrawPlane::placeMarginLines(int W, int H)
{
    m_lineMargin[0]->setGeometry(0, px(H), std::max(1, px(W)), 1);
    m_lineMargin[1]->setGeometry(px(W), 0, 1, std::max(1, px(H)));
}

void DrawPlane::paintEvent(QPaintEvent* event)
{
    if (m_state.bPaintSuppressed)
        return;
    QPainter p(this);
    if (m_renderer.hasBackBuffer()) {
        p.drawImage(event->rect(), m_renderer.backBuffer(), event->rect());
        return;
    }
    // No bitmap (minimised, or none could be made): the page is cleared and drawn directly.
    p.fillRect(event->rect(), palette().color(QPalette::Window));
    m_renderer.drawPage(p, false);
}

void DrawPlane::mousePressEvent(QMouseEvent* event)
{
    const QPointF t = toTwips(event->position());
    if (m_sink)
        m_sink->planeMouseDown(MouseCodes::button(event->button()), MouseCodes::shift(event->modifiers()),
                               float(t.x()), float(t.y()));
}

// A move has no button of its own, so the set of buttons held is passed, where press and release
// pass the one that changed.
void DrawPlane::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF t = toTwips(event->position());
    if (m_sink)
        m_sink->planeMouseMove(MouseCodes::buttons(event->buttons()), MouseCodes::shift(event->modifiers()),
                               float(t.x()), float(t.y()));
}

void DrawPlane::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF t = toTwips(event->position());
    if (m_sink)
        m_sink->planeMouseUp(MouseCodes::button(event->button()), MouseCodes::shift(event->modifiers()),
                             float(t.x()), float(t.y()));
}

// The base handler, which would call mousePressEvent, is not called: the second press of a double
// click reaches the sink as planeDoubleClick alone.
void DrawPlane::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPointF t = toTwips(event->position());
    if (m_sink)
        m_sink->planeDoubleClick(float(t.x()), float(t.y()));
}
