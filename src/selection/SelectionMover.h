#pragma once

#include "selection/SelectionTypes.h"

#include <QList>

struct SelectContext;
class SelectionUndo;
class SelectionSet;
class SelectionHandles;
class MovedBatch;
class GridSnap;

// Dragging the selection: where the drag starts, how far it went, and the drop.
class SelectionMover
{
public:
    SelectionMover(const SelectContext& context, SelectionSet& set, SelectionHandles& handles,
                   MovedBatch& batch, const GridSnap& grid, SelectionUndo& undo);

    bool IsObjectInsideLegalDrawingArea(const ObjectPos& Pos) const;
    // Records the drag start and asks the host to drag a frame of the selection. Always 0.
    int SendSelectionCoordinates(float mousedown_x, float mousedown_y);
    // Whether the drag has gone far enough for the drop to centre the selection on the drop point.
    bool DragInProgress(float x, float Y);
    // 0, or -1 when the move was refused (some object would leave the legal area).
    int MoveSelectedObjects(float move_X, float move_Y);
    // The selection was cleared: a move starts from no grab offset.
    void forgetGrab() { m_grabOffsetX = m_grabOffsetY = 0; }

private:
    void snapThroughHost(QList<SelectionEntry>& moved);

    const SelectContext& m_context;
    SelectionSet& m_set;
    SelectionHandles& m_handles;
    MovedBatch& m_batch;
    const GridSnap& m_grid;
    SelectionUndo& m_undo;

    int m_dragStartX = 0;
    int m_dragStartY = 0;
    int m_grabOffsetX = 0;
    int m_grabOffsetY = 0;
    bool m_dragMoved = false;
};
