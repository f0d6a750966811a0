#pragma once

#include "MainWinTestSupport.h"

#include <QPoint>
#include <gtest/gtest.h>

// A plane pixel of a point in twips, at 15 twips a pixel.
inline QPoint pixel(int xTwips, int yTwips)
{
    return QPoint(xTwips / 15, yTwips / 15);
}

// A started window with two rectangles side by side, a and b, rendered.
class TwoObjectsWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        w = startedWindow();
        a = add(ObjectKind::Rectangle, {1500, 1500, 1425, 630});
        b = add(ObjectKind::Rectangle, {6000, 1500, 1425, 630});
        w->RenderPage();
    }
    int add(int type, const ObjectPos& pos)
    {
        return w->ObjectStorage().CreateObject(type, type == ObjectKind::Link ? 25 : 1, pos, false);
    }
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
