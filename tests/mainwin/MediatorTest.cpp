/*
 * Drives a main window holding two objects, `a` and `b`, through simulated mouse gestures and
 * direct calls to its mediator, then checks what changed. A gesture enters at the draw plane, and
 * its results are read back from the selection, the object and line stores, the menu items and the
 * rendered back buffer. Positions are written in twips, 15 to a pixel, and pass through `pixel()`
 * before they reach a mouse event. Tests that draw first pick a tool, because the active tool
 * decides what a press and drag on the page means.
 */
#include "TwoObjectsTestSupport.h"

#include "lines/Flow.h"
#include "mainwin/DrawPlane.h"
#include "mainwin/PageMediator.h"
#include "mainwin/PageView.h"
#include "mainwin/ScrollRules.h"
#include "selection/Select.h"
#include "selection/ToolBox.h"
#include "toolbar/qvtToolbar.h"

#include "base/GeneralFunctions.h"

#include <QAction>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Adds nothing to the base fixture; it only gives these tests a suite name of their own.
class Mediator : public TwoObjectsWindow
{
};

TEST_F(Mediator, ClickSelectsAndEnablesTheCommands)
{
    QTest::mouseClick(w->drawPlane(), Qt::LeftButton, {}, pixel(2000, 1800));
    ASSERT_EQ(w->SelectStorage()->GetNumberOfSelectedObjects(), 1);
    EXPECT_EQ(w->SelectStorage()->GetActiveObject().Bs.Index, a);
    EXPECT_EQ(MainMenus::tag(w->items().mnuProperties), QStringLiteral("True"));
    // Aligning needs more than the one object selected here, so its tag stays False while that of
    // Properties turns True.
    EXPECT_EQ(MainMenus::tag(w->items().mnuAlignMain), QStringLiteral("False"));
    // One object selected: the direction pad is enabled and its cover hidden.
    EXPECT_TRUE(w->tbDirections(0)->ButtonEnabled(1));
    EXPECT_FALSE(w->picDirectionDisabled()->isVisible());

    // A click on the empty page clears the selection again.
    QTest::mouseClick(w->drawPlane(), Qt::LeftButton, {}, pixel(12000, 9000));
    EXPECT_EQ(w->SelectStorage()->GetNumberOfSelectedObjects(), 0);
    EXPECT_TRUE(w->picDirectionDisabled()->isVisible());
}

TEST_F(Mediator, DragMovesTheObjectAndRendersIt)
{
    QWidget* plane = w->drawPlane();
    QTest::mousePress(plane, Qt::LeftButton, {}, pixel(2000, 1800));
    // The drag is sent as several moves between press and release, and `dragging()` is checked
    // only after the second of them.
    QTest::mouseMove(plane, pixel(2600, 1800));
    QTest::mouseMove(plane, pixel(3500, 3300));
    EXPECT_TRUE(w->mediator().dragging());
    QTest::mouseMove(plane, pixel(4000, 3800));
    QTest::mouseRelease(plane, Qt::LeftButton, {}, pixel(4000, 3800));
    EXPECT_FALSE(w->mediator().dragging());
    const ObjectPos moved = pos(a);
    // Only a change of place is checked, not the exact landing point; the width must stay 1425,
    // since a move may not resize.
    EXPECT_NE(moved.Left, 1500);
    EXPECT_NE(moved.Top, 1500);
    EXPECT_EQ(moved.Width, 1425);
    // The new place is painted: the border's top-left pixel.
    const QPoint corner(GeneralFunctions::roundHalfEven(moved.Left / 15.0),
                        GeneralFunctions::roundHalfEven(moved.Top / 15.0));
    // The back buffer is addressed in pixels, hence the division above: a Left of 3000 twips would
    // be column 200.
    EXPECT_EQ(w->renderer().backBuffer().pixel(corner), qRgb(0x64, 0x64, 0x64));
    EXPECT_EQ(w->items().mnuUndo->text(), QStringLiteral("&Undo Move"));
}

