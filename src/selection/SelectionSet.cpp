/*
 * Keeps the list of selected objects, which of them is active, and the handles and marks that show
 * it. A click goes through selectObject, which starts a new selection, adds an entry, toggles one
 * or changes the active object; SelectObjectEnd then stores the count and bounds for a drag and
 * updates the menus. Toggled-off entries stay in the list as deselected, so the selected count is
 * kept apart from the list's length. That count and m_entryOfSlot, which leads from an object's
 * index to its first entry, must change with the list, so states and entries are changed through
 * setEntryState, setEntry, appendEntry and restartList.
 */
#include "SelectionSet.h"

#include "selection/SelectContext.h"
#include "selection/SelectErrorBox.h"
#include "selection/SelectionHandles.h"
#include "selection/SelectionTypes.h"
#include "selection/SelectionVisuals.h"

#include <algorithm>

namespace {

bool reportsSelection(const ObjectRef& obj)
{
    return (obj.Bs.Attributes & ObjectAttributeFlags::ReportSelectionChanges) != 0;
}

} // namespace

SelectionSet::SelectionSet(const SelectContext& context, SelectionVisuals& visuals, SelectionHandles& handles)
    : m_context(context), m_visuals(visuals), m_handles(handles)
{
    const auto& list = m_list;
    // Runs backwards because insert replaces an existing value, so the lowest entry wins: slots 7,
    // 3, 7 leave 7 pointing to entry 0.
    for (int i = list.size() - 1; i >= 0; --i)
        m_entryOfSlot.insert(list[i].Obj.Bs.Index, i);
    m_selectedCount = int(std::count_if(
        list.cbegin(), list.cend(), [](const SelectionEntry& e) { return e.State == EntryState::Selected; }));
}

// The count moves by the difference between new and old: selected to deselected adds 0 - 1, and
// setting the same state again adds nothing. The entry must exist.
void SelectionSet::setEntryState(int entry, int state)
{
    std::int32_t& current = m_list[entry].State;
    m_selectedCount += (state == EntryState::Selected) - (current == EntryState::Selected);
    current = state;
}

void SelectionSet::setEntry(int entry, const SelectionEntry& value)
{
    // Must precede the assignment of the whole entry, which would overwrite the old state the
    // count is compared with.
    setEntryState(entry, value.State);
    SelectionEntry& e = m_list[entry];
    const int oldSlot = e.Obj.Bs.Index;
    e = value;
    if (oldSlot == value.Obj.Bs.Index)
        return;
    // If this entry stood for its old slot, the next later entry with that slot takes over. With
    // slots 5, 5, giving entry 0 slot 9 leaves 5 pointing to entry 1 and 9 to entry 0.
    if (m_entryOfSlot.value(oldSlot, -1) == entry) {
        m_entryOfSlot.remove(oldSlot);
        const auto& list = m_list;
        for (int i = entry + 1; i < list.size(); ++i) {
            if (list[i].Obj.Bs.Index == oldSlot) {
                m_entryOfSlot.insert(oldSlot, i);
                break;
            }
        }
    }
    const auto found = m_entryOfSlot.constFind(value.Obj.Bs.Index);
    if (found == m_entryOfSlot.cend() || *found > entry)
        m_entryOfSlot.insert(value.Obj.Bs.Index, entry);
}

void SelectionSet::appendEntry(const SelectionEntry& value)
{
    const int entry = m_list.size();
    m_list.append(value);
    m_selectedCount += value.State == EntryState::Selected;
    if (!m_entryOfSlot.contains(value.Obj.Bs.Index)) // an earlier entry of the slot comes first
        m_entryOfSlot.insert(value.Obj.Bs.Index, entry);
}

// The list is never left empty: one deselected blank entry remains, which SelectFirstObject
// overwrites as entry 0. It is not counted in m_entryCount.
void SelectionSet::restartList()
{
    m_list = {SelectionEntry{}};
    m_list[0].State = EntryState::Deselected;
    m_entryOfSlot = {{m_list[0].Obj.Bs.Index, 0}};
    m_selectedCount = 0;
}

