/*
 * Drives the eight size handles with mouse events sent straight to their widgets and checks the
 * rectangle that results. A press shows the frame of four bars, the first move inside the handle
 * fixes the grab point, later moves shift the bars, and the release reports the new rectangle to
 * the host. The tests read the outcome from the host's log and last arguments, from the stored
 * selection and from the visuals. Distances are in twips, at 15 to the pixel. The fixture's select
 * and host are shared by the steps of a test, so a new selection is made before another drag.
 */
#include "SelectTestSupport.h"

#include "selection/SizeHandle.h"

#include <QMouseEvent>
#include <QtTest/QTest>

namespace {

// The values are the indexes passed to sizeHandle and handlePos, running clockwise from the top
// left corner, so the order must match the control's own.
enum Handle { TopLeft, TopMiddle, TopRight, RightMiddle, BottomRight, BottomMiddle, BottomLeft, LeftMiddle };

constexpr int MinSized = ObjectAttributeFlags::LinkWithIcon; // resizable, minimum size, link

// Sends one mouse event to a handle at a point in the handle's own twips.
void sendToHandle(QWidget* handle, QEvent::Type type, QPointF twips, Qt::MouseButton button,
                  Qt::MouseButtons held)
{
    // Qt wants pixels in the handle's own coordinates. They stay fractional, so twips that are not
    // a multiple of 15 are not rounded before the control sees them.
    const QPointF local = twips / 15.0;
    QMouseEvent event(type, local, handle->mapToGlobal(local), button, held, Qt::NoModifier);
    QApplication::sendEvent(handle, &event);
}

// Adds a complete left-button drag and a reader for the rectangle the host was given last.
class HandleSizingTest : public SelectFixture
{
protected:
    // Presses handle k at its centre, moves by (dx, dy) twips with the left button and releases.
    // The first move is where the handle counts as grabbed; the edges follow the moves after it.
    void dragHandle(int k, double dx, double dy)
    {
        QWidget* h = select.sizeHandle(k);
        const QPointF grab(45, 45);
        sendToHandle(h, QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
        sendToHandle(h, QEvent::MouseMove, grab, Qt::NoButton, Qt::LeftButton);
        // The whole distance is covered in a single move, so limits and snapping are applied to
        // the full step at once.
        sendToHandle(h, QEvent::MouseMove, grab + QPointF(dx, dy), Qt::NoButton, Qt::LeftButton);
        sendToHandle(h, QEvent::MouseButtonRelease, grab + QPointF(dx, dy), Qt::LeftButton, Qt::NoButton);
    }
    ObjectPos reported() const
    {
        // The count starts at -1 in the host, so a drag that reported nothing fails here. The test
        // then runs on, and value(0) yields a default object instead of reading past an empty
        // list.
        EXPECT_EQ(host.movedCount, 1);
        return host.movedObj.value(0).Pos;
    }
};

TEST_F(HandleSizingTest, EachHandleDragsItsOwnEdges)
{
    const ObjectRef o = makeObject(1, 3000, 3000, 1500, 1200);
    struct Row
    {
        int handle;
        ObjectPos expected; // after a drag of (+300, +150)
    };
    // The object spans 3000 to 4500 across and 3000 to 4200 down. Moving its left edge by 300
    // gives Left 3300 and Width 1500 - 300 = 1200, while moving the right edge leaves Left alone
    // and gives Width 1800.
    const std::vector<Row> rows = {
        {TopLeft, {3300, 3150, 1200, 1050}},     {TopMiddle, {3000, 3150, 1500, 1050}},
        {TopRight, {3000, 3150, 1800, 1050}},    {RightMiddle, {3000, 3000, 1800, 1200}},
        {BottomRight, {3000, 3000, 1800, 1350}}, {BottomMiddle, {3000, 3000, 1500, 1350}},
        {BottomLeft, {3300, 3000, 1200, 1350}},  {LeftMiddle, {3300, 3000, 1200, 1200}},
    };
    for (const Row& row : rows) {
        // The previous row changed the stored rectangle, so selecting the untouched object again
        // puts the start position back.
        selectAll({o});
        dragHandle(row.handle, 300, 150);
        EXPECT_EQ(reported(), row.expected) << "handle " << row.handle;
        EXPECT_EQ(entryPos(0), row.expected);
        EXPECT_EQ(select.GetActiveObject().Pos, row.expected);
        EXPECT_TRUE(host.movedResize.value(0));
    }
}

TEST_F(HandleSizingTest, PressShowsTheFrameAndReleaseMovesTheHandlesAndOffersUndo)
{
    const ObjectRef o = makeObject(1, 3000, 3000, 1500, 1200);
    selectAll({o});
    QWidget* h = select.sizeHandle(BottomRight);
    sendToHandle(h, QEvent::MouseButtonPress, {45, 45}, Qt::LeftButton, Qt::LeftButton);
    // Taking the log here empties it, so the check after the release sees just the events that
    // follow the press.
    EXPECT_EQ(host.take(), QStringList{"BeginResizeOrSelection"});
    EXPECT_TRUE(select.visuals().barsShown());
    EXPECT_FALSE(select.visuals().handlesShown());
    // The frame stands inside the rectangle along its border.
    EXPECT_EQ(select.visuals().bar(0), (ObjectPos{3000, 3000, 1500, 45}));
    // The bars are 45 thick. The right one starts at 4500 - 45 = 4455 and the bottom one at 4200 -
    // 45 = 4155; the side bars are 1200 - 45 = 1155 high.
    EXPECT_EQ(select.visuals().bar(1), (ObjectPos{4455, 3000, 45, 1155}));
    EXPECT_EQ(select.visuals().bar(2), (ObjectPos{3000, 4155, 1500, 45}));
    EXPECT_EQ(select.visuals().bar(3), (ObjectPos{3000, 3000, 45, 1155}));

    sendToHandle(h, QEvent::MouseMove, {45, 45}, Qt::NoButton, Qt::LeftButton);
    // Measured from the grab at (45, 45) this is +300 and +600, so the bottom bar goes from 4155
    // to 4755.
    sendToHandle(h, QEvent::MouseMove, {345, 645}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(select.visuals().bar(2).Top, 4755);
    // Undo is possible as soon as an edge has moved, before the button is released.
    EXPECT_TRUE(select.undoAvailable());
    sendToHandle(h, QEvent::MouseButtonRelease, {345, 645}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(host.take(), (QStringList{"EnableMenus(-1,1,\"&Undo Size\",0)", "MoveResizeObject(1)"}));
    EXPECT_FALSE(select.visuals().barsShown());
    EXPECT_TRUE(select.visuals().handlesShown());
    // The handle goes to the new bottom right corner: 3000 + 1500 + 300 across and 3000 + 1200 +
    // 600 down.
    EXPECT_EQ(select.visuals().handlePos(BottomRight), QPoint(4800, 4800));

    EXPECT_TRUE(select.Undo());
    // Undo reports the restored rectangle to the host as well, not just to the stored selection.
    EXPECT_EQ(host.movedObj.value(0).Pos, o.Pos);
    EXPECT_EQ(entryPos(0), o.Pos);
}

TEST_F(HandleSizingTest, MinimumSizeStopsTheTopEdgeAtHeight345)
{
    select.SetMinSize(450, 300);
    const ObjectRef link = makeObject(1, 3000, 3000, 1500, 1000, MinSized, ObjectKind::Link);
    selectAll({link});
    dragHandle(TopMiddle, 0, 5000);
    // The bottom edge stays at 4000, so the top stops at 4000 - 345 = 3655. The 345 equals the
    // minimum height of 300 plus one bar of 45.
    EXPECT_EQ(reported(), (ObjectPos{3000, 3655, 1500, 345}));
}

TEST_F(HandleSizingTest, WithoutMinimumSizeEdgesStopAtABarsThickness)
{
    const ObjectRef o = makeObject(1, 3000, 3000, 1500, 1000);
    selectAll({o});
    dragHandle(TopMiddle, 0, 5000);
    // The fixed bottom edge at 4000 less one bar of 45 gives the top, 3955.
    EXPECT_EQ(reported(), (ObjectPos{3000, 3955, 1500, 45}));
    selectAll({makeObject(1, 3000, 3000, 1500, 1000)});
    dragHandle(LeftMiddle, 9000, 0);
    EXPECT_EQ(reported(), (ObjectPos{4455, 3000, 45, 1000})); // never inside out
}

TEST_F(HandleSizingTest, EdgesStayInsideTheLegalArea)
{
    const ObjectRef o = makeObject(1, 3000, 3000, 1500, 1000);
    selectAll({o});
    dragHandle(BottomMiddle, 0, 50000);
    // The outer right and bottom edges stop 90 twips short of the plane's end.
    EXPECT_EQ(reported().Top + reported().Height, kPlaneHeight - 90);
    selectAll({makeObject(1, 3000, 3000, 1500, 1000)});
    dragHandle(RightMiddle, 50000, 0);
    EXPECT_EQ(reported().Left + reported().Width, kPlaneWidth - 90);
    selectAll({makeObject(1, 3000, 3000, 1500, 1000)});
    dragHandle(TopLeft, -50000, -50000);
    // Left and top stop at 75. The opposite edges stay at 4500 and 4000, which leaves 4425 by
    // 3925.
    EXPECT_EQ(reported(), (ObjectPos{75, 75, 4425, 3925}));
}

TEST_F(HandleSizingTest, DraggedEdgesSnapToTheGridOnTheirOwnSide)
{
    select.setUseGrid(true);
    const ObjectRef o = makeObject(1, 3000, 3000, 1500, 1000);
    selectAll({o});
    // The bottom bar starts at 4000 - 45 = 3955 and moves by 100. The grid applies to the bar's
    // position, so its thickness comes on top: 4050 + 45 - 3000 = 1095.
    dragHandle(BottomMiddle, 0, 100); // frame bottom 4055 snaps down to 4050, inside a 1095 high object
    EXPECT_EQ(reported(), (ObjectPos{3000, 3000, 1500, 1095}));
}

TEST_F(HandleSizingTest, ReleaseWithoutMoveStoresTheUnchangedRectangle)
{
    const ObjectRef o = makeObject(1, 3000, 3000, 1500, 1000);
    selectAll({o});
    QWidget* h = select.sizeHandle(TopLeft);
    sendToHandle(h, QEvent::MouseButtonPress, {45, 45}, Qt::LeftButton, Qt::LeftButton);
    sendToHandle(h, QEvent::MouseButtonRelease, {45, 45}, Qt::LeftButton, Qt::NoButton);
    // The release reports the object and offers the undo menu even though nothing moved.
    EXPECT_EQ(host.take(), (QStringList{"BeginResizeOrSelection", "EnableMenus(-1,1,\"&Undo Size\",0)",
                                        "MoveResizeObject(1)"}));
    EXPECT_EQ(reported(), o.Pos);
    EXPECT_FALSE(select.undoAvailable()); // no move, so no copy was saved
}

TEST_F(HandleSizingTest, RightButtonDragDoesNotResize)
{
    const ObjectRef o = makeObject(1, 3000, 3000, 1500, 1000);
    selectAll({o});
    QWidget* h = select.sizeHandle(BottomRight);
    sendToHandle(h, QEvent::MouseButtonPress, {45, 45}, Qt::RightButton, Qt::RightButton);
    sendToHandle(h, QEvent::MouseMove, {900, 900}, Qt::NoButton, Qt::RightButton);
    sendToHandle(h, QEvent::MouseButtonRelease, {900, 900}, Qt::RightButton, Qt::NoButton);
    // The release still reports the object once, with its rectangle unchanged.
    EXPECT_EQ(reported(), o.Pos);
}

TEST_F(HandleSizingTest, MovesAboveTheHandleLeaveTheGrabUntakenUntilAMoveInside)
{
    const ObjectRef o = makeObject(1, 3000, 3000, 1500, 1000);
    selectAll({o});
    QWidget* h = select.sizeHandle(TopMiddle);
    sendToHandle(h, QEvent::MouseButtonPress, {45, 45}, Qt::LeftButton, Qt::LeftButton);
    // A negative y lies above the handle, so this move neither takes the grab nor shifts the
    // frame.
    sendToHandle(h, QEvent::MouseMove, {45, -30}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(select.visuals().bar(0).Top, 3000);
    sendToHandle(h, QEvent::MouseMove, {45, -60}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(select.visuals().bar(0).Top, 3000);
    sendToHandle(h, QEvent::MouseMove, {45, 15}, Qt::NoButton, Qt::LeftButton); // becomes the grab
    sendToHandle(h, QEvent::MouseMove, {45, 315}, Qt::NoButton, Qt::LeftButton);
    // The distance counts from the grab at 15, not from the press at 45: 315 - 15 = 300, where the
    // press point would have given 3270.
    EXPECT_EQ(select.visuals().bar(0).Top, 3300);
    sendToHandle(h, QEvent::MouseButtonRelease, {45, 315}, Qt::LeftButton, Qt::NoButton);
}

TEST_F(HandleSizingTest, FixedHandlesIgnoreTheMouse)
{
    // With two objects selected the handles only mark the selection and cannot be dragged.
    selectAll({makeObject(1, 3000, 3000), makeObject(2, 6000, 3000)});
    dragHandle(BottomRight, 600, 600);
    EXPECT_EQ(host.take(), QStringList{});
    EXPECT_FALSE(select.visuals().barsShown());
    // Nor can a single object that is not resizable be sized.
    selectAll({makeObject(3, 3000, 3000, 900, 600, 0)});
    dragHandle(BottomRight, 600, 600);
    EXPECT_EQ(host.take(), QStringList{});
}

TEST_F(HandleSizingTest, QTestDragOnAHandleResizes)
{
    const ObjectRef o = makeObject(1, 3000, 3000, 1500, 1000);
    selectAll({o});
    QWidget* h = select.sizeHandle(RightMiddle);
    // These points are whole pixels, so (3, 3) is the same spot as (45, 45) twips in the other
    // tests.
    QTest::mousePress(h, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseMove(h, QPoint(4, 3));
    QTest::mouseMove(h, QPoint(24, 3));
    // The size comes from the last move, 20 pixels x 15 = 300. The release point is one pixel
    // short and does not count, or the width would be 1785.
    QTest::mouseRelease(h, Qt::LeftButton, {}, QPoint(23, 3));
    EXPECT_EQ(reported(), (ObjectPos{3000, 3000, 1800, 1000}));
}

} // namespace
