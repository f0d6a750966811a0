#include "SelectTestSupport.h"

#include "selection/SizeHandle.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QtTest/QTest>
#include <functional>

namespace {

// The drawing plane the control lies on: white, and writing down the mouse input it receives.
class Plane : public QWidget
{
public:
    QStringList input;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::white); }
    void mousePressEvent(QMouseEvent* e) override { note("press", e); }
    void mouseMoveEvent(QMouseEvent* e) override { note("move", e); }
    void mouseReleaseEvent(QMouseEvent* e) override { note("release", e); }

private:
    void note(const char* what, QMouseEvent* e)
    {
        input << QStringLiteral("%1 %2,%3").arg(what).arg(e->position().x()).arg(e->position().y());
    }
};

class SelectOnPlane : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plane.resize(800, 600);
        plane.setMouseTracking(true);
        select = new Select(&plane);
        select->setEvents(&host);
        select->InitProperties();
        select->Init(kPlaneWidth, kPlaneHeight);
        plane.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&plane));
        window = plane.windowHandle();
        host.take();
    }

    Plane plane;
    Select* select = nullptr;
    QWindow* window = nullptr;
    RecordingSelectHost host;
};

TEST_F(SelectOnPlane, InputOnTheEmptyControlReachesThePlane)
{
    QTest::mouseMove(window, QPoint(300, 200));
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(300, 200));
    QTest::mouseMove(window, QPoint(320, 230));
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(320, 230));
    EXPECT_EQ(plane.input, (QStringList{"move 300,200", "press 300,200", "move 320,230", "release 320,230"}));
}

TEST_F(SelectOnPlane, AHandleTakesItsOwnDragThroughTheWindow)
{
    select->SelectObject(false, makeObject(1, 1500, 1500, 1500, 900)); // pixels 100,100 to 200,160
    select->SelectObjectEnd();
    host.take();
    const QPoint handle = select->sizeHandle(4)->geometry().center(); // bottom-right, at 200,160
    EXPECT_EQ(select->sizeHandle(4)->geometry().topLeft(), QPoint(200, 160));

    QTest::mousePress(window, Qt::LeftButton, {}, handle);
    // The pressed handle hides with the others but keeps its drag.
    QTest::mouseMove(window, handle + QPoint(1, 0));
    QTest::mouseMove(window, handle + QPoint(21, 11));
    QTest::mouseRelease(window, Qt::LeftButton, {}, handle + QPoint(21, 11));
    EXPECT_EQ(host.take(), (QStringList{"BeginResizeOrSelection", "EnableMenus(-1,1,\"&Undo Size\",0)",
                                        "MoveResizeObject(1)"}));
    EXPECT_EQ(host.movedObj[0].Pos, (ObjectPos{1500, 1500, 1800, 1065}));
    EXPECT_TRUE(plane.input.filter("press").isEmpty());
    EXPECT_TRUE(select->sizeHandle(4)->isVisible());
}

TEST_F(SelectOnPlane, HandlesAreNavyInAWhiteBorderAndMarksShowAboveThePage)
{
    select->SelectObject(false, makeObject(1, 1500, 1500, 1500, 900));
    select->SelectObject(true, makeObject(2, 4500, 1500, 1500, 900)); // 300,100: fixed handles
    select->SelectObjectEnd();
    const QImage shot = plane.grab().toImage();
    // Object 2's top-left handle stands inside its corner.
    EXPECT_EQ(QColor(shot.pixel(303, 103)), QColor(0, 0, 128));
    EXPECT_EQ(QColor(shot.pixel(300, 100)), QColor(Qt::white));
    // Object 1 keeps four outlined marks inside its corners.
    const QColor outline = shot.pixel(100, 100);
    EXPECT_NE(outline, QColor(Qt::white));
    for (QPoint corner : {QPoint(193, 100), QPoint(193, 153), QPoint(100, 153)})
        EXPECT_EQ(QColor(shot.pixel(corner)), outline);
    // Elsewhere the page shows through.
    EXPECT_EQ(QColor(shot.pixel(150, 130)), QColor(Qt::white));
}

