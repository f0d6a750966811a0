/*
 * Drives the drawing plane with simulated mouse events, and at times with direct calls to the
 * mediator, and checks the objects, lines, selection and tools that result. Each test starts with
 * two objects, a at index 0 and b at index 1, so the first object made gets index 2. Positions are
 * in page units, 15 to a pixel, and pixel() turns them into points on the plane. A gesture goes
 * from the plane to the mediator, which makes, moves or joins objects and usually puts the tool
 * back to 0, the pointer. File dialogs, message boxes and beeps go to shared test doubles, whose
 * answers must be queued before the gesture that asks.
 */
#include "FocusKeys.h"
#include "TwoObjectsTestSupport.h"

#include "lines/Flow.h"
#include "mainwin/ConnectedObject.h"
#include "mainwin/ContextMenus.h"
#include "mainwin/DrawPlane.h"
#include "mainwin/ManualDrag.h"
#include "mainwin/MapPageDocuments.h"
#include "mainwin/NewObjects.h"
#include "mainwin/PageMediator.h"
#include "mainwin/PageRenderer.h"
#include "mainwin/PaintSuspender.h"
#include "mainwin/PlaneMouseRouter.h"
#include "mainwin/ToolPad.h"
#include "platform/ModalRunner.h"
#include "selection/Select.h"
#include "selection/ToolBox.h"
#include "selection/ToolPicture.h"
#include "toolbar/qvtToolbar.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class Canvas : public TwoObjectsWindow
{
protected:
    void SetUp() override
    {
        // Done before the base class makes its window, so that nothing recorded by an earlier test
        // is counted in this one.
        testDoubles().reset();
        TwoObjectsWindow::SetUp();
    }
};

TEST_F(Canvas, RectangleToolMakesAnObjectOfTheDraggedSizeThenThePointerComesBack)
{
    clickTool(*w, 2);
    EXPECT_EQ(w->state().iActiveTool, 2);
    // In pixels the drag runs from 200, 300 to 400, 400. That is 3000 by 1500 units, to which the
    // frame's 3 pixels add 45.
    dragOnPlane(*w, pixel(3000, 4500), pixel(6000, 6000));
    ASSERT_EQ(w->ObjectStorage().GetNumberOfObjects(), 3);
    const ObjectPos p = pos(2);
    EXPECT_EQ(p.Left, 3000);
    EXPECT_EQ(p.Top, 4500);
    // The sizing frame's bars are 3 pixels thick and the object takes the frame's outer size.
    EXPECT_EQ(p.Width, 3000 + 45);
    EXPECT_EQ(p.Height, 1500 + 45);
    EXPECT_EQ(w->ObjectStorage().GetObjectType(2), ObjectKind::Rectangle);
    // The new object is selected at once, so that the next command applies to it.
    EXPECT_EQ(w->SelectStorage()->GetActiveObject().Bs.Index, 2);
    EXPECT_EQ(w->state().iActiveTool, 0);
    EXPECT_EQ(w->ToolBox1()->ActiveTool(), 0);

    // Chosen with Ctrl the tool stays for the next object.
    clickTool(*w, 2, Qt::ControlModifier);
    // The object count goes up as before, but both holders of the active tool must keep 2 this
    // time.
    dragOnPlane(*w, pixel(3000, 7500), pixel(4500, 9000));
    EXPECT_EQ(w->ObjectStorage().GetNumberOfObjects(), 4);
    EXPECT_EQ(w->state().iActiveTool, 2);
    EXPECT_EQ(w->ToolBox1()->ActiveTool(), 2);
}

