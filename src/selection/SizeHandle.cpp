/*
 * Runs one sizing handle as a widget: it paints the square, picks the cursor and forwards presses,
 * moves and releases to HandleSizing in twips. Each mouse handler opens an Operation, so the
 * repaints caused by one event are reported together.
 */
#include "SizeHandle.h"

#include "base/GeneralFunctions.h"
#include "platform/MouseCodes.h"
#include "selection/HandleSizing.h"
#include "selection/SelectionTypes.h"
#include "selection/SelectionVisuals.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// Handles are numbered clockwise, so opposite ones differ by 4 and share a cursor: 1 and 5 both
// leave 1, the vertical arrow.
Qt::CursorShape resizeCursor(int index)
{
    switch (index % 4) {
    case 0:
        return Qt::SizeFDiagCursor; // top-left, bottom-right
    case 1:
        return Qt::SizeVerCursor; // top-middle, bottom-middle
    case 2:
        return Qt::SizeBDiagCursor; // top-right, bottom-left
    default:
        return Qt::SizeHorCursor; // right-middle, left-middle
    }
}

} // namespace

SizeHandle::SizeHandle(int index, HandleSizing& sizing, SelectionVisuals& visuals, QWidget* parent)
    : QWidget(parent), m_index(index), m_sizing(sizing), m_visuals(visuals)
{
    const int side = GeneralFunctions::px(SelectMetrics::HandleSize);
    resize(side, side);
    setAttribute(Qt::WA_NoMousePropagation);
    setCursor(resizeCursor(m_index));
    hide();
}

void SizeHandle::setFixedLook(bool fixed)
{
    if (m_fixedLook == fixed)
        return;
    m_fixedLook = fixed;
    setCursor(fixed ? Qt::ArrowCursor : resizeCursor(m_index));
}

void SizeHandle::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    // While pressed, hiding is left to mouseReleaseEvent; the update below then clears the square,
    // since paintEvent draws nothing.
    if (shown || !m_pressed)
        setVisible(shown);
    update();
}

void SizeHandle::paintEvent(QPaintEvent*)
{
    if (!m_shown)
        return;
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.fillRect(rect().adjusted(1, 1, -1, -1), QColor(0, 0, 128));
}

void SizeHandle::mousePressEvent(QMouseEvent* event)
{
    const SelectionVisuals::Operation op(m_visuals);
    m_pressed = true;
    const QPointF at = event->position() * GeneralFunctions::kDocumentTwipsPerPixel;
    m_sizing.handleMouseDown(m_index, MouseCodes::button(event->button()),
                             MouseCodes::shift(event->modifiers()), float(at.x()), float(at.y()));
}

void SizeHandle::mouseMoveEvent(QMouseEvent* event)
{
    const SelectionVisuals::Operation op(m_visuals);
    // The position is relative to this handle, so during a drag it can be negative or larger than
    // the handle. A move passes the set of held buttons, where press and release pass the one that
    // changed.
    const QPointF at = event->position() * GeneralFunctions::kDocumentTwipsPerPixel;
    m_sizing.handleMouseMove(m_index, MouseCodes::buttons(event->buttons()),
                             MouseCodes::shift(event->modifiers()), float(at.x()), float(at.y()));
}

void SizeHandle::mouseReleaseEvent(QMouseEvent* event)
{
    {
        // The inner block ends the Operation while m_pressed is still true, so a setShown(false)
        // made during its report does not hide the widget early; the test after the block does.
        const SelectionVisuals::Operation op(m_visuals);
        const QPointF at = event->position() * GeneralFunctions::kDocumentTwipsPerPixel;
        m_sizing.handleMouseUp(m_index, MouseCodes::button(event->button()),
                               MouseCodes::shift(event->modifiers()), float(at.x()), float(at.y()));
    }
    m_pressed = false;
    if (!m_shown)
        hide();
}
