/*
 * Draws one tool and translates Qt mouse events into signals that carry the tool's id, MouseCode
 * values and positions in twips. The handlers don't call QWidget's versions, which would ignore
 * the event and pass it on to the palette, where a move greys every frame again.
 */
#include "ToolPicture.h"

#include "base/GeneralFunctions.h"
#include "platform/MouseCodes.h"
#include "selection/ToolArtwork.h"

#include <QMouseEvent>
#include <QPainter>

ToolPicture::ToolPicture(int toolId, QWidget* parent) : QWidget(parent), m_toolId(toolId)
{
    // Lets moves arrive with no button held, which the palette needs for its hover border.
    setMouseTracking(true);
    setToolTip(ToolArtwork::toolTip(toolId));
}

void ToolPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!isEnabled())
        p.setOpacity(0.4);
    ToolArtwork::paint(p, m_toolId, rect());
}

void ToolPicture::mousePressEvent(QMouseEvent* event)
{
    // Pixels become twips relative to this picture, not to the palette.
    const QPointF at = event->position() * GeneralFunctions::kDocumentTwipsPerPixel;
    emit mousePressed(m_toolId, MouseCodes::button(event->button()), float(at.x()), float(at.y()));
}

void ToolPicture::mouseDoubleClickEvent(QMouseEvent*)
{
    // The system reports press, release, double click, release: the double click takes the place
    // of the second press.
    emit doubleClicked(m_toolId);
}

void ToolPicture::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = event->position() * GeneralFunctions::kDocumentTwipsPerPixel;
    emit mouseMoved(m_toolId, MouseCodes::buttons(event->buttons()), float(at.x()), float(at.y()));
}

void ToolPicture::mouseReleaseEvent(QMouseEvent* event)
{
    emit mouseReleased(m_toolId, MouseCodes::button(event->button()), MouseCodes::shift(event->modifiers()));
}
