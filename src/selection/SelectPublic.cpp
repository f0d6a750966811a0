/*
 * Tests the object's own position against the area, then adds it only if the selection does not
 * hold it, so a repeated call cannot toggle it off.
 */
#include "SelectPublic.h"

#include "selection/Select.h"

void SelectPublic::ToggleSelectionInArea(Select& selection, const ObjectRef& Obj, int X1, int Y1, int X2,
                                         int Y2)
{
    const bool inside = selection.IsObjectInsideArea(X1, Y1, X2, Y2, Obj.Pos.Left, Obj.Pos.Top, Obj.Pos.Width,
                                                     Obj.Pos.Height);
    const bool selected = selection.IsObjectSelected(Obj.Bs.ObjectType, Obj.Bs.Index) != 0;
    if (inside && !selected)
        selection.SelectObject(true, Obj);
}
