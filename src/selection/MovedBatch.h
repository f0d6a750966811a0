#pragma once

#include "objects/ObjectTypes.h"

#include <QList>

struct SelectState;

// The objects one operation moved or resized, reported to the host in a single MoveResizeObject.
class MovedBatch
{
public:
    explicit MovedBatch(SelectState& state);

    void QueueMovedObject(const ObjectRef& obj, bool resized);
    void FlushMovedObjects();
    int count() const { return m_count; }

private:
    SelectState& m_state;
    QList<ObjectRef> m_movedObj;
    QList<bool> m_movedResize;
    int m_count = 0;
};
