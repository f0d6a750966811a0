#pragma once

#include "objects/ObjectTypes.h"

#include <QList>

struct SelectContext;
class SelectionSet;

// The objects one operation moved or resized, reported to the host in a single MoveResizeObject.
class MovedBatch
{
public:
    MovedBatch(const SelectContext& context, SelectionSet& set);

    void QueueMovedObject(const ObjectRef& obj, bool resized);
    void FlushMovedObjects();
    int count() const { return m_count; }

private:
    const SelectContext& m_context;
    SelectionSet& m_set;
    QList<ObjectRef> m_movedObj;
    QList<bool> m_movedResize;
    int m_count = 0;
};
