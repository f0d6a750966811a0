#pragma once

struct SelectContext;
class SelectionSet;
class SelectionUndo;
class SelectionHandles;
class SizingFrame;
class GridSnap;
class MovedBatch;

// Resizing the single selected object by dragging one of its handles. The handle events come in
// the handle's own twips (0,0 is its top-left corner); buttons and shift bits as MouseCode.
class HandleSizing
{
public:
    HandleSizing(const SelectContext& context, SelectionSet& set, SelectionHandles& handles,
                 SizingFrame& frame, const GridSnap& grid, MovedBatch& batch, SelectionUndo& undo);

    void handleMouseDown(int k, int button, int shift, float x, float y);
    void handleMouseMove(int k, int button, int shift, float x, float y);
    void handleMouseUp(int k, int button, int shift, float x, float y);

    bool isDragging() const { return m_pressed; }

private:
    void moveFrame(float x, float y);
    enum class Axis { X, Y };
    // Where a dragged edge goes for the mouse at v: the top or left edge (nearSide) or the bottom
    // or right one, kept beyond the minimum size, on the grid and inside the legal area.
    int dragEdge(Axis axis, bool nearSide, float v);
    void takeGrab(int& grab, float v) const;
    bool minimumSizeApplies() const;

    const SelectContext& m_context;
    SelectionSet& m_set;
    SelectionHandles& m_handles;
    SizingFrame& m_frame;
    const GridSnap& m_grid;
    MovedBatch& m_batch;
    SelectionUndo& m_undo;

    int m_dragHandle = 0;
    bool m_firstSizeMove = false;
    bool m_pressed = false;
    int m_fixedEdgeX = 0;
    int m_fixedEdgeY = 0;
    int m_handleGrabX = -9999;
    int m_handleGrabY = -9999;
};