TEST_F(Mediator, DraggingNearTheRightEdgeScrollsThePage)
{
    QWidget* plane = w->drawPlane();
    QTest::mousePress(plane, Qt::LeftButton, {}, pixel(2000, 1800));
    QTest::mouseMove(plane, pixel(2600, 1800));
    QTest::mouseMove(plane, pixel(3500, 2400));
    ASSERT_TRUE(w->mediator().dragging());
    const ScrollView v = w->DrawBase()->scrollView();
    const int right = v.baseWidth - v.vScrollWidth - 60; // the visible right edge, page at 0
    // 300 twips are 20 pixels, so the pointer stops just inside the visible edge, still on the
    // page.
    QTest::mouseMove(plane, pixel(right - 300, 2400));
    // One move near the edge scrolls by a single step of 30. The wait below runs the event loop,
    // so further steps can come without any mouse movement.
    EXPECT_EQ(w->DrawBase()->HScroll()->value(), 30);
    EXPECT_TRUE(w->state().bFullRepaintPending);
    // Held there, the page goes on scrolling.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->DrawBase()->HScroll()->value() > 30; }));
    QTest::mouseRelease(plane, Qt::LeftButton, {}, pixel(right - 300, 2400));
    EXPECT_FALSE(w->mediator().dragging());
    // Releasing must also cancel the pending scroll, or the page would go on moving after the drag
    // has ended.
    EXPECT_FALSE(w->DrawBase()->autoScrollPending());
}

TEST_F(Mediator, LineToolJoinsTwoObjects)
{
    w->ToolBox1()->setActiveTool(1);
    w->mediator().ToolClicked(1, 1);
    QWidget* plane = w->drawPlane();
    // The press lands on `a` and the release on `b`, which fixes the direction: the source is
    // where the drag began.
    QTest::mousePress(plane, Qt::LeftButton, {}, pixel(2000, 1800));
    QTest::mouseMove(plane, pixel(4000, 1800));
    QTest::mouseMove(plane, pixel(6500, 1800));
    QTest::mouseRelease(plane, Qt::LeftButton, {}, pixel(6500, 1800));
    ASSERT_EQ(w->Flow1().GetNumberOfLines(), 1);
    EXPECT_EQ(w->Flow1().Line(0).srcObj.Bs.Index, a);
    EXPECT_EQ(w->Flow1().Line(0).dstObj.Bs.Index, b);
    // The line tool serves for one line, then the active tool falls back to 0.
    EXPECT_EQ(w->state().iActiveTool, 0);
    // The line is on the page between the two objects.
    EXPECT_NE(w->renderer().backBuffer().pixel(pixel(4700, 1815)),
              w->renderer().paper().pixel(pixel(4700, 1815)));
}

TEST_F(Mediator, RubberBandSelectsWhatItMeets)
{
    QWidget* plane = w->drawPlane();
    // The band must start on empty page, as a press on an object would drag that object instead.
    // The point 1000, 1000 lies above and to the left of `a`, whose corner is at 1500, 1500.
    QTest::mousePress(plane, Qt::LeftButton, {}, pixel(1000, 1000));
    QTest::mouseMove(plane, pixel(4000, 2000));
    QTest::mouseMove(plane, pixel(8000, 2500));
    QTest::mouseRelease(plane, Qt::LeftButton, {}, pixel(8000, 2500));
    EXPECT_EQ(w->SelectStorage()->GetNumberOfSelectedObjects(), 2);
}

TEST_F(Mediator, ShapeToolDrawsANewObject)
{
    w->ToolBox1()->setActiveTool(4);
    int tool = 4, button = 1;
    w->mediator().ToolClicked(tool, button);
    QWidget* plane = w->drawPlane();
    // The drag starts on empty page and spans 3000 by 1500 twips.
    QTest::mousePress(plane, Qt::LeftButton, {}, pixel(3000, 4500));
    QTest::mouseMove(plane, pixel(4500, 5400));
    QTest::mouseMove(plane, pixel(6000, 6000));
    QTest::mouseRelease(plane, Qt::LeftButton, {}, pixel(6000, 6000));
    ASSERT_EQ(w->ObjectStorage().GetNumberOfObjects(), 3);
    // The window starts with two objects, so the new one takes index 2; tool 4 makes it an
    // ellipse.
    EXPECT_EQ(w->ObjectStorage().GetObjectType(2), ObjectKind::Ellipse);
    EXPECT_EQ(w->state().iActiveTool, 0);
    EXPECT_EQ(w->SelectStorage()->GetActiveObject().Bs.Index, 2);
}

