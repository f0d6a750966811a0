#pragma once

#include "base/Colors.h"

#include <QString>

class QFont;
class QImage;

// Drawing on the toolbar's surface image with the rules of the classic device context: a line
// leaves out its end point, a rectangle fill leaves out its right column and bottom row.
namespace basGDI {

// The plain colour of a value (system colours resolved), or -1 when the value names no colour.
int TranslateColor(ColorValue Colour);

// Top row and left column in A (the top-right pixel too), bottom row and right column in B (the
// bottom-left pixel too); Fill -1 leaves the inside alone.
void Draw3DRect(QImage& hDC, int X, int Y, int W, int H, ColorValue A, ColorValue B, long long Fill = -1);
// Fills W - 1 by H - 1 pixels from (X, Y).
void FillSolidRect(QImage& hDC, int X, int Y, int W, int H, ColorValue Colour);
// One line centred both ways in the rectangle; Format is accepted for the callers' sake, the toolbar
// passes single line, centred.
void DrawTextInRect(QImage& hDC, const QFont& font, ColorValue colour, const QString& Text, float X, float Y,
                    float W, float H, int Format);

// A line of the pen colour from the first point up to, but not including, the second; nothing for
// a colour that does not translate.
void Line(QImage& hDC, int x1, int y1, int x2, int y2, int rgb);
// The outline of the box from (x1, y1) to (x2, y2), both corners included.
void BoxOutline(QImage& hDC, int x1, int y1, int x2, int y2, int rgb);
// The filled box from (x1, y1) to (x2, y2), both corners included.
void FillBox(QImage& hDC, int x1, int y1, int x2, int y2, int rgb);

} // namespace basGDI
