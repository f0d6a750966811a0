/*
 * Draws rectangles, ellipses, rounded rectangles and lines on the output that CurrentTarget
 * selects: a script line, a parameter line, an SVG element or a painter call. The public shape
 * methods share one dispatcher, basicShape, which takes twips or pixels depending on UseTwips.
 * Colours, pen width and pen style are not arguments but come from the object's current state, so
 * they must be set before the call. FlowStart and DrawLinkMarker change that state for their own
 * marks and put it back afterwards.
 */
#include "cDraw.h"

#include "RoundCorner.h"
#include "base/GeneralFunctions.h"

#include <QPainter>
#include <cmath>

using GeneralFunctions::roundHalfEven;

namespace {

// These numbers must match the copies in cDrawSvg.cpp, where svgShapeInto tests for 2 and 3 and
// draws any other value as a plain rectangle.
constexpr int kSvgRectangle = 1;
constexpr int kSvgEllipse = 2;
constexpr int kSvgRoundRect = 3;

} // namespace

void cDraw::deviceShape(Shape shape, int l, int t, int r, int b, int cornerW, int cornerH)
{
    if (!m_targetDC)
        return;
    // Device rectangles cover their left and top edges and stop one pixel before the right and
    // bottom ones; a painter rectangle w wide covers w + 1 pixels with its outline.
    const QRect box = QRect(QPoint(std::min(l, r), std::min(t, b)), QPoint(std::max(l, r), std::max(t, b)));
    // The corners may come in any order. QRect counts both end points, so a width of 1 means l
    // equals r and there is no pixel to cover.
    if (box.width() < 2 || box.height() < 2)
        return;
    // The pen setters only mark the pen as stale; it reaches the painter here, just before it is
    // needed.
    flushPen();
    // With l = 10 and r = 20 the box is 11 wide and the area 9, so the outline covers pixels 10 to
    // 19.
    const QRect area(box.left(), box.top(), box.width() - 2, box.height() - 2);
    switch (shape) {
    case Shape::Rect:
        m_targetDC->drawRect(area);
        break;
    case Shape::Ellipse:
        m_targetDC->drawEllipse(area);
        break;
    case Shape::RoundRect:
        m_targetDC->drawRoundedRect(QRectF(area), cornerW / 2.0, cornerH / 2.0, Qt::AbsoluteSize);
        break;
    }
}

void cDraw::deviceLine(int x1, int y1, int x2, int y2)
{
    if (!m_targetDC)
        return;
    flushPen();
    m_targetDC->drawLine(QPoint(x1, y1), QPoint(x2, y2));
}

void cDraw::basicShape(Shape shape, int X1, int Y1, int X2, int Y2, bool bLink)
{
    // Pixel callers go straight to the painter, whatever CurrentTarget says; nothing is recorded
    // or added to the SVG document.
    if (!UseTwips) {
        const int c = shape == Shape::RoundRect ? roundHalfEven(RoundCorner::pixels(X2 - X1, Y2 - Y1)) : 0;
        deviceShape(shape, X1, Y1, X2, Y2, c, c);
    } else {
        const double c = shape == Shape::RoundRect ? RoundCorner::twips(X2 - X1, Y2 - Y1, m_screenTppX) : 0.0;
        // The targets round the corner differently: 100.6 twips count as 100 for the script and
        // the device but as 101 for the parameter file.
        const int cFloor = static_cast<int>(std::floor(c));
        const int cNear = roundHalfEven(c);
        switch (CurrentTarget) {
        case DrawTargetScript: {
            // Indexed by the numeric value of shape, so the order must follow the Shape
            // enumeration; the same holds for the codes below.
            static const char* calls[] = {"drawRectangle", "drawEllipse", "drawRoundRect"};
            QStringList args = {QString::number(TToPX(X1)), QString::number(TToPY(Y1)),
                                QString::number(TToPX(X2) + 1), QString::number(TToPY(Y2) + 1)};
            if (shape == Shape::RoundRect)
                args << QString::number(TToPY(cFloor)) << QString::number(TToPY(cFloor));
            addScriptLine(QLatin1String(calls[int(shape)]), args);
            break;
        }
        case DrawTargetParamFile: {
            static const char* codes[] = {"R", "E", "RR"};
            QStringList args = {QString::number(TToPX(X1)), QString::number(TToPY(Y1)),
                                QString::number(TToPX(X2) + 1), QString::number(TToPY(Y2) + 1)};
            if (shape == Shape::RoundRect)
                args << QString::number(TToPX(cNear)) << QString::number(TToPY(cNear));
            addParamLine(QLatin1String(codes[int(shape)]), args);
            break;
        }
        case DrawTargetSvg: {
            const int eShape = shape == Shape::Rect      ? kSvgRectangle
                               : shape == Shape::Ellipse ? kSvgEllipse
                                                         : kSvgRoundRect;
            // SVG takes a radius while c is the full corner width, so 240 twips become 120 before
            // the conversion to pixels.
            const int round = shape == Shape::RoundRect ? TToPY(roundHalfEven(c / 2.0)) : 0;
            svgShape(eShape, TToPX(X1), TToPY(Y1), TToPX(X2 - X1), TToPY(Y2 - Y1), round, bLink);
            break;
        }
        default:
            deviceShape(shape, TToPX(X1), TToPY(Y1), TToPX(X2), TToPY(Y2), TToPX(cFloor), TToPY(cFloor));
            break;
        }
    }
    if (bDrawScreenTipsAndShortcuts)
        FlowStart(X1, Y1, X2, Y2);
}

