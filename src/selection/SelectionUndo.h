#pragma once

struct SelectState;
class SelectionSet;
class SelectionHandles;
class MovedBatch;

// The one level of undo of the selection's geometry: the list as it stood before the last move,
// align, make same size, arrange or handle resize.
class SelectionUndo
{
public:
    SelectionUndo(SelectState& state, SelectionSet& set, SelectionHandles& handles, MovedBatch& batch);

    // Restores and re-selects the saved objects; false when there is nothing to undo.
    bool Undo();

private:
    SelectState& m_state;
    SelectionSet& m_set;
    SelectionHandles& m_handles;
    MovedBatch& m_batch;
};
