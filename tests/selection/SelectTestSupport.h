#pragma once

#include "RecordingSelectHost.h"
#include "base/ZlError.h"
#include "selection/Select.h"
#include "support/TestDoubles.h"

#include <gtest/gtest.h>

#include <ostream>

inline std::ostream& operator<<(std::ostream& os, const ObjectPos& p)
{
    return os << "(" << p.Left << "," << p.Top << "," << p.Width << "," << p.Height << ")";
}

inline std::ostream& operator<<(std::ostream& os, const SelectionRect& r)
{
    return os << "(" << r.X1 << "," << r.Y1 << "," << r.X2 << "," << r.Y2 << ")";
}

inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << "[" << l.join(QLatin1String(" | ")).toStdString() << "]";
}

constexpr int kPlaneWidth = 30000;
constexpr int kPlaneHeight = 18000;

// An object of the page; its ID is its slot plus 100 so the two are never confused.
inline ObjectRef makeObject(int index, int left, int top, int width = 1425, int height = 630,
                            int attributes = ObjectAttributeFlags::Shape, int type = ObjectKind::Rectangle)
{
    ObjectRef o;
    o.Bs.ID = index + 100;
    o.Bs.ObjectType = type;
    o.Bs.Index = index;
    o.Bs.Attributes = attributes;
    o.Pos = {left, top, width, height};
    return o;
}

// A control on a fresh page, with its events recorded and its start-up reports taken.
class SelectFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        select.setEvents(&host);
        select.InitProperties();
        select.Init(kPlaneWidth, kPlaneHeight);
        host.take();
    }

    // A new selection of the objects in order, the first plainly and the others added.
    void selectAll(const QList<ObjectRef>& objects)
    {
        select.ClearSelectedObjects();
        bool add = false;
        for (const ObjectRef& o : objects) {
            select.SelectObject(add, o);
            add = true;
        }
        select.SelectObjectEnd();
        host.take();
    }

    // (slot, state) of every entry in use, in list order.
    QList<QPair<int, int>> entries() const
    {
        QList<QPair<int, int>> out;
        const auto& list = select.selectionList();
        for (int i = 0; i < select.entryCount() && i < list.size(); ++i)
            out.append({list[i].Obj.Bs.Index, list[i].State});
        return out;
    }

    ObjectPos entryPos(int i) const { return select.selectionList()[i].Obj.Pos; }

    RecordingSelectHost host;
    Select select;
};
