#pragma once

#include "FlowTypes.h"

#include <array>

// The shared routines of line geometry: where a line leaves an object, the wings of an arrow head,
// the point of a second head and the direction of a segment. All in page twips, y growing down.
namespace LineGeometry {

// 4 * arctangent(1), as every angle of the lines is computed with it.
double Pi();

// Entry k: the point 8000 twips from the origin, 6k degrees clockwise from straight up.
struct ArrowDirection
{
    std::int32_t x = 0;
    std::int32_t y = 0;
};
const std::array<ArrowDirection, 60>& ArrowDirectionTable();
// Builds the table; the first use builds it anyway, so calling it is only a warm-up.
void InitArrowTable();

// Where the straight line from P to the rectangle's centre leaves the rectangle: 30 twips outside
// a left or top edge, 15 outside a right or bottom one. Then the centre.
PointPair GetObjectEdgePoint(int Px, int Py, int Left, int Top, int Width, int Height);
// The two wing points of a head with its tip at (tipX, tipY) on a line from (fromX, fromY).
PointPair GetArrowHeadPoints(int fromX, int fromY, int tipX, int tipY);
// The point 135 twips from the tip towards the far point, then 0, 0.
PointPair GetPointBackOnLine(int fromX, int fromY, int tipX, int tipY);
// The direction from the first point to the second in whole degrees, clockwise from straight down
// (0) through left (90), up (180) and right (270); may be 360.
int GetLineAngle(int X1, int Y1, int X2, int Y2);

// The rounding of every geometry value: nearest, halves to even, held within 32 bits.
int nearest(double v);

} // namespace LineGeometry

namespace LineGeometry {
// The centre of an extent, rounded as every centre of the page is.
inline int center(int position, int size)
{
    return nearest(static_cast<double>(position) + size / 2.0);
}
} // namespace LineGeometry
