/*
 * Rounds coordinates down to grid lines and, for a dragged edge, holds the result at a limit that
 * snapping would otherwise carry it across.
 */
#include "GridSnap.h"

#include <algorithm>
#include <cmath>

int GridSnap::snap(int v, int grid)
{
    if (grid <= 0)
        return v;
    // floor also goes down for negative values, where integer division would go toward zero: -10
    // on a grid of 90 gives -90, not 0.
    return grid * static_cast<int>(std::floor(static_cast<double>(v) / grid));
}

namespace {

int keepSide(int v, int limit, bool beforeLimit)
{
    return beforeLimit ? std::min(v, limit) : std::max(v, limit);
}

} // namespace

int GridSnap::SnapEdgeX(int v, int limit, bool beforeLimit) const
{
    if (!UseGrid)
        return v;
    // Snapping can cross the limit: on a grid of 90, 100 with a lower limit of 95 snaps to 90 and
    // is put back to 95.
    return keepSide(CalculateGridX(v), limit, beforeLimit);
}

int GridSnap::SnapEdgeY(int v, int limit, bool beforeLimit) const
{
    if (!UseGrid)
        return v;
    return keepSide(CalculateGridY(v), limit, beforeLimit);
}
