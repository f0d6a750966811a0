#include "LineGeometry.h"

#include "base/GeneralFunctions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace LineGeometry {

namespace {

std::array<ArrowDirection, 60> buildTable()
{
    std::array<ArrowDirection, 60> t{};
    const double pi = Pi();
    // Whole twips with the fraction dropped; a value that is whole but for the last bits of the
    // floating computation counts as whole.
    auto whole = [](double v) {
        const double r = std::round(v);
        return static_cast<std::int32_t>(std::abs(v - r) < 1e-6 ? r : std::trunc(v));
    };
    for (int k = 0; k < 60; ++k) {
        const double a = 6.0 * k * pi / 180.0;
        t[k].x = whole(8000.0 * std::sin(a));
        t[k].y = whole(-8000.0 * std::cos(a));
    }
    // Pages have always been drawn with these entries one short of the exact magnitude; the wings
    // they give are the same, but the table is kept as it was.
    auto oneShort = [](std::int32_t& v, int magnitude) { v = v < 0 ? -(magnitude - 1) : magnitude - 1; };
    oneShort(t[0].y, 8000);
    oneShort(t[30].y, 8000);
    oneShort(t[45].x, 8000);
    oneShort(t[5].x, 4000);
    oneShort(t[25].x, 4000);
    oneShort(t[40].y, 4000);
    oneShort(t[55].x, 4000);
    return t;
}

// The point of the table entry's wing offset from the tip.
void wingPoint(int entry, int tipX, int tipY, std::int32_t& x, std::int32_t& y)
{
    const ArrowDirection& d = ArrowDirectionTable()[entry];
    x = nearest(d.x / 40.0 + tipX);
    y = nearest(d.y / 40.0 + tipY);
}

} // namespace

double Pi()
{
    static const double pi = 4.0 * std::atan(1.0);
    return pi;
}

const std::array<ArrowDirection, 60>& ArrowDirectionTable()
{
    static const std::array<ArrowDirection, 60> table = buildTable();
    return table;
}

void InitArrowTable()
{
    (void)ArrowDirectionTable();
}

int nearest(double v)
{
    // Coordinates from outside (documents, other components) may be anything; a value outside 32
    // bits or not a number must not reach the integer conversion.
    if (std::isnan(v))
        return 0;
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    return GeneralFunctions::roundHalfEven(std::clamp(v, lo, hi));
}

PointPair GetObjectEdgePoint(int Px, int Py, int Left, int Top, int Width, int Height)
{
    const double cx =
        GeneralFunctions::roundHalfEven(std::clamp(Left + Width / 2.0, -2147483648.0, 2147483647.0));
    const double cy =
        GeneralFunctions::roundHalfEven(std::clamp(Top + Height / 2.0, -2147483648.0, 2147483647.0));
    const double left = Left, top = Top, width = Width, height = Height;
    const double bottom = top + height;
    PointPair r;
    r.X2 = static_cast<std::int32_t>(cx);
    r.Y2 = static_cast<std::int32_t>(cy);

    if (Py < top || Py > bottom) {
        // The slope goes through an arctangent and back, as it always has.
        const double slope = std::tan(std::atan((cx - Px) / (cy - Py)));
        const int xTop = nearest(Px + (top - Py) * slope);
        if (left <= xTop && xTop <= left + width) {
            if (Py > bottom) {
                r.X1 = nearest(2.0 * left + width - xTop);
                r.Y1 = nearest(bottom + 15);
            } else {
                r.X1 = xTop;
                r.Y1 = nearest(top - 30);
            }
            return r;
        }
    }
    // A point inside the rectangle on its centre's vertical has no slope; it stays level.
    const double slope = cx == Px ? 0.0 : std::tan(std::atan((cy - Py) / (cx - Px)));
    const int yLeft = nearest(Py + (left - Px) * slope);
    if (Px > cx) {
        r.X1 = nearest(left + width + 15);
        r.Y1 = nearest(2.0 * top + height - yLeft);
    } else {
        r.X1 = nearest(left - 30);
        r.Y1 = yLeft;
    }
    return r;
}

PointPair GetArrowHeadPoints(int fromX, int fromY, int tipX, int tipY)
{
    const double dx = std::abs(static_cast<double>(fromX) - tipX);
    const double dy = std::abs(static_cast<double>(fromY) - tipY);
    double beta;
    if (dx == 0) {
        beta = fromY >= tipY ? 180.0 : 0.0;
    } else if (dy == 0) {
        beta = fromX >= tipX ? 90.0 : 270.0;
    } else {
        const double a = std::atan(dy / dx) * 180.0 / Pi();
        if (fromY < tipY)
            beta = fromX < tipX ? 270.0 + a : 90.0 - a;
        else
            beta = fromX < tipX ? 270.0 - a : 90.0 + a;
    }
    int k1 = nearest(beta / 6.0 - 4.0) % 60;
    if (k1 < 0)
        k1 += 60;
    const int k2 = (k1 + 8) % 60;
    PointPair r;
    wingPoint(k1, tipX, tipY, r.X1, r.Y1);
    wingPoint(k2, tipX, tipY, r.X2, r.Y2);
    return r;
}

PointPair GetPointBackOnLine(int fromX, int fromY, int tipX, int tipY)
{
    PointPair r;
    if (fromX != tipX && fromY != tipY) {
        const double theta =
            std::atan((static_cast<double>(tipX) - fromX) / (static_cast<double>(tipY) - fromY));
        const double s = 135.0 * std::sin(theta);
        const double c = 135.0 * std::cos(theta);
        if (fromY > tipY) {
            r.X1 = nearest(tipX + s);
            r.Y1 = nearest(tipY + c);
        } else {
            r.X1 = nearest(tipX - s);
            r.Y1 = nearest(tipY - c);
        }
    } else if (fromX == tipX && fromY != tipY) {
        r.X1 = tipX;
        r.Y1 = nearest(fromY > tipY ? tipY + 135.0 : tipY - 135.0);
    } else {
        r.X1 = nearest(fromX > tipX ? tipX + 135.0 : tipX - 135.0);
        r.Y1 = tipY;
    }
    return r;
}

int GetLineAngle(int X1, int Y1, int X2, int Y2)
{
    const double dx = std::abs(static_cast<double>(X1) - X2);
    const double dy = std::abs(static_cast<double>(Y1) - Y2);
    if (dx < 15)
        return Y1 >= Y2 ? 180 : 0;
    if (dy < 15)
        return X1 < X2 ? 270 : 90;
    const double a = std::atan(dy / dx) * 180.0 / Pi();
    if (Y1 < Y2)
        return nearest(X1 < X2 ? 270.0 + a : 90.0 - a);
    return nearest(X1 < X2 ? 270.0 - a : 90.0 + a);
}

} // namespace LineGeometry