int SelectionSet::SelectObject(bool key_down, const ObjectRef& Obj)
{
    SelectErrorBox::guard([&] { selectObject(key_down, Obj); });
    return 0;
}

// Without the key, a click selects the object alone, or makes it active if it is already one of
// several selected. With the key, it adds the object or toggles its entry. Where the active object
// changes within a selection, the old one's marks are placed before the handles move, because
// their position is read from the handles' last object.
void SelectionSet::selectObject(bool key_down, const ObjectRef& Obj)
{
    const int a = FindSelectionEntry(Obj);
    if (a < 0) {
        if (m_entryCount == 0) {
            SelectFirstObject(Obj);
            m_entryCount = 1;
            m_handles.ShowActiveHandles(Obj.Bs.Attributes);
        } else if (!key_down) {
            newStart(Obj);
        } else {
            // Added to the selection: the active object so far keeps only its corner marks.
            if (isSelected(m_activeIndex))
                markPreviousActive(true);
            AddSelectionEntry(Obj);
            m_activeObjCopy = Obj;
            // The new entry's number is the count before it is raised: with three entries in use
            // it becomes entry 3 and the count 4.
            m_activeIndex = m_entryCount;
            m_handles.PlaceFixedHandles(Obj);
            m_handles.ShowActiveHandles(Obj.Bs.Attributes);
            ++m_entryCount;
            if (reportsSelection(Obj))
                reportSelectionChange(Obj, true);
        }
        return;
    }

    const bool selected = isSelected(a);
    const bool active = a == m_activeIndex;
    if (!key_down) {
        if (selected && active)
            return;
        if (!selected || m_selectedCount == 1) {
            newStart(Obj);
            return;
        }
        // The object changes from corner marks to handles, and the former active object the other
        // way round. The handles are hidden in between so that ShowActiveHandles decides afresh by
        // the new object's attributes.
        m_handles.HidePassiveHandles(a);
        markPreviousActive(isSelected(m_activeIndex));
        m_handles.HideActiveHandles();
        makeActive(a, Obj);
        if (reportsSelection(Obj))
            reportSelectionChange(Obj, true);
        return;
    }

    if (selected && active) {
        // The active object toggled off.
        const int n = m_selectedCount;
        // With two selected, the other one becomes a new single selection. With any other number,
        // the whole selection is dropped, even if three or more were selected.
        if (n == 2) {
            // newStart replaces m_list, so the object passed to it has to come from a copy.
            const auto list = m_list;
            for (int i = 0; i < list.size(); ++i) {
                if (i != a && list[i].State == EntryState::Selected) {
                    newStart(list[i].Obj);
                    break;
                }
            }
        } else {
            m_handles.HideActiveHandles();
            ResetSelection();
        }
        return;
    }

    if (selected) {
        // Another selected object toggled off; its entry stays in the list.
        setEntryState(a, EntryState::Deselected);
        // The count has already dropped. If one is left it starts over as a single selection, and
        // the reset inside newStart also reports the object just toggled off.
        if (m_selectedCount == 1) {
            const ObjectRef remaining = m_list[m_activeIndex].Obj;
            newStart(remaining);
        } else {
            m_handles.HidePassiveHandles(a);
            if (reportsSelection(Obj))
                reportSelectionChange(m_list[a].Obj, false);
        }
        return;
    }

    // A toggled-off entry selected again.
    const int c = m_selectedCount;
    if (c == 0) {
        newStart(Obj);
        return;
    }
    if (c > 1 && !active)
        markPreviousActive(true);
    makeActive(a, Obj);
}

// Used for an entry already in the list. The handles are fixed ones, and the entry keeps its
// stored object while m_activeObjCopy takes the one passed in.
void SelectionSet::makeActive(int entry, const ObjectRef& Obj)
{
    m_handles.PlaceFixedHandles(Obj);
    m_handles.ShowActiveHandles(Obj.Bs.Attributes);
    m_activeObjCopy = Obj;
    m_activeIndex = entry;
    setEntryState(entry, EntryState::Selected);
}

