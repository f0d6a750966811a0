/*
 * Lets the user drag out the rectangle of a new object with the sizing frame. InitNewObjectSize
 * stores the start point and shows the frame, SizeNewObject stretches the frame from that point to
 * the mouse, one axis at a time, and SizeNewObjectEnd hides it and reports its rectangle to the
 * host. The start point anchors the later moves, so it has to be set first.
 */
#include "NewObjectSizing.h"

#include "base/GeneralFunctions.h"
#include "selection/GridSnap.h"
#include "selection/SelectContext.h"
#include "selection/SelectErrorBox.h"
#include "selection/SelectionTypes.h"
#include "selection/SizingFrame.h"

#include <algorithm>

using GeneralFunctions::roundHalfEven;
using namespace SelectMetrics;

NewObjectSizing::NewObjectSizing(const SelectContext& context, SizingFrame& frame, const GridSnap& grid)
    : m_context(context), m_frame(frame), m_grid(grid)
{
}

int NewObjectSizing::InitNewObjectSize(float& x, float& y)
{
    if (m_grid.UseGrid) {
        y = float(m_grid.CalculateGridY(roundHalfEven(y)));
        x = float(m_grid.CalculateGridX(roundHalfEven(x)));
    }
    // The start point is not clamped to the legal area.
    m_newStartX = roundHalfEven(x);
    m_newStartY = roundHalfEven(y);
    m_frame.placeAtPoint(m_newStartX, m_newStartY);
    m_frame.show();
    return 0;
}

void NewObjectSizing::SizeNewObject(int /*Index*/, int /*Button*/, int /*Shift*/, float& x, float& y)
{
    SelectErrorBox::guard([&] { sizeTo(x, y); });
}

void NewObjectSizing::sizeTo(float& x, float& y)
{
    // The stored point is the mouse position before snapping and clamping, rounded to whole
    // numbers, so a position with a fraction never matches and is handled again.
    if (x == float(m_lastSizeX) && y == float(m_lastSizeY))
        return;
    m_lastSizeX = roundHalfEven(x);
    m_lastSizeY = roundHalfEven(y);

    sizeAxis(y, m_newStartY, m_context.lPlaneHeight, &GridSnap::CalculateGridY, &SizingFrame::SetFrameTop,
             &SizingFrame::SetFrameBottom);
    sizeAxis(x, m_newStartX, m_context.lPlaneWidth, &GridSnap::CalculateGridX, &SizingFrame::SetFrameLeft,
             &SizingFrame::SetFrameRight);
}

// The member pointers let one body serve both axes. On a grid of 90 with the start at 900, a mouse
// at 1234 snaps to 1170 and gives the edges 900 and 1170; a mouse at 400 gives 360 and 900, if the
// legal area does not cut in.
void NewObjectSizing::sizeAxis(float& v, int start, int planeExtent, int (GridSnap::*snap)(int) const,
                               void (SizingFrame::*setNear)(int), void (SizingFrame::*setFar)(int))
{
    if (m_grid.UseGrid)
        v = float((m_grid.*snap)(roundHalfEven(v)));
    if (v > start) {
        // Past the start point: the far edge follows the mouse, the near one stays at the start.
        v = std::min(v, float(planeExtent - LegalMargin));
        (m_frame.*setFar)(roundHalfEven(v));
        (m_frame.*setNear)(start);
    } else {
        // A mouse exactly on the start point also comes here and, inside the legal area, puts both
        // edges on it.
        v = std::max(v, float(LegalMinimum));
        (m_frame.*setNear)(roundHalfEven(v));
        (m_frame.*setFar)(start);
    }
}

void NewObjectSizing::SizeNewObjectEnd()
{
    m_frame.hide();
    ObjectPos pos = m_frame.newObjectRect();
    m_context.events().SizeOfNewObject(pos);
}