TEST_F(Canvas, RubberBandSelectsWhatItMeetsAndAShiftPressKeepsTheSelection)
{
    const int c = add(ObjectKind::Ellipse, {1500, 6000, 1425, 630});
    w->RenderPage();
    // The object c reaches from 6000 down to 6630 and the band stops at 6300, so touching an
    // object is enough; it need not be enclosed.
    dragOnPlane(*w, pixel(1200, 5700), pixel(3000, 6300)); // meets c only
    ASSERT_EQ(w->SelectStorage()->GetNumberOfSelectedObjects(), 1);
    EXPECT_EQ(w->SelectStorage()->GetActiveObject().Bs.Index, c);
    // A Shift press on an empty spot keeps the selection; the band then selects what it meets.
    QWidget* plane = w->drawPlane();
    QTest::mousePress(plane, Qt::LeftButton, Qt::ShiftModifier, pixel(1200, 1200));
    // Checked while the button is still down: the press itself must not clear the selection,
    // although the rubber band has already started.
    EXPECT_EQ(w->SelectStorage()->GetNumberOfSelectedObjects(), 1);
    EXPECT_TRUE(w->mediator().mouseRouter().rubberBand());
    QTest::mouseMove(plane, pixel(4000, 1900));
    QTest::mouseRelease(plane, Qt::LeftButton, Qt::ShiftModifier, pixel(8000, 2400));
    // The band runs from 1200, 1200 to 8000, 2400 and covers a and b, while c begins at 6000 and
    // lies below it.
    EXPECT_EQ(w->SelectStorage()->GetNumberOfSelectedObjects(), 2);
}

TEST_F(Canvas, DraggingTheSelectionMovesItWithItsLines)
{
    w->Flow1().DrawLine(1, ref(a), ref(b));
    // A copy and not a reference, so that the move can't change the values kept for the
    // comparison.
    const FlowLine before = w->Flow1().Line(0);
    // The object is dragged 4200 units down, while b is not selected and has to stay where it is.
    // Only the line's end at a follows.
    dragOnPlane(*w, pixel(2000, 1800), pixel(3000, 6000));
    const ObjectPos p = pos(a);
    EXPECT_GT(p.Top, 4500);
    EXPECT_EQ(pos(b).Top, 1500);
    const FlowLine after = w->Flow1().Line(0);
    EXPECT_NE(after.points.Y1, before.points.Y1);
    // The line now starts at the moved object's edge.
    EXPECT_GE(after.points.Y1, p.Top - 30);
    // The 30 units on either side allow two pixels of difference between the line's end and the
    // edge.
    EXPECT_LE(after.points.Y1, p.Top + p.Height + 30);
    EXPECT_EQ(w->items().mnuUndo->text(), QStringLiteral("&Undo Move"));
}

TEST_F(Canvas, CtrlDropDuplicatesTheSelectionWithItsLinesAndOffersNoUndo)
{
    w->Flow1().DrawLine(1, ref(a), ref(b));
    // The band takes in both ends of the line. The line can then be copied along with its two
    // objects.
    dragOnPlane(*w, pixel(1200, 1200), pixel(8000, 2400)); // both selected
    ASSERT_EQ(w->SelectStorage()->GetNumberOfSelectedObjects(), 2);
    dragOnPlane(*w, pixel(2000, 1800), pixel(6000, 9000), Qt::ControlModifier);
    ASSERT_EQ(w->ObjectStorage().GetNumberOfObjects(), 4);
    // With Ctrl the originals stay where they were and the copies go to the drop point, 7200 units
    // further down.
    EXPECT_EQ(pos(a).Left, 1500);
    EXPECT_EQ(pos(b).Top, 1500);
    // The line between the two originals and its copy between the two duplicates.
    EXPECT_EQ(w->Flow1().GetNumberOfLines(), 2);
    QList<ObjectRef> selected;
    w->SelectStorage()->GetSelectedObjects(selected);
    ASSERT_EQ(selected.size(), 2);
    // The selection has moved from the originals to the copies, so a further drag would move the
    // new objects.
    for (const ObjectRef& r : selected) {
        EXPECT_NE(r.Bs.Index, a);
        EXPECT_NE(r.Bs.Index, b);
        EXPECT_GT(pos(r.Bs.Index).Top, 6000);
    }
    QAction* undo = w->items().mnuUndo;
    // The item must be disabled as well as renamed, so that an earlier step is not offered as if
    // it undid the duplication.
    EXPECT_EQ(undo->text(), QStringLiteral("Can't Undo"));
    EXPECT_FALSE(undo->isEnabled());
    // The Ctrl state remembered for the drag must not outlast the drop, or the next plain drag
    // could be taken for a copy.
    EXPECT_FALSE(w->state().bCtrlDown);
}

