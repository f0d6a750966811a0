/*
 * Follows a new object while it is drawn out with the mouse, and the grid that its points snap to.
 * InitNewObjectSize sets the start corner, SizeNewObject moves the opposite one and
 * SizeNewObjectEnd reports the rectangle to the host, so they have to run in that order. The first
 * two take their coordinates by reference and write back the point they really used. The reported
 * size is the distance between the corners plus one bar of 45 twips.
 */
#include "SelectTestSupport.h"

namespace {

using NewObjectSizing = SelectFixture;

TEST(GridSnapTest, CalculatesTheGridLineAtOrBelow)
{
    Select select;
    select.InitProperties();
    // The grid line is 90 twips apart by default. Values round down, not towards zero, so -1
    // belongs to the line at -90.
    const std::vector<std::pair<int, int>> examples = {{-1, -90}, {0, 0},    {89, 0},
                                                       {90, 90},  {179, 90}, {181, 180}};
    for (auto [v, expected] : examples) {
        EXPECT_EQ(select.CalculateGridX(v), expected) << v;
        EXPECT_EQ(select.CalculateGridY(v), expected) << v;
    }
    // The two directions have separate grids: 239 falls to 120 across but to 2 x 90 = 180 down.
    select.setGridX(120);
    EXPECT_EQ(select.CalculateGridX(239), 120);
    EXPECT_EQ(select.CalculateGridY(239), 180);
}

TEST(GridSnapTest, AGridOfZeroOrLessMeansNoSnapping)
{
    for (int grid : {0, -15}) {
        Select select;
        select.InitProperties();
        select.Init(kPlaneWidth, kPlaneHeight);
        select.setUseGrid(true);
        select.setGridX(grid);
        select.setGridY(grid);
        EXPECT_EQ(select.CalculateGridX(1234), 1234);
        EXPECT_EQ(select.CalculateGridY(-7), -7);
        float x = 1001, y = 2002;
        select.InitNewObjectSize(x, y);
        float x2 = 1999, y2 = 2999;
        select.SizeNewObject(0, 1, 0, x2, y2);
        EXPECT_EQ(x2, 1999);
        // The right bar begins at the dragged point itself, which is why its thickness adds to the
        // reported size.
        EXPECT_EQ(select.visuals().bar(1).Left, 1999);
    }
}

TEST_F(NewObjectSizing, PressAndReleaseWithoutMoveGivesABarSquare)
{
    float x = 40, y = 50; // the start is not clamped to the legal area
    select.InitNewObjectSize(x, y);
    EXPECT_TRUE(select.visuals().barsShown());
    select.SizeNewObjectEnd();
    EXPECT_FALSE(select.visuals().barsShown());
    EXPECT_EQ(host.take(), QStringList{"SizeOfNewObject(40,50,45,45)"});
}

TEST_F(NewObjectSizing, ReportsFromTheSmallerToTheLargerCornerPlusABar)
{
    struct Row
    {
        QPointF to;
        QString expected;
    };
    // With the start at (2000, 2000), a drag to (3000, 500) reports Top 500 and Height 1500 + 45 =
    // 1545, so the corners are sorted separately in each direction.
    const std::vector<Row> rows = {
        {{4000, 3000}, "SizeOfNewObject(2000,2000,2045,1045)"},
        {{1000, 1500}, "SizeOfNewObject(1000,1500,1045,545)"},
        {{3000, 500}, "SizeOfNewObject(2000,500,1045,1545)"},
        {{2000, 2000}, "SizeOfNewObject(2000,2000,45,45)"},
    };
    for (const Row& row : rows) {
        // The start is set afresh for each row because InitNewObjectSize may write to it.
        float x = 2000, y = 2000;
        select.InitNewObjectSize(x, y);
        float mx = row.to.x(), my = row.to.y();
        select.SizeNewObject(0, 1, 0, mx, my);
        select.SizeNewObjectEnd();
        EXPECT_EQ(host.take(), QStringList{row.expected});
    }
}

TEST_F(NewObjectSizing, TheHostMayEnlargeTheNewObject)
{
    ObjectPos created;
    // The host changes the rectangle in place. The log line was written before this answer, so the
    // final size is kept in a variable of its own.
    host.answerNewObject = [&](ObjectPos& pos) {
        pos.Width = std::max(pos.Width, 1215);
        created = pos;
    };
    float x = 3000, y = 3000;
    select.InitNewObjectSize(x, y);
    select.SizeNewObjectEnd();
    EXPECT_EQ(created, (ObjectPos{3000, 3000, 1215, 45}));
}

TEST_F(NewObjectSizing, MovesAreClampedToTheLegalAreaAndWrittenBack)
{
    float x = 2000, y = 2000;
    select.InitNewObjectSize(x, y);
    float mx = 40000, my = 30000;
    select.SizeNewObject(0, 1, 0, mx, my);
    // 135 is the 90 left free at the plane's end plus the bar of 45, so the finished object ends
    // exactly at that limit.
    EXPECT_EQ(mx, kPlaneWidth - 135);
    EXPECT_EQ(my, kPlaneHeight - 135);
    select.SizeNewObjectEnd();
    EXPECT_EQ(host.take(), QStringList{"SizeOfNewObject(2000,2000,27910,15910)"});

    select.InitNewObjectSize(x, y);
    mx = -500;
    my = 10;
    select.SizeNewObject(0, 1, 0, mx, my);
    EXPECT_EQ(mx, 75);
    EXPECT_EQ(my, 75);
}

TEST_F(NewObjectSizing, GridSnapsTheStartAndEveryMove)
{
    select.setUseGrid(true);
    float x = 1000, y = 1000;
    select.InitNewObjectSize(x, y);
    EXPECT_EQ(x, 990);
    EXPECT_EQ(y, 990);
    float mx = 1500, my = 50; // above y 90: snaps to 0, which the legal clamp raises to 75
    select.SizeNewObject(0, 1, 0, mx, my);
    // 1500 falls to 16 x 90 = 1440. The width is then 1440 - 990 + 45 = 495 and the height 990 -
    // 75 + 45 = 960.
    EXPECT_EQ(mx, 1440);
    EXPECT_EQ(my, 75);
    select.SizeNewObjectEnd();
    EXPECT_EQ(host.take(), QStringList{"SizeOfNewObject(990,75,495,960)"});
}

TEST_F(NewObjectSizing, AMoveToTheLastHandledPointIsIgnoredEvenFromAnEarlierSizing)
{
    float x = 1000, y = 1000;
    select.InitNewObjectSize(x, y);
    float mx = 3000, my = 3000;
    select.SizeNewObject(0, 1, 0, mx, my);
    select.SizeNewObjectEnd();
    host.take();

    // The new start does not clear the remembered point (3000, 3000). The move below equals it and
    // is dropped, which leaves the bare square of 45.
    x = 5000;
    y = 5000;
    select.InitNewObjectSize(x, y);
    mx = 3000;
    my = 3000;
    select.SizeNewObject(0, 1, 0, mx, my);
    select.SizeNewObjectEnd();
    EXPECT_EQ(host.take(), QStringList{"SizeOfNewObject(5000,5000,45,45)"});
}

TEST_F(NewObjectSizing, TheFrameFollowsTheMouseHoweverLongTheDrag)
{
    float x = 1000, y = 1000;
    select.InitNewObjectSize(x, y);
    for (int i = 0; i < 8000; ++i) {
        // Neighbouring steps differ in i % 7, so no move is dropped as a repeat of the one before.
        float mx = 2000 + i % 7, my = 2000 + i % 5;
        select.SizeNewObject(0, 1, 0, mx, my);
    }
    float mx = 9000, my = 6000;
    select.SizeNewObject(0, 1, 0, mx, my);
    select.SizeNewObjectEnd();
    EXPECT_EQ(host.take(), QStringList{"SizeOfNewObject(1000,1000,8045,5045)"});
}

} // namespace
