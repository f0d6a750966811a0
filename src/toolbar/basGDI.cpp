/*
 * Draws lines, boxes and text straight onto a QImage. Callers' colour values pass through
 * TranslateColor, which yields a plain number with red in the low byte, or -1; Line, BoxOutline
 * and FillBox take that number and draw nothing when it is negative. Draw3DRect and FillSolidRect
 * build on them, while DrawTextInRect goes through QPainter and resolves its colour itself.
 */
#include "basGDI.h"

#include "base/GeneralFunctions.h"
#include "platform/SystemColors.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <algorithm>

namespace {

// Index of the last system colour the window system knows.
constexpr int kLastSystemColor = 30;

void setPixelSafe(QImage& img, int x, int y, QRgb c)
{
    if (x >= 0 && y >= 0 && x < img.width() && y < img.height())
        img.setPixel(x, y, c);
}

// Swaps the byte order: the input has red lowest, so 0x0000FF becomes opaque red, while QRgb keeps
// blue there.
QRgb toRgb(int colour)
{
    return qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

} // namespace

int basGDI::TranslateColor(ColorValue Colour)
{
    if (Colors::isSystem(Colour)) {
        const int index = static_cast<int>(Colour & 0x7FFFFFFFu);
        if (index > kLastSystemColor)
            return -1;
        return static_cast<int>(Colors::fromQColor(SystemColors::onLightGround(Colour)));
    }
    // Top bytes 0 and 2 mark a usable colour and are stripped: 0x02FF0000 gives 0xFF0000, whereas
    // 0x01000005 gives -1.
    const unsigned kind = Colour >> 24;
    if (kind != 0 && kind != 2)
        return -1;
    return static_cast<int>(Colour & 0xFFFFFFu);
}

void basGDI::Line(QImage& hDC, int x1, int y1, int x2, int y2, int rgb)
{
    if (rgb < 0)
        return;
    const QRgb c = toRgb(rgb);
    // Straight lines cover the half-open range between their ends, clipped to the image.
    if (y1 == y2) {
        if (y1 < 0 || y1 >= hDC.height())
            return;
        // From 2 to 5 this sets 2, 3 and 4; from 5 to 2 it sets 3, 4 and 5. The start is kept and
        // the end dropped in both directions, and equal ends set nothing.
        const int from = x2 >= x1 ? x1 : x2 + 1, to = x2 >= x1 ? x2 - 1 : x1;
        for (int x = std::max(from, 0); x <= std::min(to, hDC.width() - 1); ++x)
            hDC.setPixel(x, y1, c);
        return;
    }
    if (x1 == x2) {
        if (x1 < 0 || x1 >= hDC.width())
            return;
        const int from = y2 >= y1 ? y1 : y2 + 1, to = y2 >= y1 ? y2 - 1 : y1;
        for (int y = std::max(from, 0); y <= std::min(to, hDC.height() - 1); ++y)
            hDC.setPixel(x1, y, c);
        return;
    }
    // Slanted lines: Bresenham without the end point.
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy, x = x1, y = y1;
    while (x != x2 || y != y2) {
        setPixelSafe(hDC, x, y, c);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void basGDI::BoxOutline(QImage& hDC, int x1, int y1, int x2, int y2, int rgb)
{
    if (rgb < 0)
        return;
    // Sorting the corners lets a + 1 on the far ends make up for the end point that Line leaves
    // out.
    const int l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
    Line(hDC, l, t, r + 1, t, rgb);
    Line(hDC, l, b, r + 1, b, rgb);
    Line(hDC, l, t, l, b + 1, rgb);
    Line(hDC, r, t, r, b + 1, rgb);
}

void basGDI::FillBox(QImage& hDC, int x1, int y1, int x2, int y2, int rgb)
{
    if (rgb < 0)
        return;
    // Clipping first keeps setPixel inside the image; a box wholly outside gives an empty
    // rectangle, whose loops do not run.
    const QRect box =
        QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)))
            .intersected(hDC.rect());
    const QRgb c = toRgb(rgb);
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            hDC.setPixel(x, y, c);
}

void basGDI::FillSolidRect(QImage& hDC, int X, int Y, int W, int H, ColorValue Colour)
{
    if (W < 2 || H < 2)
        return;
    FillBox(hDC, X, Y, X + W - 2, Y + H - 2, TranslateColor(Colour));
}

void basGDI::Draw3DRect(QImage& hDC, int X, int Y, int W, int H, ColorValue A, ColorValue B, long long Fill)
{
    if (Fill != -1)
        FillSolidRect(hDC, X, Y, W, H, static_cast<ColorValue>(Fill));
    const int a = TranslateColor(A);
    // The four lines chain round the box, each starting at the point the one before left out, so
    // no border pixel is missed or set twice: W = 4 and H = 3 give 3 + 2 + 3 + 2 = 10 pixels.
    Line(hDC, X + W - 1, Y, X, Y, a);
    Line(hDC, X, Y, X, Y + H - 1, a);
    const int b = TranslateColor(B);
    Line(hDC, X, Y + H - 1, X + W - 1, Y + H - 1, b);
    Line(hDC, X + W - 1, Y + H - 1, X + W - 1, Y, b);
}

void basGDI::DrawTextInRect(QImage& hDC, const QFont& font, ColorValue colour, const QString& Text, float X,
                            float Y, float W, float H, int Format)
{
    Q_UNUSED(Format);
    using GeneralFunctions::roundHalfEven;
    // Edges are rounded, not sizes, so neighbouring cells share an edge: X 0.5 and W 1 give 0 to
    // 2.
    const int left = roundHalfEven(X), top = roundHalfEven(Y);
    const int right = roundHalfEven(X + W), bottom = roundHalfEven(Y + H);
    if (right <= left || bottom <= top)
        return;
    QPainter p(&hDC);
    p.setFont(font);
    p.setPen(SystemColors::onLightGround(colour));
    p.drawText(QRect(left, top, right - left, bottom - top), Qt::AlignCenter | Qt::TextSingleLine, Text);
}