// Call this before placing the handles on another object: handleObj() must still be the previous
// active one, or its marks would land on the new object.
void SelectionSet::markPreviousActive(bool show)
{
    const int active = m_activeIndex;
    if (active < 0 || active >= m_list.size())
        return;
    m_handles.PlacePassiveHandles(active, m_handles.handleObj().Pos);
    if (show)
        m_handles.ShowPassiveHandles(active, m_list[active].Obj.Bs.Attributes);
}

// Obj must not refer into m_list, since the reset replaces the list before Obj is used.
void SelectionSet::newStart(const ObjectRef& Obj)
{
    ResetSelection();
    SelectFirstObject(Obj);
    ++m_entryCount;
}

void SelectionSet::SelectFirstObject(const ObjectRef& Obj)
{
    // Set before placing, because PlaceFixedHandles switches to the fixed look when the object
    // cannot be resized.
    m_handles.UseResizeHandleLook();
    setEntry(0, SelectionEntry{Obj, EntryState::Selected});
    m_handles.HideActiveHandles();
    if ((Obj.Bs.Attributes & ObjectAttributeFlags::Resizable) && m_context.EnableResize)
        m_handles.ShowResizeHandles(Obj);
    else
        m_handles.PlaceFixedHandles(Obj);
    m_handles.ShowActiveHandles(Obj.Bs.Attributes);
    m_activeObjCopy = Obj;
    m_activeIndex = 0;
    if (reportsSelection(Obj))
        reportSelectionChange(Obj, true);
}

void SelectionSet::AddSelectionEntry(const ObjectRef& Obj)
{
    const int index = m_entryCount;
    // Entries past the count in use are dropped first, as a resize to the count would.
    while (m_list.size() > index) {
        const int last = m_list.size() - 1;
        // Clearing the state through setEntryState adjusts the selected count before the entry is
        // gone.
        setEntryState(last, 0);
        const int slot = m_list[last].Obj.Bs.Index;
        // No later entry can take the slot over, as this is the last one.
        if (m_entryOfSlot.value(slot, -1) == last)
            m_entryOfSlot.remove(slot);
        m_list.removeLast();
    }
    while (m_list.size() < index)
        appendEntry(SelectionEntry{});
    appendEntry(SelectionEntry{Obj, EntryState::Selected});
    // Marks are addressed by entry number, so entry 3 needs four sets.
    while (m_visuals.markSetCount() <= index)
        m_visuals.addMarkSet();
}

// Reports every former entry that asks for it, whatever its state, while the list is still in
// place, and only then empties it. Mark set 0 is kept and hidden for the next selection. The
// active handles are left alone; callers hide them where needed.
void SelectionSet::ResetSelection()
{
    const auto former = m_list;
    for (const SelectionEntry& e : former) {
        if (reportsSelection(e.Obj))
            reportSelectionChange(e.Obj, false);
    }
    restartList();
    m_visuals.removeMarkSetsFrom(1);
    m_entryCount = 0;
    m_handles.HidePassiveHandles(0);
}

void SelectionSet::ClearSelectedObjects()
{
    ResetSelection();
    m_handles.HideActiveHandles();
    if (cleared)
        cleared();
    m_context.events().EnableMenus(SelectionState::None, UndoKind::Nothing, QString(), 0);
}

// The stored count and bounds are a snapshot, which SelectionMover uses when a drag starts; later
// changes to the objects do not reach them.
void SelectionSet::SelectObjectEnd()
{
    m_selectedAtEnd = GetNumberOfSelectedObjects();
    m_boundsAtEnd = GetSelectionCoordinates();
    int state = SelectionState::None;
    if (m_selectedAtEnd == 1)
        state = SelectionState::One;
    else if (m_selectedAtEnd > 1)
        state = SelectionHasAttribute16() ? SelectionState::SeveralWithLink : SelectionState::Several;
    m_context.events().EnableMenus(state, UndoKind::Nothing, QString(), m_selectedAtEnd);
}

