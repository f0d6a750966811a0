#pragma once

// The snap grid of the page. A grid size of 0 or less means no snapping, whatever UseGrid says:
// the options accept a grid of 0 pixels.
class GridSnap
{
public:
    static constexpr int DefaultGrid = 90;

    int GridX = DefaultGrid;
    int GridY = DefaultGrid;
    bool UseGrid = false;

    // The grid line at or below v (toward minus infinity).
    int CalculateGridX(int v) const { return snap(v, GridX); }
    int CalculateGridY(int v) const { return snap(v, GridY); }

    // A dragged edge: snapped when the grid is on, then kept on its own side of the fixed edge.
    int SnapEdgeX(int v, int limit, bool beforeLimit) const;
    int SnapEdgeY(int v, int limit, bool beforeLimit) const;

    static int snap(int v, int grid);
};
