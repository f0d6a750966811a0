#include "Objects.h"

#include "base/GeneralFunctions.h"

#include <algorithm>
#include <limits>

namespace {

// The new objects of a duplicate lie this far right and down of their originals.
constexpr int kDuplicateOffset = 75;

// A coordinate moved by an offset, held within 32 bits: records may come from any document.
std::int32_t moved(std::int32_t v, long long by)
{
    return static_cast<std::int32_t>(std::clamp<long long>(v + by, std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max()));
}

bool isLiveOrMoving(const ObjectRecord& r)
{
    return r.State == SlotState::Live || r.State == SlotState::Moving;
}

} // namespace

int Objects::GetFullCopyOfData(std::vector<ObjectRecord>& out_ObjectData) const
{
    std::vector<ObjectRecord> copies;
    for (const ObjectRecord& r : m_slots)
        if (isLiveOrMoving(r))
            copies.push_back(r);
    const int count = static_cast<int>(copies.size());
    if (count > 0)
        out_ObjectData = std::move(copies);
    return count;
}

void Objects::GetFullCopyOfSelectedData(const std::vector<ObjectRef>& SelectedObj,
                                        std::vector<ObjectRecord>& out_ObjectData, int modX, int modY) const
{
    // The copies keep the stacking order, whatever order the selection was made in.
    std::vector<int> order;
    order.reserve(SelectedObj.size());
    for (const ObjectRef& o : SelectedObj)
        order.push_back(o.Bs.Index);
    std::sort(order.begin(), order.end());
    std::vector<ObjectRecord> copies;
    copies.reserve(order.size());
    for (const int index : order) {
        ObjectRecord r = Slot(index);
        r.Obj.Pos.Left = moved(r.Obj.Pos.Left, -static_cast<long long>(modX));
        r.Obj.Pos.Top = moved(r.Obj.Pos.Top, -static_cast<long long>(modY));
        copies.push_back(std::move(r));
    }
    out_ObjectData = std::move(copies);
}

int Objects::addCopy(ObjectRecord source, int dx, int dy, std::vector<ObjectRef>& out_NewObj, std::size_t i)
{
    const unsigned resets = m_resetCount;
    const int index = allocateSlot(source.Obj.Bs.ObjectType);
    if (resets != m_resetCount)
        return -1;
    ObjectRecord& r = m_slots[index];
    r = std::move(source);
    r.Obj.Bs.Index = index;
    r.Obj.Bs.ID = index;
    r.State = SlotState::Live;
    r.CreationKey = --m_creationCounter;
    r.Obj.Pos.Left = moved(r.Obj.Pos.Left, dx);
    r.Obj.Pos.Top = moved(r.Obj.Pos.Top, dy);
    out_NewObj[i] = r.Obj;

    // A handler may call back into the store, and may even empty it: each event looks at the
    // slot afresh and the rest are dropped once the store has been emptied.
    host().SetObjectID(m_slots[index].Obj);
    if (resets != m_resetCount)
        return -1;
    bool resize = true, alreadyLoaded = false;
    host().MoveResizeObject(m_slots[index].Obj, resize, alreadyLoaded);
    if (resets != m_resetCount)
        return -1;
    raiseChangeObject(m_slots[index]);
    if (resets != m_resetCount)
        return -1;
    bool show = true;
    host().ShowObject(m_slots[index].Obj, show);
    if (resets != m_resetCount)
        return -1;
    return index;
}

void Objects::PasteData(const std::vector<ObjectRecord>& CopyOfObjects, std::vector<ObjectRef>& out_NewObj,
                        int modX, int modY)
{
    modified = true;
    // Handlers may change the caller's array, so the store works on its own copy.
    PasteData(std::vector<ObjectRecord>(CopyOfObjects), out_NewObj, modX, modY);
}

void Objects::PasteData(std::vector<ObjectRecord>&& CopyOfObjects, std::vector<ObjectRef>& out_NewObj,
                        int modX, int modY)
{
    modified = true;
    std::vector<ObjectRecord> records = std::move(CopyOfObjects);
    out_NewObj.resize(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        if (addCopy(std::move(records[i]), modX, modY, out_NewObj, i) < 0)
            return;
}

int Objects::Duplicate(const std::vector<ObjectRef>& SelectedObj, std::vector<ObjectRef>& out_NewObj,
                       bool bGenerateGuids)
{
    modified = true;
    const std::vector<ObjectRef> selected = SelectedObj;
    out_NewObj.resize(selected.size());
    for (std::size_t i = 0; i < selected.size(); ++i) {
        ObjectRecord source = Slot(selected[i].Bs.Index);
        // A duplicate never carries the identity of what it copies.
        source.GUID = bGenerateGuids ? GeneralFunctions::CreateGuidString() : QString();
        if (addCopy(std::move(source), kDuplicateOffset, kDuplicateOffset, out_NewObj, i) < 0)
            break;
    }
    return 0;
}
