#include "Objects.h"

void Objects::ObjectsDeleted(const std::vector<ObjectRef>& Obj, int lNumberOfData)
{
    const std::size_t count = std::min<std::size_t>(std::max(lNumberOfData, 0), Obj.size());
    for (std::size_t k = 0; k < count; ++k) {
        ObjectRecord& r = slotAt(Obj[k].Bs.Index);
        // A free or spare slot named by a stale selection would come back from Undo as an empty
        // object: only objects are deleted.
        if (r.State == SlotState::Live || r.State == SlotState::Moving)
            r.State = SlotState::DeletedForUndo;
    }
    m_undoPending = true;
    modified = true;
}

void Objects::DeleteObjectWithoutUndoOption(int ObjectIndex)
{
    ObjectRecord& r = slotAt(ObjectIndex);
    // The spare stays the spare: emptying it must not leave the array without one.
    if (ObjectIndex == static_cast<int>(m_slots.size()) - 1)
        return;
    r = ObjectRecord{};
    r.State = SlotState::Free;
}

void Objects::UndoOff()
{
    const int last = static_cast<int>(m_slots.size()) - 1;
    for (int i = 0; i < last; ++i) {
        ObjectRecord& r = m_slots[i];
        if (r.State != SlotState::DeletedForUndo)
            continue;
        r = ObjectRecord{};
        r.State = SlotState::Free;
    }
    m_undoPending = false;
}

void Objects::Undo()
{
    if (m_undoPending) {
        // A handler may call back into the store, so the bound is read afresh each time.
        for (int i = 0; i < static_cast<int>(m_slots.size()) - 1; ++i) {
            ObjectRecord& r = m_slots[i];
            if (r.State != SlotState::DeletedForUndo)
                continue;
            r.State = SlotState::Live;
            host().UndoObject(r.Obj);
        }
    }
    host().UndoObjectEnd();
}
