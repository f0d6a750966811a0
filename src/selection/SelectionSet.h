#pragma once

#include "objects/ObjectTypes.h"
#include "selection/SelectionTypes.h"

#include <QHash>
#include <QList>

struct SelectState;
class SelectionVisuals;
class SelectionHandles;

// The selection list: which objects are selected, which one is active, and what the host hears
// about it.
class SelectionSet
{
public:
    SelectionSet(SelectState& state, SelectionVisuals& visuals, SelectionHandles& handles);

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

    SelectState& m_state;
    SelectionVisuals& m_visuals;
    SelectionHandles& m_handles;
    // Kept with the list so that neither a lookup nor a count walks it: the first entry of each
    // object slot, and how many entries are selected.
    QHash<int, int> m_entryOfSlot;
    int m_selectedCount = 0;
};
