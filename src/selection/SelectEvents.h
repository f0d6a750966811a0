#pragma once

#include "objects/ObjectTypes.h"

#include <QList>
#include <QString>

// What the selection control tells its host. Every event is raised synchronously; the host may
// call back into the control from any handler. Arguments the host may answer are references.
class SelectEvents
{
public:
    virtual ~SelectEvents() = default;

    // A proposed top-left corner for the moved selection; the host may change x and Y.
    virtual void MovingObjectIsCoordinateOK(float& /*x*/, float& /*Y*/, const QList<ObjectRef>& /*Obj*/) {}
    // The line tool was released: join srcObj to the object under the release point.
    virtual void DrawLineGraphics(const ObjectRef& /*srcObj*/) {}
    virtual void DrawLineWindow(const ObjectRef& /*srcObj*/, const ObjectRef& /*dstObj*/) {}
    // lSelection: SelectionState; lUndoStatus: UndoKind.
    virtual void EnableMenus(int /*lSelection*/, int /*lUndoStatus*/, const QString& /*sUndoText*/,
                             int /*NumberOfSelected*/)
    {
    }
    virtual void SizeOfSelectionArea(int /*X1*/, int /*Y1*/, int /*X2*/, int /*Y2*/) {}
    // Create the new object at Pos; the host may enlarge it first.
    virtual void SizeOfNewObject(ObjectPos& /*Pos*/) {}
    virtual void SelectionCoordinates(int /*X1*/, int /*Y1*/, int /*X2*/, int /*Y2*/) {}
    virtual void BeginResizeOrSelection() {}
    // Entries 0 to lNumberOfData - 1 count; the arrays may be longer.
    virtual void MoveResizeObject(const QList<ObjectRef>& /*Obj*/, const QList<bool>& /*Resize*/,
                                  int /*lNumberOfData*/)
    {
    }
    virtual void ObjectSelectionChanged(const ObjectRef& /*Obj*/, bool /*bSelected*/) {}
};
