#include "SelectTestSupport.h"

#include "selection/SizeHandle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtTest/QTest>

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

} // namespace
