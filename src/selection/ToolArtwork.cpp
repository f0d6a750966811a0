/*
 * Draws the tools' pictures from vector shapes and supplies their tool tips. paint maps a fixed
 * grid onto the requested rectangle and passes the painter to the drawing function for the tool;
 * the three outline tools share one. Those functions change pen and brush freely, because paint
 * saves the painter's state before them and restores it afterwards.
 */
#include "ToolArtwork.h"

#include "selection/SelectionTypes.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

namespace {

const QColor Ink(40, 40, 40);
const QColor Paper(255, 255, 255);
const QColor Accent(255, 196, 0);

// Drawing happens on a 38 x 38 grid, the picture's size on an ordinary screen.
constexpr double Grid = 38.0;

void pointer(QPainter& p)
{
    // The light outline keeps the dark arrow visible on a dark ground.
    const QPolygonF arrow({{12, 6}, {12, 30}, {18, 24}, {22, 33}, {26, 31}, {22, 23}, {30, 23}});
    p.setPen(QPen(Paper, 1.5));
    p.setBrush(Ink);
    p.drawPolygon(arrow);
}

void line(QPainter& p)
{
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(Paper);
    p.drawRect(QRectF(4, 4, 11, 8));
    p.drawRect(QRectF(23, 26, 11, 8));
    // Dark on a light halo, readable on the palette and on the active tool's grey.
    for (const QPen& pen : {QPen(Paper, 3.5), QPen(Ink, 1.5)}) {
        // The wide light pass has to come first: the dark one then covers its middle and leaves a
        // halo of (3.5 - 1.5) / 2 = 1 grid unit on each side. The brush follows the pen so that
        // the arrowhead is filled in the same colour.
        p.setPen(pen);
        p.setBrush(pen.color());
        p.drawLine(QPointF(11, 12), QPointF(24, 23));
        p.drawPolygon(QPolygonF({{27, 26}, {19, 24}, {25, 18}}));
    }
}

void shape(QPainter& p, int toolId)
{
    const QRectF r(5, 9, 28, 20);
    p.setPen(QPen(Ink, 1.5));
    p.setBrush(Paper);
    // Any id but the first two draws an ellipse, so the caller must pass only outline tools.
    if (toolId == ToolId::Rectangle)
        p.drawRect(r);
    else if (toolId == ToolId::RoundRectangle)
        p.drawRoundedRect(r, 6, 6);
    else
        p.drawEllipse(r);
}

void text(QPainter& p)
{
    // A serif capital T built from strokes, independent of installed fonts.
    QPainterPath glyph;
    // The strokes overlap. Under the default odd-even rule the places where two of them cross
    // would become holes.
    glyph.setFillRule(Qt::WindingFill);
    glyph.addRect(QRectF(8, 7, 22, 4));
    glyph.addRect(QRectF(17, 7, 4, 24));
    glyph.addRect(QRectF(13, 29, 12, 3));
    glyph.addRect(QRectF(8, 7, 2, 7));
    glyph.addRect(QRectF(28, 7, 2, 7));
    p.setPen(QPen(Ink, 1));
    p.setBrush(Paper);
    // Simplifying merges the strokes into one outline, so the pen draws no edges inside the
    // letter.
    p.drawPath(glyph.simplified());
}

QPainterPath page()
{
    QPainterPath path;
    path.moveTo(8, 4);
    path.lineTo(23, 4);
    path.lineTo(30, 11);
    path.lineTo(30, 34);
    path.lineTo(8, 34);
    path.closeSubpath();
    return path;
}

void drawPage(QPainter& p)
{
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(Paper);
    p.drawPath(page());
    // Together with the page's slanted edge from (23, 4) to (30, 11), these two lines form the
    // folded corner.
    p.drawPolyline(QPolygonF({{23, 4}, {23, 11}, {30, 11}}));
}

void link(QPainter& p)
{
    drawPage(p);
    // The shortcut arrow in the page's corner.
    p.setBrush(Paper);
    p.setPen(QPen(Ink, 1));
    p.drawRect(QRectF(9, 21, 12, 12));
    QPainterPath arrow;
    arrow.moveTo(12, 31);
    arrow.quadTo(12, 25, 18, 25);
    p.setPen(QPen(QColor(0, 70, 200), 2));
    // The brush from the box is still set, and drawPath would fill the open curve with it.
    p.setBrush(Qt::NoBrush);
    p.drawPath(arrow);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 70, 200));
    p.drawPolygon(QPolygonF({{17, 21.5}, {21, 25}, {17, 28.5}}));
}

void newDocument(QPainter& p)
{
    drawPage(p);
    // A spark for "new".
    p.setPen(QPen(Ink, 0.8));
    p.setBrush(Accent);
    QPolygonF star;
    // Eight points, 45 degrees apart around (12, 12), alternate between radius 8 and radius 3 and
    // make a star with four tips. Point 0 lies at (20, 12), point 1 at about (14.1, 14.1).
    for (int i = 0; i < 8; ++i) {
        const double radius = i % 2 ? 3.0 : 8.0;
        const double angle = i * 3.14159265358979 / 4;
        star << QPointF(12 + radius * std::cos(angle), 12 + radius * std::sin(angle));
    }
    p.drawPolygon(star);
    p.setPen(QPen(QColor(0, 70, 200), 2));
    // An arrow made of a shaft and two barbs that meet at its tip, (25, 22).
    p.drawLine(QPointF(14, 29), QPointF(25, 22));
    p.drawLine(QPointF(25, 22), QPointF(20, 21));
    p.drawLine(QPointF(25, 22), QPointF(24, 27));
}

} // namespace

void ToolArtwork::paint(QPainter& painter, int toolId, const QRectF& area)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Moved before scaling, so the offset stays in the caller's units; the other way round it
    // would be scaled too. An area 76 wide scales by 2 and puts grid x 19 at 38 from its left
    // edge. An area that is not square stretches the picture.
    painter.translate(area.topLeft());
    painter.scale(area.width() / Grid, area.height() / Grid);
    // An id without a case paints nothing, and the restore below still runs.
    switch (toolId) {
    case ToolId::Pointer:
        pointer(painter);
        break;
    case ToolId::Line:
        line(painter);
        break;
    case ToolId::Rectangle:
    case ToolId::RoundRectangle:
    case ToolId::Ellipse:
        shape(painter, toolId);
        break;
    case ToolId::Text:
        text(painter);
        break;
    case ToolId::Link:
        link(painter);
        break;
    case ToolId::NewDocumentLink:
        newDocument(painter);
        break;
    }
    painter.restore();
}

// An id without a case, ToolId::Count among them, gives a null string.
QString ToolArtwork::toolTip(int toolId)
{
    switch (toolId) {
    case ToolId::Pointer:
        return QStringLiteral("Pointer tool");
    case ToolId::Line:
        return QStringLiteral("Line between objects tool. Right click for line defaults");
    case ToolId::Rectangle:
        return QStringLiteral("Rectangle tool. Right click for object defaults");
    case ToolId::RoundRectangle:
        return QStringLiteral("Rounded rectangle tool. Right click for object defaults");
    case ToolId::Ellipse:
        return QStringLiteral("Ellipse tool. Right click for object defaults");
    case ToolId::Text:
        return QStringLiteral("Text  tool. Right click for object defaults");
    case ToolId::Link:
        return QStringLiteral("Link tool (files, folders, Web etc)");
    case ToolId::NewDocumentLink:
        return QStringLiteral("New zenLattice document and a link to it");
    }
    return QString();
}
