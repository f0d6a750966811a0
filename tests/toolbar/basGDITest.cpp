#include "toolbar/basGDI.h"
#include "ToolbarTestSupport.h"
#include "platform/SystemColors.h"

#include <gtest/gtest.h>

namespace {

TEST(basGDI, TranslateColorResolvesOrRefuses)
{
    struct Case
    {
        ColorValue in;
        int out;
    } cases[] = {
        {0x00123456u, 0x123456}, {0x02123456u, 0x123456}, // a palette-relative colour is its RGB value
        {0x01000005u, -1},       {0x7F000000u, -1},       {0x80000063u, -1}, // no such system colour
    };
    for (const Case& c : cases)
        EXPECT_EQ(basGDI::TranslateColor(c.in), c.out) << std::hex << c.in;
    EXPECT_EQ(basGDI::TranslateColor(0x8000000Fu),
              static_cast<int>(Colors::fromQColor(SystemColors::toQColor(0x8000000Fu))));
}

TEST(basGDI, LinesLeaveOutTheirEndPoint)
{
    QImage img = groundImage(10, 10);
    basGDI::Line(img, 2, 1, 6, 1, 0x0000FF);
    basGDI::Line(img, 6, 3, 2, 3, 0x0000FF); // right to left
    basGDI::Line(img, -50, 5, 50, 5, 0x00FF00);
    basGDI::Line(img, 1, 1, 1, 1, 0x00FF00); // empty
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(pixelAt(img, x, 1), (x >= 2 && x <= 5) ? 0x0000FFu : Ground) << x;
        EXPECT_EQ(pixelAt(img, x, 3), (x >= 3 && x <= 6) ? 0x0000FFu : Ground) << x;
        EXPECT_EQ(pixelAt(img, x, 5), 0x00FF00u) << x;
    }
    basGDI::Line(img, 0, 0, 9, 0, -1); // a colour that did not translate draws nothing
    EXPECT_EQ(pixelAt(img, 0, 0), Ground);
}

TEST(basGDI, Draw3DRectCornersAndFill)
{
    QImage img = groundImage(10, 10);
    basGDI::Draw3DRect(img, 1, 1, 6, 5, 0xFFFFFFu, 0x808080u, 0x0000FF);
    struct Probe
    {
        int x, y;
        ColorValue c;
    } probes[] = {
        {1, 1, 0xFFFFFF}, {6, 1, 0xFFFFFF}, // top row, top-right corner too
        {1, 4, 0xFFFFFF}, {1, 5, 0x808080}, // left column; bottom-left corner in B
        {6, 5, 0x808080}, {6, 2, 0x808080}, // bottom row and right column
        {2, 2, 0x0000FF}, {5, 4, 0x0000FF}, // the fill inside
        {7, 1, Ground},   {1, 6, Ground},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(pixelAt(img, p.x, p.y), p.c) << p.x << "," << p.y;
}

TEST(basGDI, FillSolidRectLeavesOutRightColumnAndBottomRow)
{
    QImage img = groundImage(10, 10);
    basGDI::FillSolidRect(img, 2, 2, 4, 3, 0x0000FFu);
    int filled = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            if (pixelAt(img, x, y) == 0x0000FFu) {
                ++filled;
                EXPECT_TRUE(x >= 2 && x <= 4 && y >= 2 && y <= 3) << x << "," << y;
            }
    EXPECT_EQ(filled, 3 * 2);
}

TEST(basGDI, BoxesCoverBothCorners)
{
    QImage img = groundImage(10, 10);
    basGDI::BoxOutline(img, 1, 1, 5, 4, 0x0000FF);
    EXPECT_EQ(pixelAt(img, 1, 1), 0x0000FFu);
    EXPECT_EQ(pixelAt(img, 5, 4), 0x0000FFu);
    EXPECT_EQ(pixelAt(img, 3, 2), Ground);
    basGDI::FillBox(img, 6, 6, 7, 7, 0x00FF00);
    EXPECT_EQ(pixelAt(img, 7, 7), 0x00FF00u);
    EXPECT_EQ(pixelAt(img, 8, 8), Ground);
}

} // namespace