TEST_F(SelectOnPlane, EveryOperationAsksForOneRepaintAtMost)
{
    QList<ObjectRef> page;
    for (int i = 0; i < 40; ++i)
        page.append(makeObject(i, 1500 + (i % 8) * 1800, 1500 + (i / 8) * 1200, 1500, 900));

    // Each operation changes marks and handles in several places, after a paint.
    const struct
    {
        const char* name;
        std::function<void()> run;
    } operations[] = {
        {"first object", [&] { select->SelectObject(false, page[0]); }},
        {"object added", [&] { select->SelectObject(true, page[1]); }},
        {"move", [&] { select->MoveSelectedObjects(1800, 1800); }},
        {"align", [&] { select->Align(AlignDirection::Tops); }},
        {"undo", [&] { select->Undo(); }},
        {"hide handles", [&] { select->HideHandles(); }},
        {"show handles", [&] { select->ShowHandles(); }},
        {"cleared", [&] { select->ClearSelectedObjects(); }},
    };
    for (const auto& op : operations) {
        plane.repaint();
        const int before = select->repaintRequests();
        op.run();
        select->SelectObjectEnd();
        EXPECT_EQ(select->repaintRequests() - before, 1) << op.name;
    }

    // Without a paint in between, Shift-selecting one by one still asks once per object at most.
    plane.repaint();
    const int before = select->repaintRequests();
    for (int i = 0; i < page.size(); ++i)
        select->SelectObject(i > 0, page[i]);
    EXPECT_LE(select->repaintRequests() - before, page.size());
    EXPECT_GE(select->repaintRequests() - before, 1);
    EXPECT_EQ(select->GetNumberOfSelectedObjects(), page.size());
}

TEST_F(SelectOnPlane, TheWindowShowsHandlesAndMarksWhereTheyMoved)
{
    const auto onScreen = [&] {
        QApplication::processEvents();
        return plane.screen()->grabWindow(plane.winId()).toImage();
    };
    select->SelectObject(false, makeObject(1, 1500, 1500, 1500, 900)); // pixels 100,100 to 200,160
    select->SelectObject(true, makeObject(2, 4500, 1500, 1500, 900));  // 300,100: fixed handles
    select->SelectObjectEnd();
    QImage shot = onScreen();
    EXPECT_EQ(QColor(shot.pixel(303, 103)), QColor(0, 0, 128));
    const QColor outline = shot.pixel(100, 100);
    EXPECT_NE(outline, QColor(Qt::white));

    select->MoveSelectedObjects(1500, 4500); // down by 200 pixels
    shot = onScreen();
    EXPECT_EQ(QColor(shot.pixel(303, 103)), QColor(Qt::white));
    EXPECT_EQ(QColor(shot.pixel(100, 100)), QColor(Qt::white));
    EXPECT_EQ(QColor(shot.pixel(303, 303)), QColor(0, 0, 128));
    EXPECT_EQ(QColor(shot.pixel(100, 300)), outline);
}

// Without resizing a single object gets its fixed handles inside it; a host that shows no handles
// keeps them off the screen while the control's rules go on, and gets them back as those rules say.
TEST_F(SelectOnPlane, HandlesTheHostKeepsOffTheScreen)
{
    select->setEnableResize(false);
    select->SelectObject(false, makeObject(1, 1500, 1500, 1500, 900)); // pixels 100,100 to 200,160
    select->SelectObjectEnd();
    const QColor navy(0, 0, 128);
    EXPECT_EQ(QColor(plane.grab().toImage().pixel(103, 103)), navy);
    EXPECT_TRUE(select->sizeHandle(0)->isVisible());

    select->setHandlesOnScreen(false);
    // A second object added meanwhile: marks for the first, fixed handles for the second.
    select->SelectObject(true, makeObject(2, 4500, 1500, 1500, 900)); // 300,100
    select->SelectObjectEnd();
    EXPECT_TRUE(select->handlesFixed());
    EXPECT_TRUE(select->visuals().handlesShown());
    EXPECT_TRUE(select->visuals().marksShown(0));
    QImage shot = plane.grab().toImage();
    for (const QPoint at : {QPoint(103, 103), QPoint(100, 100), QPoint(303, 103), QPoint(193, 153)})
        EXPECT_EQ(QColor(shot.pixel(at)), QColor(Qt::white)) << at.x() << "," << at.y();
    for (int k = 0; k < SelectionVisuals::HandleCount; ++k)
        EXPECT_FALSE(select->sizeHandle(k)->isVisible()) << k;

    select->setHandlesOnScreen(true);
    shot = plane.grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(303, 103)), navy);
    EXPECT_NE(QColor(shot.pixel(100, 100)), QColor(Qt::white));
}

} // namespace
