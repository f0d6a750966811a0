/*
 * Creates objects directly in the window's ObjectStorage and reads them back by index.
 */
#pragma once

#include "PlaneTestSupport.h"

#include <gtest/gtest.h>

// A started window with two rectangles side by side, a and b, rendered.
class TwoObjectsWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        w = startedWindow();
        a = add(ObjectKind::Rectangle, {1500, 1500, 1425, 630});
        b = add(ObjectKind::Rectangle, {6000, 1500, 1425, 630});
        // Comes after both objects because add() does not render; a test that adds more calls
        // RenderPage itself.
        w->RenderPage();
    }
    int add(int type, const ObjectPos& pos)
    {
        return w->ObjectStorage().CreateObject(type, type == ObjectKind::Link ? 25 : 1, pos, false);
    }
    // Asks the storage on each call, so pos() after a change needs no refresh.
    ObjectRef ref(int index)
    {
        ObjectRef r;
        w->ObjectStorage().GetObjectData(index, r);
        return r;
    }
    ObjectPos pos(int index) { return ref(index).Pos; }
    std::unique_ptr<frmMainWin> w;
    int a = 0, b = 0;
};
