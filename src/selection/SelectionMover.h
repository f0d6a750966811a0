#pragma once

#include "selection/SelectionTypes.h"

#include <QList>

struct SelectState;
class SelectionSet;
class SelectionHandles;
class MovedBatch;
class GridSnap;

// Dragging the selection: where the drag starts, how far it went, and the drop.
class SelectionMover
{
public:
    SelectionMover(SelectState& state, SelectionSet& set, SelectionHandles& handles, MovedBatch& batch,
                   const GridSnap& grid);

    bool IsObjectInsideLegalDrawingArea(const ObjectPos& Pos) const;
    // Records the drag start and asks the host to drag a frame of the selection. Always 0.
    int SendSelectionCoordinates(float mousedown_x, float mousedown_y);
    // Whether the drag has gone far enough for the drop to centre the selection on the drop point.
    bool DragInProgress(float x, float Y);
    // 0, or -1 when the move was refused (some object would leave the legal area).
    int MoveSelectedObjects(float move_X, float move_Y);

private:
    void snapThroughHost(QList<SelectionEntry>& moved);

    SelectState& m_state;
    SelectionSet& m_set;
    SelectionHandles& m_handles;
    MovedBatch& m_batch;
    const GridSnap& m_grid;
};
