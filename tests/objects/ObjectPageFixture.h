/*
 * Gives each test of the object store a fresh store of 30000 by 18000, with helpers that create
 * objects and read their slots back.
 */
#pragma once

#include "RecordingObjectsHost.h"

#include <gtest/gtest.h>
#include <vector>

// A store with a recording host and short ways to fill it.
class ObjectPage : public ::testing::Test
{
protected:
    // Declared before the store, which is given its address, so that it is destroyed after it.
    RecordingObjectsHost host;
    Objects store{&host};

    void SetUp() override { store.Init(30000, 18000); }

    int add(int kind, ObjectPos pos = {1000, 2000, 1425, 630}, const QString& text = {},
            const QString& address = {})
    {
        const int i = store.CreateObject(kind, ObjectAttributeFlags::Shape, pos, false);
        // An empty text or address leaves its call out altogether.
        if (!text.isEmpty())
            store.SetText(kind, i, text);
        if (!address.isEmpty())
            store.SetLink(kind, i, address);
        return i;
    }
    ObjectRef ref(int index) const { return store.Slot(index).Obj; }
    std::vector<ObjectRef> refs(std::initializer_list<int> indexes) const
    {
        std::vector<ObjectRef> out;
        for (const int i : indexes)
            out.push_back(ref(i));
        return out;
    }
    // The slots of the live objects, in slot order.
    std::vector<int> liveSlots() const
    {
        std::vector<int> out;
        // Slots in another state are passed over, so the indexes returned can have gaps.
        for (int i = 0; i < store.SlotCount(); ++i)
            if (store.Slot(i).State == SlotState::Live)
                out.push_back(i);
        return out;
    }
};