TEST_F(Canvas, ACtrlDropWhilePaintingIsHeldOffLeavesItHeldOff)
{
    dragOnPlane(*w, pixel(1200, 1200), pixel(8000, 2400)); // both selected
    ASSERT_EQ(w->SelectStorage()->GetNumberOfSelectedObjects(), 2);
    {
        // The outer hold stands for a caller that already keeps painting off. The drop has to
        // restore the state it found; if it simply turned painting on at its end, the check inside
        // this block would fail. Only the end of the block may bring painting back.
        PaintSuspender outer(w->state());
        dragOnPlane(*w, pixel(2000, 1800), pixel(6000, 9000), Qt::ControlModifier);
        ASSERT_EQ(w->ObjectStorage().GetNumberOfObjects(), 4);
        EXPECT_FALSE(w->state().bRepaintEnabled);
    }
    EXPECT_TRUE(w->state().bRepaintEnabled);
}

TEST_F(Canvas, ConnectorSpotPicksTheLineToolAndADragJoinsTwoObjects)
{
    // a: Left 1500, Width 1425: the spot spans x 2167..2257 and the seven lowest pixel rows.
    QWidget* plane = w->drawPlane();
    // The middle of a is at 1500 + 712 = 2212, and the spot reaches 45 units, or three pixels, to
    // each side of it. The point 2205, 2115 is pixel 147, 141, inside the spot and in the last
    // rows of an object that ends at 2130.
    QTest::mousePress(plane, Qt::LeftButton, {}, pixel(2205, 2115));
    EXPECT_EQ(w->state().iActiveTool, 1);
    EXPECT_EQ(w->ToolBox1()->ActiveTool(), 1);
    QTest::mouseMove(plane, pixel(4000, 1800));
    QTest::mouseMove(plane, pixel(6500, 1800));
    QTest::mouseRelease(plane, Qt::LeftButton, {}, pixel(6500, 1800));
    ASSERT_EQ(w->Flow1().GetNumberOfLines(), 1);
    // The line's direction follows the drag: the object pressed is the source, and the one under
    // the release is the destination.
    EXPECT_EQ(w->Flow1().Line(0).srcObj.Bs.Index, a);
    EXPECT_EQ(w->Flow1().Line(0).dstObj.Bs.Index, b);
    EXPECT_EQ(w->state().iActiveTool, 0);

    // Just beside the spot the press selects the object; the right button never picks the tool.
    QTest::mouseClick(plane, Qt::LeftButton, {}, pixel(2280, 2115));
    EXPECT_EQ(w->state().iActiveTool, 0);
    EXPECT_EQ(w->SelectStorage()->GetActiveObject().Bs.Index, a);
    QTest::mouseClick(plane, Qt::RightButton, {}, pixel(2205, 2115));
    EXPECT_EQ(w->state().iActiveTool, 0);
}

