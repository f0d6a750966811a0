/*
 * Covers what a press, move or release on an object leads to, depending on the tool and the
 * button. With the pointer tool a press selects and a longer move starts a drag; with the line
 * tool a press starts a preview line and the release asks the host for a line. That release also
 * opens a short time window in which the next move over an object reports a connection between the
 * two. Return codes tell the caller the outcome, while the host's log shows the events, and both
 * are checked. Mouse points are relative to the object, and the preview is in page coordinates.
 */
#include "SelectTestSupport.h"

namespace {

constexpr int Pointer = ToolId::Pointer;
constexpr int LineTool = ToolId::Line;
constexpr int Left = MouseCode::LeftButton;
constexpr int Right = MouseCode::RightButton;

// The tests share these two objects and tell them apart by index, 1 and 2, in the log lines.
const ObjectRef A = makeObject(1, 1500, 1500);
const ObjectRef B = makeObject(2, 6000, 1500);

using ObjectMouse = SelectFixture;

TEST_F(ObjectMouse, PressSelectsThePressedObject)
{
    EXPECT_EQ(select.ObjectMouseDown(Pointer, A, Left, 0, 100, 100), 6);
    EXPECT_EQ(host.take(), QStringList{"EnableMenus(1,0,\"\",1)"});
    EXPECT_EQ(select.IsObjectSelected(ObjectKind::Rectangle, 1), 2);
    // Ctrl and Alt alone add nothing; Shift adds, and toggles off again.
    select.ObjectMouseDown(Pointer, B, Left, MouseCode::CtrlBit | MouseCode::AltBit, 10, 10);
    EXPECT_EQ(select.GetNumberOfSelectedObjects(), 1);
    // The press before this one left just the second object selected. Adding the first makes two,
    // and pressing it again with Shift takes it out.
    select.ObjectMouseDown(Pointer, A, Left, MouseCode::ShiftBit, 10, 10);
    EXPECT_EQ(select.GetNumberOfSelectedObjects(), 2);
    select.ObjectMouseDown(Pointer, A, Left, MouseCode::ShiftBit, 10, 10);
    EXPECT_EQ(select.GetNumberOfSelectedObjects(), 1);
    EXPECT_EQ(select.IsObjectSelected(ObjectKind::Rectangle, 2), 2);
}

TEST_F(ObjectMouse, ADragStartsBeyondThirtyTwips)
{
    // The limit holds for each axis by itself and is exclusive: (-30, 30) starts nothing although
    // the diagonal is about 42. The 30.5 shows that the distance is not rounded first.
    const std::vector<std::tuple<float, float, bool>> rows = {
        {30, 0, false},   {31, 0, true},  {0, 30, false}, {0, -31, true},
        {-30, 30, false}, {-31, 0, true}, {0, 0, false},  {30.5, 0, true},
    };
    for (auto [dx, dy, drags] : rows) {
        select.ObjectMouseDown(Pointer, A, Left, 0, 500, 300);
        // Drops the menu event of the press, so that the next check sees only what the move
        // caused.
        host.take();
        EXPECT_EQ(select.ObjectMouseMove(Pointer, A, Left, 0, 500 + dx, 300 + dy), 0);
        EXPECT_EQ(host.take(),
                  drags ? QStringList{"SelectionCoordinates(1500,1500,2925,2130)"} : QStringList{})
            << dx << "," << dy;
    }
    // Only with the left button held.
    select.ObjectMouseMove(Pointer, A, Right, 0, 900, 900);
    EXPECT_EQ(host.take(), QStringList{});
}

TEST_F(ObjectMouse, NoDragStartsWhileThePressIsStillSelecting)
{
    bool inside = false;
    host.onEnableMenus = [&] {
        if (inside)
            return;
        // Selecting from inside the hook could raise the same event again; the flag stops the hook
        // from calling itself.
        inside = true;
        // 800 twips from the press is far beyond the drag limit, so only the unfinished press can
        // hold the drag back.
        select.ObjectMouseMove(Pointer, A, Left, 0, 900, 900); // a move that arrives meanwhile
        inside = false;
    };
    select.ObjectMouseDown(Pointer, A, Left, 0, 100, 100);
    EXPECT_EQ(host.take(), QStringList{"EnableMenus(1,0,\"\",1)"});
    host.onEnableMenus = nullptr;
    select.ObjectMouseMove(Pointer, A, Left, 0, 900, 900);
    EXPECT_EQ(host.take(), QStringList{"SelectionCoordinates(1500,1500,2925,2130)"});
}

TEST_F(ObjectMouse, LineToolPreviewsAndAsksForAConnectorLine)
{
    // Another object is selected first, to show that pressing with the line tool leaves the
    // selection alone.
    selectAll({B});
    EXPECT_EQ(select.ObjectMouseDown(LineTool, A, Left, 0, 700, 300), 1);
    EXPECT_EQ(select.GetActiveObject().Bs.Index, 2); // the selection does not change
    EXPECT_TRUE(select.visuals().previewShown());
    // Page position plus press point: 1500 + 700 = 2200 and 1500 + 300 = 1800. The line starts
    // with no length.
    EXPECT_EQ(select.visuals().previewLine(), QLineF(2200, 1800, 2200, 1800));

    // A move to the press point does not count; then every second move draws.
    std::vector<int> results;
    results.push_back(select.ObjectMouseMove(LineTool, A, Left, 0, 700, 300));
    for (int i = 1; i <= 4; ++i)
        results.push_back(select.ObjectMouseMove(LineTool, A, Left, 0, 700 + 100 * i, 300));
    EXPECT_EQ(results, (std::vector<int>{0, 2, 0, 2, 0}));
    // The third counted move was the last one drawn, at 1500 + 1000 = 2500. The fourth, which
    // would end at 2600, was skipped.
    EXPECT_EQ(select.visuals().previewLine(), QLineF(2200, 1800, 2500, 1800));

    EXPECT_EQ(select.ObjectMouseUp(LineTool, A, Left, 0, 1100, 300), 1);
    EXPECT_EQ(host.take(), QStringList{"DrawLineGraphics(1)"});
    EXPECT_FALSE(select.visuals().previewShown());
    EXPECT_TRUE(select.lineWindowOpen());
    EXPECT_TRUE(select.previewLineTimerActive());
}

TEST_F(ObjectMouse, TheNextMoveSoonAfterALineReleaseReportsTheLineWindowOnce)
{
    select.ObjectMouseDown(LineTool, A, Left, 0, 100, 100);
    select.ObjectMouseUp(LineTool, A, Left, 0, 100, 100);
    host.take();
    // No button is held. The event names the line's source first and then the object now under the
    // mouse.
    EXPECT_EQ(select.ObjectMouseMove(Pointer, B, 0, 0, 50, 50), 3);
    EXPECT_EQ(host.take(), QStringList{"DrawLineWindow(1,2)"});
    EXPECT_FALSE(select.previewLineTimerActive());
    // The first report closed the window, so a second move gives nothing.
    EXPECT_EQ(select.ObjectMouseMove(Pointer, B, 0, 0, 60, 60), 0);

    // After the window has passed, nothing.
    select.ObjectMouseDown(LineTool, A, Left, 0, 100, 100);
    select.ObjectMouseUp(LineTool, A, Left, 0, 100, 100);
    // The timer's handler is called directly, which ends the window without waiting.
    select.TimerPreviewLine_Timer();
    EXPECT_EQ(select.ObjectMouseMove(Pointer, B, 0, 0, 50, 50), 0);

    // A line-tool press in between closes it too.
    select.ObjectMouseUp(LineTool, A, Left, 0, 100, 100);
    select.ObjectMouseDown(LineTool, A, Left, 0, 100, 100);
    EXPECT_EQ(select.ObjectMouseMove(Pointer, B, 0, 0, 50, 50), 0);
    // Two releases came after the log was last emptied and each asked for a line, but no
    // connection was reported.
    EXPECT_EQ(host.take(), (QStringList{"DrawLineGraphics(1)", "DrawLineGraphics(1)"}));
}

TEST_F(ObjectMouse, OnlyALeftReleaseWithTheLineToolAsksForALine)
{
    EXPECT_EQ(select.ObjectMouseUp(LineTool, A, Right, 0, 0, 0), 0);
    EXPECT_EQ(select.ObjectMouseUp(Pointer, A, Left, 0, 0, 0), 0);
    EXPECT_EQ(host.take(), QStringList{});
    // A right press with the line tool selects like the pointer.
    EXPECT_EQ(select.ObjectMouseDown(LineTool, A, Right, 0, 0, 0), 6);
    EXPECT_EQ(select.GetNumberOfSelectedObjects(), 1);
}

} // namespace
