#include "SelectionUndo.h"

#include "selection/MovedBatch.h"
#include "selection/SelectState.h"
#include "selection/SelectionHandles.h"
#include "selection/SelectionSet.h"

SelectionUndo::SelectionUndo(SelectState& state, SelectionSet& set, SelectionHandles& handles,
                             MovedBatch& batch)
    : m_state(state), m_set(set), m_handles(handles), m_batch(batch)
{
}

bool SelectionUndo::Undo()
{
    if (!m_state.bUndoAvailable)
        return false;
    // Taken first and the slot emptied: a handler that calls Undo again finds nothing to undo.
    const QList<SelectionEntry> saved = m_state.UndoList;
    m_state.bUndoAvailable = false;

    m_state.events().EnableMenus(SelectionState::UndoCaptionOnly, UndoKind::Nothing,
                                 QStringLiteral("Can't Undo"), 0);
    m_handles.HideHandles();
    m_set.ClearSelectedObjects();
    for (const SelectionEntry& e : saved) {
        if (e.State != EntryState::Selected)
            continue;
        m_batch.QueueMovedObject(e.Obj, true);
        m_set.SelectObject(true, e.Obj);
    }
    m_batch.FlushMovedObjects();
    m_set.SelectObjectEnd();
    m_handles.ShowHandles();
    return true;
}