TEST_F(Mediator, AnswersTheSelectionEvents)
{
    PageMediator& m = w->mediator();
    // Snapping to a neighbour within 105 twips, not to the moved objects themselves.
    float x = 6080, y = 1400;
    ObjectRef self;
    w->ObjectStorage().GetObjectData(a, self);
    // Both coordinates are changed in place: x is 80 twips from 6000 and y is 100 from 1500, each
    // within the limit. Passing `a` as a moved object keeps its own edges from attracting it.
    m.MovingObjectIsCoordinateOK(x, y, {self});
    EXPECT_EQ(x, 6000);
    EXPECT_EQ(y, 1500);
    // A new link object is at least the link size.
    w->state().iActiveTool = 6;
    ObjectPos small{9000, 6000, 300, 300};
    // The 300 by 300 box is raised in place to 1215 by 1035 twips, the minimum of 81 by 69 pixels.
    m.SizeOfNewObject(small);
    EXPECT_EQ(small.Width, 81 * 15);
    EXPECT_EQ(small.Height, 69 * 15);
    // The same call also stores the object, its kind taken from the active tool set above.
    EXPECT_EQ(w->ObjectStorage().GetObjectType(2), ObjectKind::Link);
    // The undo caption and its tag.
    m.EnableMenus(-1, 3, QStringLiteral("&Undo Move"), 0);
    EXPECT_EQ(w->items().mnuUndo->text(), QStringLiteral("&Undo Move"));
    EXPECT_EQ(MainMenus::tag(w->items().mnuUndo), QStringLiteral("True"));
    EXPECT_EQ(w->state().UndoSource, 1);
    w->commands().ResetUndoMenu();
    EXPECT_EQ(w->items().mnuUndo->text(), QStringLiteral("Can't Undo"));
    EXPECT_FALSE(w->items().mnuUndo->isEnabled());
}

TEST_F(Mediator, BusySwitchRestoresFromTags)
{
    QTest::mouseClick(w->drawPlane(), Qt::LeftButton, {}, pixel(2000, 1800));
    // Switching off disables the page and the menu items together; the matching call with true is
    // needed to make the page usable again.
    w->busy().EnableUserInterface(false);
    EXPECT_FALSE(w->drawPlane()->isEnabled());
    EXPECT_FALSE(w->items().mnuUndo->isEnabled());
    EXPECT_EQ(MainMenus::tag(w->items().mnuOrder), QStringLiteral("False"));
    w->busy().EnableUserInterface(true);
    EXPECT_TRUE(w->drawPlane()->isEnabled());
    EXPECT_TRUE(w->state().bUserInterfaceEnabled);
}

TEST_F(Mediator, ToolDraggedFromThePaletteDropsAnObject)
{
    PageMediator& m = w->mediator();
    int tool = 2, button = 1;
    // Starts a drag with no mouse press on the page, so the test supplies the drag-over and the
    // drop itself.
    m.ToolDoubleClicked(tool, button);
    EXPECT_TRUE(m.dragging());
    EXPECT_TRUE(w->state().bCreatingByDrag);
    // `isVisibleTo` asks about the rectangle relative to the plane, so the answer does not depend
    // on the window being on screen.
    EXPECT_TRUE(w->drawPlane()->DragRect()->isVisibleTo(w->drawPlane()));
    m.DragOver(4500, 6000);
    m.DragDrop(4500, 6000);
    ASSERT_EQ(w->ObjectStorage().GetNumberOfObjects(), 3);
    // No size was drawn, so the dropped object gets the default width.
    EXPECT_EQ(pos(2).Width, w->ObjectStorage().ObjectDefaultWidth());
    EXPECT_FALSE(w->drawPlane()->DragRect()->isVisibleTo(w->drawPlane()));
    EXPECT_FALSE(w->state().bCreatingByDrag);
}

} // namespace
