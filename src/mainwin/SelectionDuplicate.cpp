/*
 * Duplicates the selected objects and their lines, then selects the copies.
 */
#include "SelectionDuplicate.h"

#include "PageLines.h"

#include "objects/Objects.h"
#include "selection/Select.h"

void SelectionDuplicate::DuplicateSelection(bool bGenerateGuids)
{
    QList<ObjectRef> selected;
    m_select.GetSelectedObjects(selected);
    m_select.ClearSelectedObjects();
    const std::vector<ObjectRef> list(selected.begin(), selected.end());
    std::vector<ObjectRef> copies;
    m_objects.Duplicate(list, copies, bGenerateGuids);
    // Runs after the objects are duplicated, since that call fills the copies passed on here.
    m_lines.Duplicate(list, copies, bGenerateGuids);
    m_select.SelectObjects(true, copies);
    m_select.SelectObjectEnd();
}