void cDraw::Rectangle(int X1, int Y1, int X2, int Y2, bool bLink)
{
    basicShape(Shape::Rect, X1, Y1, X2, Y2, bLink);
}

void cDraw::Ellipse(int X1, int Y1, int X2, int Y2, bool bLink)
{
    basicShape(Shape::Ellipse, X1, Y1, X2, Y2, bLink);
}

void cDraw::RoundRect(int X1, int Y1, int X2, int Y2, bool bLink)
{
    basicShape(Shape::RoundRect, X1, Y1, X2, Y2, bLink);
}

void cDraw::LineFromTo(int X1, int Y1, int X2, int Y2)
{
    // Lines exist only in twips; callers that work in pixels draw shapes, never lines.
    if (!UseTwips)
        return;
    const int x1 = TToPX(X1), y1 = TToPY(Y1), x2 = TToPX(X2), y2 = TToPY(Y2);
    switch (CurrentTarget) {
    case DrawTargetScript:
        addScriptLine(QStringLiteral("drawLineFromTo"), {QString::number(x1), QString::number(y1),
                                                         QString::number(x2 + 1), QString::number(y2 + 1)});
        break;
    case DrawTargetParamFile:
        addParamLine(QStringLiteral("L"),
                     {QString::number(x1), QString::number(y1), QString::number(x2), QString::number(y2)});
        break;
    case DrawTargetSvg:
        svgLine(x1, y1, x2, y2);
        break;
    default:
        deviceLine(x1, y1, x2, y2);
        break;
    }
}

void cDraw::SetPixel(int X1, int Y1)
{
    if (!m_targetDC)
        return;
    const int x = UseTwips ? TToPX(X1) : X1;
    const int y = UseTwips ? TToPY(Y1) : Y1;
    // Filling one pixel uses no pen, so a stale pen can stay pending.
    m_targetDC->fillRect(QRect(x, y, 1, 1), qColor(m_foreColor));
}

void cDraw::FlowStart(int X1, int Y1, int X2, int Y2)
{
    Q_UNUSED(Y1);
    if (!bDrawScreenTipsAndShortcuts)
        return;
    // On script and parameter targets the colour and width setters also write a line when the
    // value changes, so both the switch and the restoring show up there.
    const ColorValue keptFore = m_foreColor;
    const int keptStyle = m_drawStyle;
    const int keptWidth = m_drawWidth;
    setForeColor(Colors::rgb(220, 220, 220));
    setDrawStyle(0);
    setDrawWidth(1);

    int left, top, bottom;
    if (UseTwips) {
        // For pixel edges 100 and 200 the centre is 150, so the handle starts at 147 and covers
        // six pixels, up to 152.
        left = roundHalfEven(TToPX(X1) + (TToPX(X2) - TToPX(X1)) / 2.0) - 3;
        top = TToPY(Y2) - 7;
        bottom = TToPY(Y2) - 1;
    } else {
        left = roundHalfEven(X1 + (X2 - X1) / 2.0) - 3;
        top = Y2 - 7;
        bottom = Y2 - 1;
    }
    // Calling Rectangle here would come back to FlowStart through basicShape without end, as the
    // flag is still on.
    deviceShape(Shape::Rect, left, top, left + 6, bottom);

    setForeColor(keptFore);
    setDrawStyle(keptStyle);
    setDrawWidth(keptWidth);
}

void cDraw::DrawLinkMarker(int X1, int Y1, int X2, int Y2)
{
    Q_UNUSED(X2);
    Q_UNUSED(Y2);
    const ColorValue keptFore = m_foreColor;
    const ColorValue keptFill = m_fillColor;
    const int keptStyle = m_drawStyle;
    const int keptWidth = m_drawWidth;
    setForeColor(Colors::rgb(89, 160, 232));
    setFillColor(Colors::rgb(255, 255, 255));
    setDrawStyle(0);
    setDrawWidth(1);

    const bool keptTips = bDrawScreenTipsAndShortcuts;
    bDrawScreenTipsAndShortcuts = false; // the circles get no handles
    // Two touching circles, each 75 units across, just above the top edge: for X1 = 1000 they span
    // 1030 to 1105 and 1105 to 1180.
    Ellipse(X1 + 30, Y1 - 105, X1 + 105, Y1 - 30, false);
    Ellipse(X1 + 105, Y1 - 105, X1 + 180, Y1 - 30, false);
    bDrawScreenTipsAndShortcuts = keptTips;

    setForeColor(keptFore);
    setFillColor(keptFill);
    setDrawStyle(keptStyle);
    setDrawWidth(keptWidth);
}
