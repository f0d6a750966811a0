/*
 * Drives the control through presses, drags and drops and checks where the selected objects land,
 * what the host is told and what undo brings back. A press and a small mouse move start the drag
 * and fix the grab point, DragInProgress settles whether the pointer has gone far, and
 * MoveSelectedObjects works out the drop from both. The host can adjust that position before the
 * batch is reported. If one object would leave the legal area, the whole move is refused.
 */
#include "SelectTestSupport.h"

namespace {

constexpr int Pointer = ToolId::Pointer;
constexpr int Left = MouseCode::LeftButton;

class SelectionMove : public SelectFixture
{
protected:
    // Presses the object at (x, y) inside it and moves 31 twips to the right: the drag starts.
    void startDrag(const ObjectRef& o, float x, float y)
    {
        // The coordinates are relative to the object's corner. For an object at (1500, 1500) a
        // press at (100, 100) starts the drag at page point (1631, 1600).
        select.ObjectMouseDown(Pointer, o, Left, 0, x, y);
        select.ObjectMouseMove(Pointer, o, Left, 0, x + 31, y);
        host.take();
    }
    QList<ObjectPos> reportedPositions() const
    {
        // The count bounds the loop because movedObj can hold spare entries behind the batch.
        QList<ObjectPos> out;
        for (int i = 0; i < host.movedCount; ++i)
            out.append(host.movedObj[i].Pos);
        return out;
    }
};

const ObjectRef A = makeObject(1, 1500, 1500);

TEST_F(SelectionMove, DragStartReportsTheSelectionBounds)
{
    select.ObjectMouseDown(Pointer, A, Left, 0, 100, 100);
    // The press selects A, as nothing was selected before. Its reports are dropped so that only
    // those of the drag start remain.
    host.take();
    select.ObjectMouseMove(Pointer, A, Left, 0, 131, 100);
    EXPECT_EQ(host.take(), QStringList{"SelectionCoordinates(1500,1500,2925,2130)"});
}

TEST_F(SelectionMove, NearDropKeepsTheGrabPointAndFarDropCentres)
{
    struct Row
    {
        QPointF dragOver;
        ObjectPos expected;
    };
    // The near drop subtracts the grab offset: 5000 - 131 = 4869 and 4000 - 100 = 3900. One twip
    // further in x alone makes it a far drop, centred on both axes, so the top is 4000 - 315 =
    // 3685.
    const std::vector<Row> rows = {
        // The drag started at page point (1631, 1600), grabbed 131 right of and 100 below the corner.
        {{1631 + 205, 1600 + 205}, {4869, 3900, 1425, 630}},
        {{1631 + 206, 1600}, {4288, 3685, 1425, 630}}, // 5000 - 712.5, halves to even
    };
    for (const Row& row : rows) {
        selectAll({A});
        startDrag(A, 100, 100);
        // Called for its effect: the last point given here decides how the following drop is
        // placed.
        select.DragInProgress(row.dragOver.x(), row.dragOver.y());
        EXPECT_EQ(select.MoveSelectedObjects(5000, 4000), 0);
        EXPECT_EQ(host.take(),
                  (QStringList{"MovingObjectIsCoordinateOK(" + QString::number(row.expected.Left) + "," +
                                   QString::number(row.expected.Top) + ")",
                               "MoveResizeObject(1)", "EnableMenus(-1,3,\"&Undo Move\",0)"}));
        EXPECT_EQ(reportedPositions(), QList<ObjectPos>{row.expected});
        EXPECT_FALSE(host.movedResize[0]);
        EXPECT_EQ(entryPos(0), row.expected);
        EXPECT_EQ(select.GetActiveObject().Pos, row.expected);
        // Resize handles around the new rectangle.
        EXPECT_EQ(select.visuals().handlePos(0), QPoint(row.expected.Left - 105, row.expected.Top - 105));
        EXPECT_TRUE(select.visuals().handlesShown());
    }
}

TEST_F(SelectionMove, DragInProgressCountsBeyond205Twips)
{
    selectAll({A});
    startDrag(A, 100, 100); // start (1631, 1600)
    // Each axis is compared on its own, so 205 on both still counts as near although the diagonal
    // is about 290. A false after a true shows that the answer depends on the current point and
    // not on earlier ones.
    const std::vector<std::tuple<float, float, bool>> rows = {
        {1631 + 205, 1600 + 205, false}, {1631 + 206, 1600, true}, {1631, 1600 - 206, true},
        {1631 - 205, 1600 - 205, false}, {1631 - 206, 1600, true}, {1631, 1600 + 206, true},
    };
    for (auto [x, y, moved] : rows)
        EXPECT_EQ(select.DragInProgress(x, y), moved) << x << "," << y;
}

TEST_F(SelectionMove, GridSnapsTheDroppedCornerAndTheHostMayAdjustIt)
{
    select.setUseGrid(true);
    selectAll({A});
    startDrag(A, 100, 100);
    // Only 9 twips from the start, so the grab offset applies and gives (4869, 3900) before
    // snapping. The offered values are 54 * 90 and 43 * 90.
    select.DragInProgress(1640, 1600);
    float offeredX = 0, offeredY = 0;
    host.answerSnap = [&](float& x, float& y) {
        offeredX = x;
        offeredY = y;
        x = 4905;
        y = 3800;
    };
    select.MoveSelectedObjects(5000, 4000);
    EXPECT_EQ(offeredX, 4860); // 4869 snapped down
    EXPECT_EQ(offeredY, 3870);
    ASSERT_EQ(host.snapObj.size(), 2);
    EXPECT_EQ(host.snapObj[0].Pos, (ObjectPos{4860, 3870, 1425, 630}));
    // The host's answer is final: neither 4905 nor 3800 is a multiple of 90, so no second snap
    // follows it.
    EXPECT_EQ(entryPos(0), (ObjectPos{4905, 3800, 1425, 630}));
}

TEST_F(SelectionMove, AMoveOutOfTheLegalAreaIsRefusedWholeAndChangesNothing)
{
    const ObjectRef B = makeObject(2, 4000, 1500);
    struct Row
    {
        const char* name;
        bool grid;
        QPointF drop;
    };
    // In the "right" row A lands at 26100 - 131 = 25969 and B, 2500 further on, ends at 28469 +
    // 1425 = 29894, past 29865. In the "bottom" row the lower edge is 17300 + 630 = 17930, past
    // 17865.
    const std::vector<Row> rows = {
        {"left", false, {170, 3000}},    // A would start at 74
        {"right", false, {26100, 3000}}, // B would end beyond plane - 135
        {"bottom", false, {3000, 17400}},
        {"snapped below 75", true, {211, 3000}}, // A would start at 80, which snaps down to 0
    };
    for (const Row& row : rows) {
        select.setUseGrid(row.grid);
        selectAll({A, B});
        // Pressing A, which is already selected, makes it active and keeps B selected, so B at
        // index 1 is the one with corner marks.
        startDrag(A, 100, 100);
        const auto listBefore = select.selectionList();
        const QPoint handleBefore = select.visuals().handlePos(0);
        const bool marksBefore = select.visuals().marksShown(1);
        // The beep counter runs on across the rows, so each row compares with its own starting
        // value.
        const int beeps = testDoubles().sound.beeps;
        EXPECT_EQ(select.MoveSelectedObjects(row.drop.x(), row.drop.y()), -1) << row.name;
        EXPECT_EQ(testDoubles().sound.beeps, beeps + 1) << row.name;
        EXPECT_EQ(host.take(), QStringList{}) << row.name;
        EXPECT_EQ(select.selectionList(), listBefore) << row.name;
        EXPECT_EQ(select.visuals().handlePos(0), handleBefore) << row.name;
        EXPECT_TRUE(select.visuals().handlesShown()) << row.name;
        EXPECT_TRUE(marksBefore) << row.name;
        EXPECT_TRUE(select.visuals().marksShown(1)) << row.name;
        EXPECT_FALSE(select.undoAvailable()) << row.name;
    }
}

TEST_F(SelectionMove, RowsAndColumnsSnapThroughTheHostScatteredObjectsDoNot)
{
    struct Row
    {
        const char* name;
        QList<ObjectRef> objects;
        int deselect; // list index of an entry toggled off before the move, or -1
        QList<ObjectPos> expected;
        bool asked;
    };
    // The drop point sets the top-left corner of the selected objects, here a shift of 500 and
    // 1500. A row takes only the y of the host's answer and a column only the x. The toggled-off
    // entry still counts when the control looks for a row, so the last case is not asked although
    // its three selected objects share a top.
    const std::vector<Row> rows = {
        {"row",
         {makeObject(1, 1500, 1500), makeObject(2, 3500, 1500), makeObject(3, 5500, 1500)},
         -1,
         {{2000, 3050, 1425, 630}, {4000, 3050, 1425, 630}, {6000, 3050, 1425, 630}},
         true},
        {"column",
         {makeObject(1, 1500, 1500), makeObject(2, 1500, 2500), makeObject(3, 1500, 3500)},
         -1,
         {{2050, 3000, 1425, 630}, {2050, 4000, 1425, 630}, {2050, 5000, 1425, 630}},
         true},
        {"scattered",
         {makeObject(1, 1500, 1500), makeObject(2, 3500, 2500), makeObject(3, 5500, 3500)},
         -1,
         {{2000, 3000, 1425, 630}, {4000, 4000, 1425, 630}, {6000, 5000, 1425, 630}},
         false},
        {"row with a deselected entry off the row",
         {makeObject(4, 7500, 4500), makeObject(1, 1500, 1500), makeObject(2, 3500, 1500),
          makeObject(3, 5500, 1500)},
         0,
         {{2000, 3000, 1425, 630}, {4000, 3000, 1425, 630}, {6000, 3000, 1425, 630}},
         false},
    };
    host.answerSnap = [](float& x, float& y) {
        x += 50;
        y += 50;
    };
    for (const Row& row : rows) {
        selectAll(row.objects);
        if (row.deselect >= 0)
            select.SelectObject(true, row.objects[row.deselect]);
        select.SelectObjectEnd();
        host.take();
        EXPECT_EQ(select.MoveSelectedObjects(2000, 3000), 0) << row.name; // grab offset 0 after a clear
        // Guards the first() below, which needs a non-empty list.
        ASSERT_FALSE(host.log.isEmpty()) << row.name;
        EXPECT_EQ(host.log.first().startsWith("MovingObjectIsCoordinateOK"), row.asked) << row.name;
        EXPECT_EQ(reportedPositions(), row.expected) << row.name;
        host.take();
    }
}

TEST_F(SelectionMove, UndoRestoresAndReselectsTheMovedObjects)
{
    const ObjectRef B = makeObject(2, 4000, 1500);
    const ObjectRef C = makeObject(3, 6000, 2500);
    selectAll({A, B, C});
    select.MoveSelectedObjects(3000, 3000);
    // The selection changes meanwhile; undo still brings back the saved one.
    select.ClearSelectedObjects();
    select.SelectObject(false, makeObject(7, 9000, 9000));
    host.take();

    EXPECT_TRUE(select.Undo());
    // The order matters to a host: undo is withdrawn first, then the current selection is cleared,
    // then the old rectangles are reported, and the menus for the restored selection come last.
    EXPECT_EQ(host.take(), (QStringList{"EnableMenus(-1,0,\"Can't Undo\",0)", "EnableMenus(0,0,\"\",0)",
                                        "MoveResizeObject(3)", "EnableMenus(2,0,\"\",3)"}));
    EXPECT_EQ(reportedPositions(), (QList<ObjectPos>{A.Pos, B.Pos, C.Pos}));
    // Undo sets the resize flag even after a plain move.
    EXPECT_EQ(host.movedResize.mid(0, 3), (QList<bool>{true, true, true}));
    EXPECT_EQ(entries(), (QList<QPair<int, int>>{{1, 1}, {2, 1}, {3, 1}}));
    EXPECT_EQ(select.GetActiveObject(), C);
    // C sets the far corner: 6000 + 1425 = 7425 and 2500 + 630 = 3130.
    EXPECT_EQ(select.GetSelectionCoordinates(), (SelectionRect{1500, 1500, 7425, 3130}));
    EXPECT_FALSE(select.Undo()); // one level only
}

TEST_F(SelectionMove, NothingSelectedMeansNoDragAndEmptyBounds)
{
    select.ClearSelectedObjects();
    select.SelectObjectEnd();
    host.take();
    EXPECT_EQ(select.GetSelectionCoordinates(), (SelectionRect{0, 0, 0, 0}));
    // Both calls return 0 with nothing selected, as a successful move does, so the empty log is
    // the real check.
    EXPECT_EQ(select.SendSelectionCoordinates(500, 500), 0);
    EXPECT_EQ(select.MoveSelectedObjects(500, 500), 0);
    EXPECT_EQ(host.take(), QStringList{});
}

TEST_F(SelectionMove, LegalAreaKeepsItsMarginsFromThePlane)
{
    // The limits are inclusive: 75 + 29790 = 29865 and 75 + 17790 = 17865, each 135 short of the
    // plane. Every following line breaks one limit by a single twip.
    EXPECT_TRUE(select.IsObjectInsideLegalDrawingArea({75, 75, 29790, 17790}));
    EXPECT_FALSE(select.IsObjectInsideLegalDrawingArea({74, 75, 100, 100}));
    EXPECT_FALSE(select.IsObjectInsideLegalDrawingArea({75, 74, 100, 100}));
    EXPECT_FALSE(select.IsObjectInsideLegalDrawingArea({75, 75, 29791, 100}));
    EXPECT_FALSE(select.IsObjectInsideLegalDrawingArea({75, 75, 100, 17791}));
}

} // namespace
