#pragma once

#include "selection/SelectionTypes.h"

#include <QList>

struct SelectContext;
class SelectionSet;
class SelectionHandles;
class MovedBatch;

// The one level of undo of the selection's geometry: the list as it stood before the last move,
// align, make same size, arrange or handle resize.
class SelectionUndo
{
public:
    SelectionUndo(const SelectContext& context, SelectionSet& set, MovedBatch& batch);

    // Restores and re-selects the saved objects; false when there is nothing to undo.
    bool Undo();

    // What the operations that can be undone leave here: the list before them, and whether the
    // undo is on offer. Set apart, as the operations set them at different moments.
    void keep(const QList<SelectionEntry>& before) { m_undoList = before; }
    void setAvailable(bool available) { m_undoAvailable = available; }
    bool available() const { return m_undoAvailable; }

private:
    const SelectContext& m_context;
    SelectionSet& m_set;
    MovedBatch& m_batch;
    QList<SelectionEntry> m_undoList;
    bool m_undoAvailable = false;
};