TEST_F(Canvas, NewPageToolCopiesTheTemplateAndLinksToItRelatively)
{
    QTemporaryDir dir;
    // The folder of the current document is both where the dialog opens and the base from which
    // the link's target is made relative.
    w->page().sCurrentDocument = dir.path() + QStringLiteral("/page.wvm");
    // The chosen folder has to exist, because the copy is made straight into it; the last case of
    // this test shows what happens otherwise.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    const QString chosen = dir.path() + QStringLiteral("/sub/new.wvm");
    testDoubles().dialogs.saveFiles.push_back(chosen);
    clickTool(*w, 7);
    dragOnPlane(*w, pixel(3000, 4500), pixel(3300, 4800));
    ASSERT_EQ(testDoubles().dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(testDoubles().dialogs.fileRequests[0].title, QStringLiteral("Create new zenLattice and link"));
    EXPECT_EQ(testDoubles().dialogs.fileRequests[0].initialDir, dir.path() + QLatin1Char('/'));
    QFile made(chosen), shipped(NewObjects::templatePath());
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    // The new page must be a byte for byte copy of the template.
    EXPECT_EQ(made.readAll(), shipped.readAll());
    ASSERT_EQ(w->ObjectStorage().GetNumberOfObjects(), 3);
    EXPECT_EQ(w->ObjectStorage().GetObjectType(2), ObjectKind::Link);
    // The target is stored with a backslash, whatever separator the path of the file itself uses,
    // and the visible text is the file name alone.
    EXPECT_EQ(w->ObjectStorage().GetLink(2).Target, QStringLiteral("sub\\new.wvm"));
    EXPECT_EQ(w->ObjectStorage().GetText(ObjectKind::Link, 2), QStringLiteral("new.wvm"));
    EXPECT_EQ(pos(2).Width, 81 * 15); // sized small, made at the link's size
    EXPECT_EQ(w->state().iActiveTool, 0);

    // Cancelled: no file, no object, nothing to report.
    EXPECT_EQ(w->mediator().CreateNewObject({9000, 9000, 1215, 1035}, 7, true), 0);
    EXPECT_EQ(w->ObjectStorage().GetNumberOfObjects(), 3);
    EXPECT_TRUE(testDoubles().msgBox.shown.empty());

    // A file of that name is replaced by the template.
    QFile old(dir.path() + QStringLiteral("/old.wvm"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    testDoubles().dialogs.saveFiles.push_back(old.fileName());
    // The existing file is no reason to refuse. The object gets index 3, since the cancelled call
    // used none up.
    EXPECT_EQ(w->mediator().CreateNewObject({9000, 9000, 1215, 1035}, 7, true), 3);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_NE(old.readAll(), QByteArray("old"));

    // A copy that fails is told, and the link is made all the same.
    const QString nowhere = dir.path() + QStringLiteral("/missing/new.wvm");
    testDoubles().dialogs.saveFiles.push_back(nowhere);
    // The folder "missing" was never created, so the copy can't succeed. The object still gets
    // index 4 and its target still points to the place chosen.
    EXPECT_EQ(w->mediator().CreateNewObject({9000, 12000, 1215, 1035}, 7, true), 4);
    ASSERT_EQ(testDoubles().msgBox.shown.size(), 1u);
    EXPECT_EQ(testDoubles().msgBox.shown[0].text, QStringLiteral("Can not copy :/NewPage.xml to ") + nowhere);
    EXPECT_EQ(testDoubles().msgBox.shown[0].icon, MsgBox::Icon::Exclamation);
    EXPECT_EQ(w->ObjectStorage().GetLink(4).Target, QStringLiteral("missing\\new.wvm"));
}

TEST_F(Canvas, NewPageToolShowsTheLinkAsMadeAndNamesThePageAsASaveDialogDoes)
{
    ASSERT_TRUE(FocusKeys::activate(*w));
    QTemporaryDir dir;
    w->page().sCurrentDocument = dir.path() + QStringLiteral("/page.wvm");
    struct Case
    {
        const char* typed;
        const char* file;
    };
    // The dialog gives a name typed without an extension the page's own.
    const Case cases[] = {{"plain", "plain.wvm"}, {"plan.wvm", "plan.wvm"}, {"notes.txt", "notes.txt"}};
    // The links are made 3000 units apart, so each of them, 1215 wide, has its own room on the
    // page.
    int x = 3000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        testDoubles().dialogs.saveFiles.push_back(dir.filePath(QString::fromLatin1(c.typed)));
        clickTool(*w, 7);
        dragOnPlane(*w, pixel(x, 4500), pixel(x + 300, 4800));
        x += 3000;
        const QString file = QString::fromLatin1(c.file);
        EXPECT_TRUE(QFile::exists(dir.filePath(file)));
        // The link just made is the active object, which gives its index without counting objects.
        const int made = w->SelectStorage()->GetActiveObject().Bs.Index;
        EXPECT_EQ(w->ObjectStorage().GetText(ObjectKind::Link, made), file);
        EXPECT_EQ(w->ObjectStorage().GetLink(made).Target, file);
        // What the page shows is what it shows once read again: the link's name, not a placeholder.
        const QImage shown = w->renderer().backBuffer().copy();
        w->RenderPage();
        EXPECT_TRUE(shown == w->renderer().backBuffer());
    }
}

TEST_F(Canvas, NewObjectsAndDropsStayOnThePlane)
{
    // The plane is 30000 by 18000 units. The first object would reach 29000 + 1425 = 30425 and the
    // second starts at -10, so both are refused with 0 and one beep each.
    PageMediator& m = w->mediator();
    // Nothing is made off the page.
    EXPECT_EQ(m.CreateNewObject({29000, 9000, 1425, 630}, 2, true), 0);
    EXPECT_EQ(m.CreateNewObject({-10, 9000, 1425, 630}, 2, true), 0);
    EXPECT_EQ(w->ObjectStorage().GetNumberOfObjects(), 2);
    EXPECT_EQ(testDoubles().sound.beeps, 2);
    // A link sized at the page's corner grows inwards.
    w->state().iActiveTool = 6;
    // A link is made 1215 wide however small the frame was. From 29500 it would reach 30715, so it
    // is moved left to 28785 and ends exactly at 30000; the same is done at the bottom edge.
    ObjectPos corner{29500, 17500, 300, 300};
    m.SizeOfNewObject(corner);
    ASSERT_EQ(w->ObjectStorage().GetNumberOfObjects(), 3);
    EXPECT_EQ(pos(2).Left + pos(2).Width, 30000);
    EXPECT_EQ(pos(2).Top + pos(2).Height, 18000);
    // The tool was set by hand, so it is put back by hand; otherwise the drag below would start
    // with the link tool.
    w->state().iActiveTool = 0;

    // A selection dropped beside the page is refused with a beep and stays.
    testDoubles().sound.reset();
    QWidget* plane = w->drawPlane();
    QTest::mousePress(plane, Qt::LeftButton, {}, pixel(2000, 1800));
    QTest::mouseMove(plane, pixel(2600, 1800));
    QTest::mouseMove(plane, pixel(3500, 3300));
    // Without this check the test could pass with no drag under way, since the object would then
    // stay in its place anyway.
    ASSERT_TRUE(m.dragging());
    // A negative x is left of the plane. The events still go to the plane, as they do while a
    // button is held down.
    QTest::mouseMove(plane, QPoint(-40, 100));
    QTest::mouseRelease(plane, Qt::LeftButton, {}, QPoint(-40, 100));
    EXPECT_FALSE(m.dragging());
    EXPECT_EQ(pos(a).Left, 1500);
    EXPECT_EQ(testDoubles().sound.beeps, 1);
}

TEST_F(Canvas, APressLooksForLinesAtThePressPoint)
{
    w->Flow1().DrawLine(1, ref(a), ref(b));
    w->RenderPage();
    const FlowLine& l = w->Flow1().Line(0);
    const QPoint onLine = pixel((l.points.X1 + l.points.X2) / 2, (l.points.Y1 + l.points.Y2) / 2);
    QWidget* plane = w->drawPlane();
    // If the press used the place of the last move to look for a line, it would find nothing at
    // this far point and the test would fail.
    QTest::mouseMove(plane, pixel(12000, 12000)); // the last move is far away
    QTest::mousePress(plane, Qt::LeftButton, {}, onLine);
    // The flag marks a press that hit a line and lasts only until the release.
    EXPECT_TRUE(w->mediator().mouseRouter().lineClicked());
    EXPECT_EQ(w->Flow1().GetNumberOfSelectedLines(), 1);
    QTest::mouseRelease(plane, Qt::LeftButton, {}, onLine);
    EXPECT_FALSE(w->mediator().mouseRouter().lineClicked());
    EXPECT_EQ(w->SelectStorage()->GetNumberOfSelectedObjects(), 0);
}

TEST_F(Canvas, DirectionPadAddsAJoinedObjectInEachDirection)
{
    const int s = add(ObjectKind::Rectangle, {12000, 9000, 1425, 630});
    // The new objects take the default type, so the ellipse shows that the pad does not copy the
    // rectangle it starts from.
    w->ObjectStorage().setObjectDefaultType(ObjectKind::Ellipse);
    QTest::mouseClick(w->drawPlane(), Qt::LeftButton, {}, pixel(12500, 9300));
    ASSERT_EQ(w->SelectStorage()->GetActiveObject().Bs.Index, s);
    // The pad works from the selected object, so its buttons must be enabled once the click has
    // selected it.
    ASSERT_TRUE(w->tbDirections(0)->ButtonEnabled(1));
    const int W = w->ObjectStorage().ObjectDefaultWidth(), H = w->ObjectStorage().ObjectDefaultHeight();
    const int gx = 356, gy = 630; // a quarter of 1425 (halves to even), at least 630
    struct Case
    {
        const char* key;
        int left, top;
    };
    // The source ends at 12000 + 1425 = 13425 and 9000 + 630 = 9630, and its middle is 12712,
    // 9315. Objects to the side keep a gap from those edges, so E starts at 13425 + 356 = 13781.
    // Straight up, down or across, the middles are lined up, which is where the subtracted halves
    // 712 and 315 come from.
    const Case cases[] = {{"NW", 12000 - W - gx, 9000 - H - gy}, {"N", 12712 - 712, 9000 - H - gy},
                          {"NE", 13425 + gx, 9000 - H - gy},     {"E", 13425 + gx, 9315 - 315},
                          {"SE", 13425 + gx, 9630 + gy},         {"S", 12712 - 712, 9630 + gy},
                          {"SW", 12000 - W - gx, 9630 + gy},     {"W", 12000 - W - gx, 9315 - 315}};
    int n = w->ObjectStorage().GetNumberOfObjects();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        w->mediator().toolPad().ButtonClick(QString::fromLatin1(c.key));
        // The count is raised inside the check, so n always holds the number expected after this
        // step.
        ASSERT_EQ(w->ObjectStorage().GetNumberOfObjects(), ++n);
        const int made = n - 1;
        EXPECT_EQ(w->ObjectStorage().GetObjectType(made), ObjectKind::Ellipse);
        EXPECT_EQ(pos(made).Left, c.left);
        EXPECT_EQ(pos(made).Top, c.top);
        EXPECT_EQ(w->Flow1().Line(made - 3).srcObj.Bs.Index, s);
        EXPECT_EQ(w->Flow1().Line(made - 3).dstObj.Bs.Index, made);
        // The selection stays on the source, the ellipse tool shows until the pause ends.
        EXPECT_EQ(w->SelectStorage()->GetActiveObject().Bs.Index, s);
        EXPECT_EQ(w->ToolBox1()->ActiveTool(), 4);
    }
    EXPECT_EQ(w->Flow1().GetNumberOfLines(), 8);
    // The tool goes back after a pause, so the test lets events run until it has happened.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->ToolBox1()->ActiveTool() == 0; }));
    EXPECT_EQ(w->state().iActiveTool, 0);
    // The pad's own click reaches the same answer.
    emit w->tbDirections(2)->ButtonClick(1, QStringLiteral("E"));
    EXPECT_EQ(w->ObjectStorage().GetNumberOfObjects(), ++n);
    EXPECT_EQ(pos(n - 1).Left, 13425 + gx);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->state().iActiveTool == 0; }));
    // A joined object that would leave the drawing area is refused with a beep.
    QTest::mouseClick(w->drawPlane(), Qt::LeftButton, {}, pixel(2000, 1800));
    // From a at 1500 the new object would start at 1500 less the gap of 356 and a default width of
    // about 1425, which is below zero.
    w->mediator().toolPad().ButtonClick(QStringLiteral("NW"));
    EXPECT_EQ(w->ObjectStorage().GetNumberOfObjects(), n);
    EXPECT_EQ(testDoubles().sound.beeps, 1);
}

