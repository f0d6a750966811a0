#pragma once

struct SelectContext;
class SizingFrame;
class GridSnap;

// Sizing a new object while the user drags on the empty plane with a shape tool.
class NewObjectSizing
{
public:
    NewObjectSizing(const SelectContext& context, SizingFrame& frame, const GridSnap& grid);

    // Writes the snapped start point back when the grid is on. Always 0.
    int InitNewObjectSize(float& x, float& y);
    // Writes the snapped and clamped point back.
    void SizeNewObject(int Index, int Button, int Shift, float& x, float& y);
    void SizeNewObjectEnd();

private:
    void sizeTo(float& x, float& y);
    // One axis of the new object: v is the mouse, start the press; near is the top or left edge.
    void sizeAxis(float& v, int start, int planeExtent, int (GridSnap::*snap)(int) const,
                  void (SizingFrame::*setNear)(int), void (SizingFrame::*setFar)(int));

    const SelectContext& m_context;
    SizingFrame& m_frame;
    const GridSnap& m_grid;
    int m_newStartX = 0;
    int m_newStartY = 0;
    // The last point handled, kept across sizings: a move to it again is ignored.
    int m_lastSizeX = 0;
    int m_lastSizeY = 0;
};
