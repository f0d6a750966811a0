/*
 * Checks how aligning, same-sizing and arranging change a selection, both through the control and
 * through the static function that computes the arrange cells. The fixture tests select objects
 * with selectAll, which leaves the last one active, run an operation, and compare the host's log,
 * the batch of moved objects and the control's own entries. An alignment or arrangement that would
 * leave the plane returns -1, beeps once and leaves list, log and undo as they were. Positions are
 * in twips, 15 to a pixel.
 */
#include "SelectTestSupport.h"

namespace {

using SelectionLayout = SelectFixture;

// Only the first movedCount entries belong to the last batch, since the host's arrays can be
// longer. Taking the log leaves the batch in place, so this works before or after host.take().
QList<ObjectPos> reported(const RecordingSelectHost& host)
{
    QList<ObjectPos> out;
    for (int i = 0; i < host.movedCount; ++i)
        out.append(host.movedObj[i].Pos);
    return out;
}

TEST_F(SelectionLayout, AlignMovesTheOthersToTheActiveObject)
{
    const ObjectRef e = makeObject(1, 6000, 5000, 900, 630);
    const ObjectRef a = makeObject(2, 3000, 100, 1425, 631);
    // The active object a decides each row: Rights gives 3000 + 1425 - 900 = 3525 and Bottoms 100
    // + 631 - 630 = 101. The height difference of 1 and the width difference of 525 produce the
    // halves in the last two rows.
    const std::vector<std::pair<int, ObjectPos>> rows = {
        {AlignDirection::Tops, {6000, 100, 900, 630}},     {AlignDirection::Rights, {3525, 5000, 900, 630}},
        {AlignDirection::Bottoms, {6000, 101, 900, 630}},  {AlignDirection::Lefts, {3000, 5000, 900, 630}},
        {AlignDirection::Middles, {6000, 100, 900, 630}},  // 100.5, halves to even
        {AlignDirection::Centres, {3262, 5000, 900, 630}}, // 3262.5
    };
    for (auto [direction, expected] : rows) {
        // Each row needs the original rectangles back, because the previous alignment moved entry
        // 0.
        selectAll({e, a});
        EXPECT_EQ(select.Align(direction), 0);
        EXPECT_EQ(host.take(), (QStringList{"MoveResizeObject(1)", "EnableMenus(-1,2,\"&Undo Align\",0)"}));
        EXPECT_EQ(reported(host), QList<ObjectPos>{expected}) << direction;
        EXPECT_FALSE(host.movedResize[0]);
        EXPECT_EQ(entryPos(0), expected);
        EXPECT_EQ(entryPos(1), a.Pos); // the active object stays
        EXPECT_EQ(select.visuals().markRect(0, 0).topLeft(), QPoint(expected.Left, expected.Top));
    }
}

TEST_F(SelectionLayout, AlignOffThePlaneIsRefusedOnTheEdgeIsKept)
{
    const ObjectRef wide = makeObject(1, 3000, 3000, 1425, 630);
    const ObjectRef narrowAtEdge = makeObject(2, 100, 5000, 300, 630);
    selectAll({wide, narrowAtEdge});
    // Held by value, so the comparison after the refusal is against the list as it was and not
    // against itself.
    const auto before = select.selectionList();
    EXPECT_EQ(select.Align(AlignDirection::Rights), -1); // wide would start at -1025
    EXPECT_EQ(testDoubles().sound.beeps, 1);
    EXPECT_EQ(host.take(), QStringList{});
    EXPECT_EQ(select.selectionList(), before);
    EXPECT_FALSE(select.undoAvailable());

    // Left of the legal area but still on the plane: aligned as asked.
    EXPECT_EQ(select.Align(AlignDirection::Lefts), 0);
    EXPECT_EQ(entryPos(0).Left, 100);
    // At 20 the object stands left of 75, where the legal area for moves begins, and Align still
    // accepts it.
    const ObjectRef atLeft = makeObject(3, 20, 8000, 300, 630);
    selectAll({wide, atLeft});
    EXPECT_EQ(select.Align(AlignDirection::Lefts), 0);
    EXPECT_EQ(entryPos(0).Left, 20);
}

TEST_F(SelectionLayout, AlignNeedsTwoObjectsAndAKnownDirection)
{
    selectAll({makeObject(1, 3000, 3000)});
    // A single object returns 0 just as a successful alignment does, so the empty log and the
    // missing undo are what show that nothing happened.
    EXPECT_EQ(select.Align(AlignDirection::Tops), 0);
    EXPECT_EQ(host.take(), QStringList{});
    EXPECT_FALSE(select.undoAvailable());
    selectAll({makeObject(1, 3000, 3000), makeObject(2, 6000, 3000)});
    // SameWidth is a direction for MakeSameSize; Align answers it with an exception instead of a
    // return code.
    EXPECT_THROW(select.Align(AlignDirection::SameWidth), ZlError);
    EXPECT_TRUE(select.visuals().handlesShown()); // refused before anything was hidden
}

TEST_F(SelectionLayout, MakeSameSizeHonoursMinimumSizesAndThePlaneLimits)
{
    // The minimum binds the link but not the text object: from the 300 x 200 reference the link
    // gets 450 x 300, the text exactly 300 x 200.
    select.SetMinSize(450, 300);
    const ObjectRef link =
        makeObject(1, 3000, 3000, 1215, 1035, ObjectAttributeFlags::LinkWithIcon, ObjectKind::Link);
    const ObjectRef text = makeObject(2, 6000, 3000, 900, 630, ObjectAttributeFlags::Shape, ObjectKind::Text);
    // Without attribute flags the object is left out of all three batches and keeps its size.
    const ObjectRef fixed = makeObject(3, 9000, 3000, 900, 630, 0);
    // Widened to 300 it would end at 29900, past 30000 - 135 = 29865, so it is missing from both
    // rows that change the width. Taking only the height it still fits.
    const ObjectRef nearRight = makeObject(4, 29600, 3000, 100, 100);
    const ObjectRef reference = makeObject(5, 12000, 3000, 300, 200);
    struct Row
    {
        int direction;
        QList<ObjectPos> expected;
    };
    const std::vector<Row> rows = {
        {AlignDirection::SameWidth, {{3000, 3000, 450, 1035}, {6000, 3000, 300, 630}}},
        {AlignDirection::SameHeight,
         {{3000, 3000, 1215, 300}, {6000, 3000, 900, 200}, {29600, 3000, 100, 200}}},
        {AlignDirection::SameSize, {{3000, 3000, 450, 300}, {6000, 3000, 300, 200}}},
    };
    for (const Row& row : rows) {
        selectAll({link, text, fixed, nearRight, reference});
        select.MakeSameSize(row.direction);
        EXPECT_EQ(reported(host), row.expected) << row.direction;
        EXPECT_EQ(host.movedResize.mid(0, row.expected.size()), QList<bool>(row.expected.size(), true));
        EXPECT_EQ(host.take().last(), "EnableMenus(-1,1,\"&Undo Size\",0)");
        EXPECT_EQ(entryPos(2), fixed.Pos);
    }
}

TEST_F(SelectionLayout, MakeSameSizeWithOnlyTheActiveObjectReportsAnEmptyBatch)
{
    selectAll({makeObject(1, 3000, 3000)});
    select.MakeSameSize(AlignDirection::SameSize);
    // The empty batch is announced and undo is offered all the same, unlike Align with one object,
    // which reports nothing.
    EXPECT_EQ(host.take(), (QStringList{"MoveResizeObject(0)", "EnableMenus(-1,1,\"&Undo Size\",0)"}));
}

TEST_F(SelectionLayout, ArrangeFromTheSelectionCornerPutsTheFirstCentreAt780And630)
{
    const ObjectRef a = makeObject(1, 50, 50, 900, 500);
    const ObjectRef b = makeObject(2, 3000, 4000, 2000, 700);
    const ObjectRef c = makeObject(3, 8000, 900, 600, 600);
    selectAll({a, b, c});
    EXPECT_EQ(select.ArrangeObjects(10000, kPlaneHeight, 1425, 630), 0);
    // The centres start at 780 and stand 1710 apart, so the left edges are 67.5, 1777.5 and
    // 3487.5, which round to even as 68, 1778 and 3488. The top is 630 - 315 = 315.
    const QList<ObjectPos> cells = {{68, 315, 1425, 630}, {1778, 315, 1425, 630}, {3488, 315, 1425, 630}};
    EXPECT_EQ(reported(host), cells);
    EXPECT_EQ(host.movedResize.mid(0, 3), (QList<bool>{false, false, false}));
    EXPECT_EQ(host.take().last(), "EnableMenus(-1,5,\"&Undo Arrange\",0)");
    EXPECT_EQ(entryPos(2), cells[2]);
    // The active object has fixed handles on its cell.
    EXPECT_EQ(select.visuals().handlePos(0), QPoint(3488, 315));
    EXPECT_EQ(select.visuals().markRect(1, 0).topLeft(), QPoint(1778, 315));

    // Undo has to bring back the sizes as well, since arranging gave all three objects 1425 x 630.
    EXPECT_TRUE(select.Undo());
    EXPECT_EQ(reported(host), (QList<ObjectPos>{a.Pos, b.Pos, c.Pos}));
}

TEST_F(SelectionLayout, ArrangeToTheTopLeftCornerUsesTwiceTheDefaultHeight)
{
    selectAll({makeObject(1, 9000, 9000), makeObject(2, 12000, 9000)});
    select.ArrangeObjects(10000, kPlaneHeight, 1425, 630, false, true);
    // The first centre is at 2 * 630 = 1260, which puts the top at 1260 - 315 = 945.
    EXPECT_EQ(reported(host), (QList<ObjectPos>{{68, 945, 1425, 630}, {1778, 945, 1425, 630}}));
}

TEST_F(SelectionLayout, ArrangeSkipsToggledOffEntriesAndUndoLeavesThemAlone)
{
    const ObjectRef a = makeObject(1, 3000, 3000);
    const ObjectRef b = makeObject(2, 6000, 3000);
    const ObjectRef c = makeObject(3, 9000, 3000);
    selectAll({a, b, c});
    select.SelectObject(true, b);
    select.ArrangeObjects(20000, kPlaneHeight, 1425, 630, false, true);
    EXPECT_EQ(reported(host),
              (QList<ObjectPos>{{68, 945, 1425, 630}, {3488, 945, 1425, 630}})); // b keeps cell 1 empty
    select.Undo();
    EXPECT_EQ(reported(host), (QList<ObjectPos>{a.Pos, c.Pos}));
    // Undo rebuilds the list from the objects that were moved, so the toggled-off entry of b is
    // gone afterwards.
    EXPECT_EQ(entries(), (QList<QPair<int, int>>{{1, 1}, {3, 1}}));
}

TEST_F(SelectionLayout, ArrangeThatWouldPutAnObjectOffThePlaneIsRefused)
{
    selectAll({makeObject(1, 3000, 3000), makeObject(2, 6000, 3000)});
    const auto before = select.selectionList();
    // A drawing height too small for one row puts the first row above the page.
    EXPECT_EQ(select.ArrangeObjects(10000, 500, 1425, 630, false, true), -1);
    EXPECT_EQ(testDoubles().sound.beeps, 1);
    EXPECT_EQ(host.take(), QStringList{});
    EXPECT_EQ(select.selectionList(), before);
    EXPECT_FALSE(select.undoAvailable());
}

TEST(ArrangeCells, RowsWrapNarrowOrWideAndShrinkForManyObjects)
{
    // The first argument is two less than the number of cells produced: 2 gives 4. The list is
    // reused, and a call replaces its contents.
    QList<ObjectPos> cells;
    // Narrow placement: the row ends at about half the drawing width.
    Select::CalculateArrangePositionForObjects(2, 780, 630, cells, 10000, kPlaneHeight, 1425, 630);
    ASSERT_EQ(cells.size(), 4);
    EXPECT_EQ(cells[2], (ObjectPos{3488, 315, 1425, 630}));
    EXPECT_EQ(cells[3], (ObjectPos{68, 1125, 1425, 630})); // rows 12 pixels apart

    // Wide placement wraps when the offset from the first centre passes the drawing width.
    Select::CalculateArrangePositionForObjects(6, 780, 630, cells, 10000, kPlaneHeight, 1425, 630, true);
    // The sixth cell is 5 * 1710 = 8550 from the first centre and stays on the row; the seventh
    // would be 10260 away, past 10000.
    EXPECT_EQ(cells[5].Top, 315);
    EXPECT_EQ(cells[6], (ObjectPos{68, 1125, 1425, 630}));

    struct Row
    {
        int objects;
        int width;
        int height;
        bool wide;
    };
    // The rows stand in pairs on both sides of a limit: 90 and 91 for wide placement, 157 and 158
    // for the width, 181 and 182 for the height. The wide argument is not passed, so the count
    // alone causes the change.
    for (const Row& r : {Row{90, 1425, 630, false}, Row{91, 1425, 630, true}, Row{157, 1425, 630, true},
                         Row{158, 1275, 630, true}, Row{181, 1275, 630, true}, Row{182, 1275, 405, true}}) {
        Select::CalculateArrangePositionForObjects(r.objects - 2, 780, 630, cells, 10000, 100000, 1425, 630);
        ASSERT_EQ(cells.size(), r.objects) << r.objects;
        EXPECT_EQ(cells[0].Width, r.width) << r.objects;
        EXPECT_EQ(cells[0].Height, r.height) << r.objects;
        // Narrow rows hold three cells at this width, wide ones six.
        EXPECT_EQ(cells[3].Top == cells[0].Top, r.wide) << r.objects;
    }
}

TEST(ArrangeCells, RowsPastTheBottomPileUpOnTheLastRowThatFitted)
{
    QList<ObjectPos> cells;
    // Twelve cells go three to a row. Rows at 315 and 1125 fit into 2000, but a third would end at
    // 1935 + 630 = 2565, so cells 6 to 11 stay at 1125.
    Select::CalculateArrangePositionForObjects(10, 780, 630, cells, 10000, 2000, 1425, 630);
    EXPECT_EQ(cells[3].Top, 1125);
    for (int i = 6; i < cells.size(); ++i)
        EXPECT_EQ(cells[i].Top, 1125) << i;
}

} // namespace