TEST_F(Canvas, AToolDraggedOutOfThePaletteBecomesAnObjectWhereItIsDropped)
{
    QWidget* picture = w->ToolBox1()->toolPicture(4);
    // A move of four pixels each way within the tool's picture is enough to start the drag, and
    // the tool becomes active with it.
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(picture, QPoint(9, 9));
    ASSERT_TRUE(w->mediator().dragging());
    EXPECT_EQ(w->state().iActiveTool, 4);
    QWidget* plane = w->drawPlane();
    // Once the drag has begun, the moves are sent to the plane, which shows the frame of the
    // object to come.
    QTest::mouseMove(plane, pixel(9000, 7500));
    EXPECT_TRUE(w->drawPlane()->DragRect()->isVisible());
    QTest::mouseRelease(plane, Qt::LeftButton, {}, pixel(9000, 7500));
    EXPECT_FALSE(w->mediator().dragging());
    ASSERT_EQ(w->ObjectStorage().GetNumberOfObjects(), 3);
    EXPECT_EQ(w->ObjectStorage().GetObjectType(2), ObjectKind::Ellipse);
    const int dw = w->ObjectStorage().ObjectDefaultWidth(), dh = w->ObjectStorage().ObjectDefaultHeight();
    // The object is centred on a point two pixels, or 30 units, to the right of and below the drop
    // point: 9000 + 30 = 9030.
    EXPECT_EQ(pos(2).Left, 9030 - dw / 2);
    EXPECT_EQ(pos(2).Top, 7530 - dh / 2);
    EXPECT_EQ(w->state().iActiveTool, 0);
    EXPECT_EQ(w->ToolBox1()->ActiveTool(), 0);

    // Dropped beside the page, the tool makes nothing.
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(picture, QPoint(9, 9));
    ASSERT_TRUE(w->mediator().dragging());
    // Released over the palette itself, so the plane never sees the drop. The drag and its flag
    // still have to end, or the next gesture would be taken for part of it.
    QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(9, 9));
    EXPECT_FALSE(w->mediator().dragging());
    EXPECT_EQ(w->ObjectStorage().GetNumberOfObjects(), 3);
    EXPECT_FALSE(w->state().bCreatingByDrag);
}

