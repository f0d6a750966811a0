#pragma once

#include "objects/ObjectTypes.h"
#include "selection/SelectionTypes.h"

#include <QHash>
#include <QList>
#include <functional>

struct SelectContext;
class SelectionVisuals;
class SelectionHandles;

// The selection list: which objects are selected, which one is active, and what the host hears
// about it. The list always holds at least one entry: when nothing is selected, a placeholder at
// index 0. The other parts read the list here and change no more than an entry's position.
class SelectionSet
{
public:
    SelectionSet(const SelectContext& context, SelectionVisuals& visuals, SelectionHandles& handles);

    // key_down adds or toggles (a Shift click); otherwise the object becomes the selection or the
    // active object of it. Failures are shown, not thrown. Always 0.
    int SelectObject(bool key_down, const ObjectRef& Obj);
    void ClearSelectedObjects();
    void SelectObjectEnd();

    int GetNumberOfSelectedObjects() const;
    // 0 not selected, 1 selected, 2 selected and active.
    int IsObjectSelected(int Object_type, int Object_index) const;
    int GetSelectedObjects(QList<ObjectRef>& out_Obj, ObjectRef* out_ActiveObj = nullptr) const;
    ObjectRef GetActiveObject() const;
    void ObjectChanged(const ObjectRef& Obj);
    // Bounds of the selected entries; all zero with none.
    SelectionRect GetSelectionCoordinates() const;

    int FindSelectionEntry(const ObjectRef& Obj) const;
    void ResetSelection();

    // The handles of the active entry and the marks of the other selected ones.
    void ShowHandles();
    void HideHandles();

    const QList<SelectionEntry>& list() const { return m_list; }
    int entryCount() const { return m_entryCount; }
    int activeIndex() const { return m_activeIndex; }
    bool isSelected(int entry) const
    {
        return entry >= 0 && entry < m_list.size() && m_list[entry].State == EntryState::Selected;
    }
    void setEntryPos(int entry, const ObjectPos& pos) { m_list[entry].Obj.Pos = pos; }
    void setActiveObject(const ObjectRef& obj) { m_activeObjCopy = obj; }
    // What SelectObjectEnd found: the number selected and their bounds.
    int selectedAtEnd() const { return m_selectedAtEnd; }
    SelectionRect boundsAtEnd() const { return m_boundsAtEnd; }

    // Told when ClearSelectedObjects has emptied the selection, before the host hears of it.
    std::function<void()> cleared;

private:
    void selectObject(bool key_down, const ObjectRef& Obj);
    void SelectFirstObject(const ObjectRef& Obj);
    void AddSelectionEntry(const ObjectRef& Obj);
    void newStart(const ObjectRef& Obj);
    void makeActive(int entry, const ObjectRef& Obj);
    void markPreviousActive(bool show);
    bool SelectionHasAttribute16() const;
    void reportSelectionChange(const ObjectRef& Obj, bool selected);
    void setEntryState(int entry, int state);
    void setEntry(int entry, const SelectionEntry& value);
    void appendEntry(const SelectionEntry& value);
    void restartList();

    const SelectContext& m_context;
    SelectionVisuals& m_visuals;
    SelectionHandles& m_handles;
    // Kept with the list so that neither a lookup nor a count walks it: the first entry of each
    // object slot, and how many entries are selected.
    QHash<int, int> m_entryOfSlot;
    int m_selectedCount = 0;

    QList<SelectionEntry> m_list{SelectionEntry{}};
    int m_entryCount = 0;
    int m_activeIndex = 0; // kept when the list is emptied
    ObjectRef m_activeObjCopy;
    SelectionRect m_boundsAtEnd;
    int m_selectedAtEnd = 0;
};
