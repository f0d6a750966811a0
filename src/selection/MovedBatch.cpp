#include "MovedBatch.h"

#include "selection/SelectContext.h"
#include "selection/SelectionSet.h"
#include "selection/SelectionTypes.h"

namespace {
constexpr int InitialRoom = 51;
}

MovedBatch::MovedBatch(const SelectContext& context, SelectionSet& set)
    : m_context(context), m_set(set), m_movedObj(InitialRoom), m_movedResize(InitialRoom, false)
{
}

void MovedBatch::QueueMovedObject(const ObjectRef& obj, bool resized)
{
    ++m_count;
    // Past the first room the arrays grow to one entry beyond the last in use, as hosts have
    // always received them: longer than the count they are told to read.
    if (m_count >= InitialRoom && m_movedObj.size() <= m_count) {
        m_movedObj.resize(m_count + 1);
        m_movedResize.resize(m_count + 1);
    }
    m_movedObj[m_count - 1] = obj;
    m_movedResize[m_count - 1] = resized;
}

void MovedBatch::FlushMovedObjects()
{
    const int active = m_set.activeIndex();
    if (active >= 0 && active < m_set.list().size()) {
        const int activeIndex = m_set.list()[active].Obj.Bs.Index;
        for (int i = 0; i < m_count; ++i) {
            if (m_movedObj[i].Bs.Index == activeIndex)
                m_set.setActiveObject(m_movedObj[i]);
        }
    }
    // The batch is empty before the host sees it, so an operation the host starts from its handler
    // begins a batch of its own.
    const QList<ObjectRef> objects = m_movedObj;
    const QList<bool> resized = m_movedResize;
    const int count = m_count;
    m_count = 0;
    m_context.events().MoveResizeObject(objects, resized, count);
}