// The titles of the modal windows that opened, each closed at once.
class Dialogs
{
public:
    QStringList titles;

private:
    // While this member lives it handles each modal window: it notes the title and rejects the
    // dialog, which ends it as Cancel would, so the test never waits for a user. It is declared
    // after the titles and so is destroyed before them. It refers back to this object, which must
    // therefore stay in one place.
    ModalRunner::Scope m_scope{[this](QDialog& d) {
        titles << d.windowTitle();
        d.reject();
    }};
};

TEST_F(Canvas, RightClicksOnToolsAndThePadOpenTheDefaultStyles)
{
    Dialogs dialogs;
    // The pointer and the new-page tool open the object defaults, while tools 1 and 6 have windows
    // of their own for lines and links.
    for (int tool : {0, 1, 6, 7})
        QTest::mouseClick(w->ToolBox1()->toolPicture(tool), Qt::RightButton, {}, QPoint(5, 5));
    ASSERT_EQ(dialogs.titles.size(), 4);
    EXPECT_TRUE(dialogs.titles[0].endsWith(QStringLiteral("Object Default Style")));
    EXPECT_TRUE(dialogs.titles[1].endsWith(QStringLiteral("Line Default Style")));
    EXPECT_TRUE(dialogs.titles[2].endsWith(QStringLiteral("Link Default Style")));
    EXPECT_TRUE(dialogs.titles[3].endsWith(QStringLiteral("Object Default Style")));
    // The palette's tool does not change on a right click.
    EXPECT_EQ(w->state().iActiveTool, 0);

    // A right click on a pad button opens them too, without the toolbar's beep.
    bool cancelBeep = false;
    // The receiver answers through the reference, so the flag can be read as soon as the emit
    // returns.
    emit w->tbDirections(0)->ButtonRightClick(1, QStringLiteral("NW"), cancelBeep);
    EXPECT_TRUE(cancelBeep);
    ASSERT_EQ(dialogs.titles.size(), 5);
    // Leaves four titles, so that the count of five below stands for exactly one new window from
    // the two presses on the greyed pad.
    dialogs.titles.removeLast();

    // The greyed pad: a right press opens the object defaults, a left one nothing.
    ASSERT_TRUE(w->picDirectionDisabled()->isVisible());
    QTest::mousePress(w->picDirectionDisabled(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mousePress(w->picDirectionDisabled(), Qt::RightButton, {}, QPoint(5, 5));
    ASSERT_EQ(dialogs.titles.size(), 5);
    EXPECT_TRUE(dialogs.titles[4].endsWith(QStringLiteral("Object Default Style")));
}

TEST_F(Canvas, DoubleClicksFollowLinksOrOpenTheStyleWindows)
{
    const int l = add(ObjectKind::Link, {9000, 6000, 1215, 1035});
    w->ObjectStorage().SetLink(ObjectKind::Link, l, QStringLiteral("other.wvm"));
    w->Flow1().DrawLine(1, ref(a), ref(b));
    w->RenderPage();
    std::vector<int> followed;
    // The window's own receivers are removed first, so the double click is only noted and no page
    // is loaded.
    QObject::disconnect(&w->mediator(), &PageMediator::followLink, nullptr, nullptr);
    QObject::connect(&w->mediator(), &PageMediator::followLink,
                     [&](const ObjectRef& o) { followed.push_back(o.Bs.Index); });
    Dialogs dialogs;
    doubleClickOnPlane(*w, pixel(9500, 6500));
    EXPECT_EQ(followed, std::vector<int>{l});
    // Following the link takes the place of the style window, so nothing may have opened so far.
    EXPECT_TRUE(dialogs.titles.isEmpty());
    doubleClickOnPlane(*w, pixel(2000, 1800));
    ASSERT_EQ(dialogs.titles.size(), 1);
    EXPECT_TRUE(dialogs.titles[0].endsWith(QStringLiteral("Object Properties")));
    EXPECT_EQ(w->SelectStorage()->GetActiveObject().Bs.Index, a);
    // The window opened from within the double click's handling, and painting must be on again
    // once it has closed.
    EXPECT_TRUE(w->state().bRepaintEnabled);
    const FlowLine& line = w->Flow1().Line(0);
    doubleClickOnPlane(*w,
                       pixel((line.points.X1 + line.points.X2) / 2, (line.points.Y1 + line.points.Y2) / 2));
    ASSERT_EQ(dialogs.titles.size(), 2);
    EXPECT_TRUE(dialogs.titles[1].endsWith(QStringLiteral("Line Properties")));
}

TEST_F(Canvas, RightPressesRaiseThePopUpSeams)
{
    w->Flow1().DrawLine(1, ref(a), ref(b));
    w->RenderPage();
    QStringList raised;
    PageMediator& m = w->mediator();
    // The existing receivers are cut off, so each right click only adds to the list and no menu
    // waits for the user.
    QObject::disconnect(&m, &PageMediator::showObjectPopup, nullptr, nullptr);
    QObject::disconnect(&m, &PageMediator::showPagePopup, nullptr, nullptr);
    QObject::disconnect(&m, &PageMediator::showLinePopup, nullptr, nullptr);
    QObject::connect(&m, &PageMediator::showObjectPopup, [&](const ObjectRef& o, QPoint) {
        raised << QStringLiteral("object %1").arg(o.Bs.Index);
    });
    // The page's menu keeps the point of the press for its commands; it shows nothing here.
    ContextMenus& menus = w->contextMenus();
    menus.popup = [](QMenu&, const QPoint&) {};
    QObject::connect(&m, &PageMediator::showPagePopup, [&](float x, float y, QPoint g) {
        // The position arrives in page units. The click at 12000, 9000 is exactly pixel 800, 600,
        // so the numbers come back without a rounding difference.
        raised << QStringLiteral("page %1 %2").arg(x).arg(y);
        menus.showPagePopup(x, y, g);
    });
    QObject::connect(&m, &PageMediator::showLinePopup,
                     [&](int id, QPoint) { raised << QStringLiteral("line %1").arg(id); });
    QWidget* plane = w->drawPlane();
    QTest::mouseClick(plane, Qt::RightButton, {}, pixel(2000, 1800));
    QTest::mouseClick(plane, Qt::RightButton, {}, pixel(12000, 9000));
    const FlowLine& line = w->Flow1().Line(0);
    QTest::mouseClick(plane, Qt::RightButton, {},
                      pixel((line.points.X1 + line.points.X2) / 2, (line.points.Y1 + line.points.Y2) / 2));
    // A right release on the object's edge shows no menu.
    QTest::mouseClick(plane, Qt::RightButton, {}, pixel(1500, 1800));
    // One list for all three signals also shows their order and that no click raised two of them.
    EXPECT_EQ(raised, (QStringList{QStringLiteral("object %1").arg(a), QStringLiteral("page 12000 9000"),
                                   QStringLiteral("line 0")}));
}

TEST(LatestOnly, AValueArrivingWhileOneIsHandledWaitsAndOnlyTheNewestRuns)
{
    // Value 1 runs at once. While it is handled, 2 is stored and then replaced by 3, so 2 never
    // runs; 3 runs after the handler for 1 has returned. This keeps a slow handler from nesting or
    // from working through outdated values.
    LatestOnly<int> moves;
    std::vector<int> handled;
    // Held in a std::function because the handler passes itself to post(), and a lambda has no
    // name of its own to do that with.
    std::function<void(int)> handler = [&](int v) {
        handled.push_back(v);
        if (v == 1) {
            // Two more arrive while the first is handled; neither nests.
            moves.post(2, handler);
            moves.post(3, handler);
            EXPECT_EQ(handled.size(), 1u);
        }
    };
    moves.post(1, handler);
    EXPECT_EQ(handled, (std::vector<int>{1, 3}));
    // The running mark must be gone once the waiting value is done, or a later post would be
    // stored and never handled.
    EXPECT_FALSE(moves.running());
}

} // namespace
