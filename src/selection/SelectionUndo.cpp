/*
 * Puts the selected objects back as the kept list has them and selects them again. The list is
 * copied and the offer withdrawn before the first outside call; moves are queued in the loop and
 * flushed once after it.
 */
#include "SelectionUndo.h"

#include "selection/MovedBatch.h"
#include "selection/SelectContext.h"
#include "selection/SelectionSet.h"
#include "selection/SelectionTypes.h"

SelectionUndo::SelectionUndo(const SelectContext& context, SelectionSet& set, MovedBatch& batch)
    : m_context(context), m_set(set), m_batch(batch)
{
}

bool SelectionUndo::Undo()
{
    if (!m_undoAvailable)
        return false;
    // Taken first and the slot emptied: a handler that calls Undo again finds nothing to undo.
    const QList<SelectionEntry> saved = m_undoList;
    m_undoAvailable = false;

    m_context.events().EnableMenus(SelectionState::UndoCaptionOnly, UndoKind::Nothing,
                                   QStringLiteral("Can't Undo"), 0);
    m_set.HideHandles();
    m_set.ClearSelectedObjects();
    for (const SelectionEntry& e : saved) {
        // Entries already deselected when the list was kept (state 3) are neither moved nor
        // selected.
        if (e.State != EntryState::Selected)
            continue;
        m_batch.QueueMovedObject(e.Obj, true);
        m_set.SelectObject(true, e.Obj);
    }
    m_batch.FlushMovedObjects();
    m_set.SelectObjectEnd();
    m_set.ShowHandles();
    return true;
}