int SelectionSet::GetNumberOfSelectedObjects() const
{
    return m_selectedCount;
}

// Gives 2 for the active object, 1 for another selected one and 0 otherwise, also when the slot is
// listed with a different type.
int SelectionSet::IsObjectSelected(int Object_type, int Object_index) const
{
    // A slot has one entry at most: an object is only added when it has none.
    const int i = m_entryOfSlot.value(Object_index, -1);
    if (i < 0)
        return 0;
    const SelectionEntry& e = m_list[i];
    if (e.State != EntryState::Selected || e.Obj.Bs.ObjectType != Object_type)
        return 0;
    return i == m_activeIndex ? 2 : 1;
}

// With nothing selected it returns 0 and leaves both outputs untouched. out_ActiveObj may be null.
int SelectionSet::GetSelectedObjects(QList<ObjectRef>& out_Obj, ObjectRef* out_ActiveObj) const
{
    const int n = GetNumberOfSelectedObjects();
    if (n == 0)
        return 0;
    QList<ObjectRef> objects;
    objects.reserve(n);
    for (const SelectionEntry& e : m_list) {
        if (e.State == EntryState::Selected)
            objects.append(e.Obj);
    }
    out_Obj = objects;
    if (out_ActiveObj)
        *out_ActiveObj = m_activeObjCopy;
    return n;
}

ObjectRef SelectionSet::GetActiveObject() const
{
    return m_activeObjCopy;
}

void SelectionSet::ObjectChanged(const ObjectRef& Obj)
{
    const int a = FindSelectionEntry(Obj);
    if (a < 0)
        return;
    // Written directly, which keeps the state and the count. The index stays right too, as the
    // entry was found by the same slot.
    m_list[a].Obj = Obj;
    if (a == m_activeIndex)
        m_activeObjCopy = Obj;
}

SelectionRect SelectionSet::GetSelectionCoordinates() const
{
    ObjectBounds bounds;
    for (const SelectionEntry& e : m_list)
        if (e.State == EntryState::Selected)
            bounds.add(e.Obj.Pos);
    return bounds.rect;
}

// Compares the index alone, not the object type; -1 means not listed.
int SelectionSet::FindSelectionEntry(const ObjectRef& Obj) const
{
    return m_entryOfSlot.value(Obj.Bs.Index, -1);
}

bool SelectionSet::SelectionHasAttribute16() const
{
    return std::any_of(m_list.cbegin(), m_list.cend(), [](const SelectionEntry& e) {
        return e.State == EntryState::Selected && (e.Obj.Bs.Attributes & ObjectAttributeFlags::Link);
    });
}

void SelectionSet::reportSelectionChange(const ObjectRef& Obj, bool selected)
{
    const ObjectRef copy = Obj; // the host may change the list under a reference into it
    m_context.events().ObjectSelectionChanged(copy, selected);
}

// Counterpart of HideHandles; moving code calls the two around its changes. The active entry gets
// handles and the other selected ones get marks, so no object shows both.
void SelectionSet::ShowHandles()
{
    const int active = m_activeIndex;
    if (isSelected(active))
        m_handles.ShowActiveHandles(m_list[active].Obj.Bs.Attributes);
    const auto list = m_list;
    for (int i = 0; i < list.size(); ++i) {
        if (i != active && list[i].State == EntryState::Selected)
            m_handles.ShowPassiveHandles(i, list[i].Obj.Bs.Attributes);
    }
}

void SelectionSet::HideHandles()
{
    const int active = m_activeIndex;
    if (isSelected(active))
        m_handles.HideActiveHandles();
    const auto list = m_list;
    for (int i = 0; i < list.size(); ++i) {
        if (i != active && list[i].State == EntryState::Selected)
            m_handles.HidePassiveHandles(i);
    }
}
