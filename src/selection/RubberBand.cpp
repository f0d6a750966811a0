#include "RubberBand.h"

#include "base/GeneralFunctions.h"
#include "selection/SelectContext.h"
#include "selection/SelectionTypes.h"
#include "selection/SelectionVisuals.h"

#include <algorithm>

using GeneralFunctions::roundHalfEven;

RubberBand::RubberBand(const SelectContext& context, SelectionVisuals& visuals)
    : m_context(context), m_visuals(visuals)
{
}

void RubberBand::AreaInit(float x, float Y)
{
    m_context.events().BeginResizeOrSelection();
    const QPointF p(x, Y);
    for (int i = 0; i < 4; ++i)
        m_visuals.setBandLine(i, QLineF(p, p));
    m_visuals.setBandShown(true);
}

void RubberBand::AreaMouseMove(float giX, float giY)
{
    // The counter is shared with the line-tool preview, which follows every second move.
    if (m_moveCounter == 0) {
        // Runs from 0 to 9 and wraps, a cycle of ten, so odd and even still alternate across the
        // wrap.
        m_moveCounter = 1;
    } else if (++m_moveCounter > 9) {
        m_moveCounter = 0;
    }
    const QPointF anchor = m_visuals.bandLine(0).p1();
    const QPointF corner(giX, giY);
    m_visuals.setBandLine(0, QLineF(anchor, QPointF(corner.x(), anchor.y())));
    m_visuals.setBandLine(1, QLineF(QPointF(corner.x(), anchor.y()), corner));
    m_visuals.setBandLine(2, QLineF(corner, QPointF(anchor.x(), corner.y())));
    m_visuals.setBandLine(3, QLineF(QPointF(anchor.x(), corner.y()), anchor));
}

void RubberBand::AreaEnd(float giX, float giY)
{
    // Hidden before the host is told, since its handler runs synchronously and may call back.
    m_visuals.setBandShown(false);
    const QPointF anchor = m_visuals.bandLine(0).p1();
    // Sorting each axis allows a drag in any direction: pressed at 500 and released at 200 gives
    // X1 = 200, X2 = 500.
    const int X1 = roundHalfEven(std::min<double>(giX, anchor.x()));
    const int X2 = roundHalfEven(std::max<double>(giX, anchor.x()));
    const int Y1 = roundHalfEven(std::min<double>(giY, anchor.y()));
    const int Y2 = roundHalfEven(std::max<double>(giY, anchor.y()));
    m_context.events().SizeOfSelectionArea(X1, Y1, X2, Y2);
}

bool RubberBand::IsObjectInsideArea(int Area_X1, int Area_Y1, int Area_X2, int Area_Y2, int Object_left,
                                    int Object_top, int Object_width, int Object_height)
{
    const int L = Object_left;
    const int T = Object_top;
    const int R = L + Object_width;
    const int B = T + Object_height;
    const auto inside = [&](int x, int y) {
        return Area_X1 < x && x < Area_X2 && Area_Y1 < y && y < Area_Y2;
    };

    // Across the area from side to side, within its height.
    if (L < Area_X1 && R > Area_X2 && Area_Y1 < T && B < Area_Y2)
        return true;
    // Across the area from top to bottom, within its width.
    if (T < Area_Y1 && B > Area_Y2 && Area_X1 < L && R < Area_X2)
        return true;
    if (inside(L, T) || inside(L, B) || inside(R, T) || inside(R, B))
        return true;
    // One of the area's corners inside the object.
    if (L < Area_X1 && Area_X1 < R && T < Area_Y1 && Area_Y1 < B)
        return true;
    return L < Area_X2 && Area_X2 < R && T < Area_Y2 && Area_Y2 < B;
}
