/*
 * Checks which line a click hits and how clicks change the selection, its markers and the events
 * sent to the host. PlaneClick takes twips and the mouse events take pixels, at 15 twips to the
 * pixel, while LineClickOperations applies a click to a known slot without a hit test. The fixture
 * gives Flow a clock that tests advance by hand. Flow's reports collect in host.events, so a test
 * clears that list just before the step it checks. Lines get slots 0, 1, 2 in drawing order.
 */
#include "FlowTestSupport.h"

#include "lines/LineGeometry.h"

#include <QTest>

namespace {

// Objects without size put the drawn ends exactly where a test wants them: the diagonal line
// (1000, 1000)-(4000, 2500) and the horizontal line (1000, 1000)-(4000, 1000).
const ObjectRef DiagonalSrc = obj(0, 1000, 985, 0, 0);
const ObjectRef DiagonalDst = obj(1, 4000, 2530, 0, 0);
// A line starts 15 twips past its source and stops 30 short of its destination, here along x: 985
// + 15 = 1000 and 4030 - 30 = 4000. The diagonal pair carries the same offsets in y.
const ObjectRef HorizontalSrc = obj(2, 985, 1000, 0, 0);
const ObjectRef HorizontalDst = obj(3, 4030, 1000, 0, 0);

} // namespace

class FlowPicking : public FlowTest
{
protected:
    double clock = 1000.0;
    void SetUp() override
    {
        FlowTest::SetUp();
        // The lambda reads the member at each call, so a test moves time by changing clock after
        // this.
        flow.setClock([this] { return clock; });
    }
    // Returns the slot of the line that was hit, -1 for a miss, -2 for a hit that left nothing
    // selected, or -3 if the last event was not a LineClicked. The event is read after PlaneClick
    // has returned true, so it belongs to this click.
    int pick(float x, float y, int button = 1)
    {
        int shift = 0;
        return flow.PlaneClick(button, shift, x, y) ? flow.SelectedLines().empty() ? -2 : lastClicked() : -1;
    }
    struct HitCase
    {
        float x, y;
        bool hit;
    };
    // Each point's plane click, as a left click without shift, hits a line or not.
    void expectHits(std::initializer_list<HitCase> cases)
    {
        for (const HitCase& c : cases) {
            // Fresh copies for each case, because PlaneClick takes its arguments by reference and
            // can write an answer back into them.
            int button = 1, shift = 0;
            float x = c.x, y = c.y;
            EXPECT_EQ(flow.PlaneClick(button, shift, x, y), c.hit) << c.x << "," << c.y;
        }
    }
    int lastClicked() const
    {
        // The slot is the second word: "LineClicked 3 1 0" gives 3. The list must not be empty,
        // since last() needs an element.
        const QString e = host.events.last();
        return e.startsWith(QStringLiteral("LineClicked")) ? e.section(QLatin1Char(' '), 1, 1).toInt() : -3;
    }
};

TEST(LineAngle, Directions)
{
    struct Case
    {
        int x1, y1, x2, y2, angle;
    };
    // Degrees run clockwise on the screen from straight down: left is 90, up 180, right 270. A dx
    // of 10 or 14 counts as vertical, while 15 is computed and may round up to 360 instead of 0.
    // The last three rows start at (955, 955), 45 twips outside the diagonal line's start: its
    // widened box gives 297, and two points that must miss it give 288 and 306.
    const Case cases[] = {
        {0, 0, 10, 1000, 0},         {0, 1000, 0, 0, 180},        {0, 0, 1000, 10, 270},
        {1000, 0, 0, 10, 90},        {0, 0, 1000, 1000, 315},     {1000, 0, 0, 1000, 45},
        {0, 1000, 1000, 0, 225},     {1000, 1000, 0, 0, 135},     {0, 0, 15, 100000, 360},
        {0, 0, 0, 0, 180},           {0, 0, 14, 14, 0},           {955, 955, 4045, 2545, 297},
        {955, 955, 2500, 1450, 288}, {955, 955, 1050, 1025, 306},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LineGeometry::GetLineAngle(c.x1, c.y1, c.x2, c.y2), c.angle)
            << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
}

TEST_F(FlowPicking, HitsAndMissesAroundADiagonalLine)
{
    const int i = draw(DiagonalSrc, DiagonalDst);
    ASSERT_EQ(flow.Line(i).points, (PointPair{1000, 1000, 4000, 2500}));
    // Being near the line is not enough; the direction from the box corner (955, 955) has to fit
    // as well. The line's box gives 297 degrees. (1100, 1050) gives 303 and hits, but (1050, 1025)
    // gives 306 and misses although it lies exactly on the line.
    expectHits({
        {2501, 1748, true},  // beside the line
        {2500, 1450, false}, // inside the box, 300 twips above the line
        {1050, 1025, false}, // on the line, but seen from the box corner
        {1100, 1050, true},
        {4000, 2500, true},
        {5000, 3000, false},
        {500, 500, false},
    });
}

TEST_F(FlowPicking, HorizontalLineHasAThreePixelTolerance)
{
    draw(HorizontalSrc, HorizontalDst);
    ASSERT_EQ(flow.Line(0).points, (PointPair{1000, 1000, 4000, 1000}));
    // Three pixels are 45 twips, which is the exact limit on the right and below: 1045 hits and
    // 1046 misses. On the left and above the limit is 59 twips, so 941 hits and 940 misses.
    expectHits({
        {941, 1000, true},
        {4045, 1000, true},
        {2000, 941, true},
        {2000, 1045, true},
        {941, 941, true},
        {4045, 1045, true},
        {940, 1000, false},
        {4046, 1000, false},
        {2000, 940, false},
        {2000, 1046, false},
    });
}

TEST_F(FlowPicking, HigherSlotWinsAndHiddenLinesCanBePicked)
{
    draw(HorizontalSrc, HorizontalDst);
    const ObjectRef a = obj(4, 2400, 400, 200, 200), b = obj(5, 2400, 1800, 200, 200);
    const int crossing = draw(a, b); // vertical at x 2500, crossing the horizontal one
    // Both lines pass through this point, so the answer shows which slot is preferred; at x 3000
    // there is just the horizontal one.
    EXPECT_EQ(pick(2500, 1000), crossing);
    EXPECT_EQ(pick(3000, 1000), 0);

    const int hidden = draw(obj(6, 10000, 10000), obj(7, 10100, 10100));
    ASSERT_EQ(flow.Line(hidden).Status, LineStatus::Hidden);
    const PointPair p = flow.Line(hidden).points; // the centres, as the geometry left them
    EXPECT_EQ(pick(static_cast<float>(p.X1), static_cast<float>(p.Y1)), hidden);
    EXPECT_EQ(flow.SelectedLines(), std::vector<int>{hidden});
}

TEST_F(FlowPicking, RightButtonHitMakesTheNextTestMissOnce)
{
    draw(HorizontalSrc, HorizontalDst);
    EXPECT_EQ(pick(2000, 1000, 2), 0);
    // The same point that was just hit misses once and then hits again, so the miss is used up by
    // one test.
    EXPECT_EQ(pick(2000, 1000), -1);
    EXPECT_EQ(pick(2000, 1000), 0);
    // Once the hit's pop-up menu has closed, no click of its own is left to miss.
    EXPECT_EQ(pick(2000, 1000, 2), 0);
    // Without this call the pending miss would fall on the pick below.
    flow.popupMenuClosed();
    EXPECT_EQ(pick(2000, 1000, 2), 0);
}

TEST_F(FlowPicking, PlaneClickRaisesLineClickedAfterSelecting)
{
    draw(HorizontalSrc, HorizontalDst);
    host.events.clear();
    // Runs inside PlaneClick, when the line is already selected. The host logs the event before
    // calling the handler, which is why the log below still shows button 1 and not 9.
    host.onLineClicked = [&](int, int& button, int&) {
        EXPECT_EQ(flow.GetNumberOfSelectedLines(), 1);
        button = 9; // an answer goes back to the caller
    };
    int button = 1, shift = 1;
    float x = 2000, y = 1000;
    EXPECT_TRUE(flow.PlaneClick(button, shift, x, y));
    EXPECT_EQ(button, 9);
    EXPECT_EQ(host.events, QStringList({"EnableMenus 1 4 Undo Delete Line", "LineClicked 0 1 1"}));

    host.events.clear();
    flow.PlaneDblClick(x, y);
    EXPECT_EQ(host.events.last(), QStringLiteral("LineDoubleClicked 0"));
    float off = 9000;
    flow.PlaneDblClick(off, off);
    EXPECT_EQ(host.events.size(), 2);
}

TEST_F(FlowPicking, ClickOrDoubleClickByTheTimeSinceTheLastLineClick)
{
    draw(HorizontalSrc, HorizontalDst);
    // Integer division gives pixel (133, 67), about (1995, 1005) in twips and so within the line's
    // tolerance.
    const QPoint onLine(2000 / 15, 1000 / 15 + 1);
    struct Case
    {
        Qt::MouseButton button;
        double seconds;
        const char* event;
    };
    // Half a second still makes a double click and 0.7 does not. The right button gives a plain
    // click however soon it comes, and a negative difference, as when the clock restarts at
    // midnight, counts as a short one.
    const Case cases[] = {
        {Qt::LeftButton, 0.4, "LineDoubleClicked 0"},   {Qt::LeftButton, 0.5, "LineDoubleClicked 0"},
        {Qt::LeftButton, 0.7, "LineClicked 0 1 0"},     {Qt::RightButton, 0.1, "LineClicked 0 2 0"},
        {Qt::LeftButton, -3600, "LineDoubleClicked 0"}, // past midnight
    };
    for (const Case& c : cases) {
        // Stamps the time of the previous line click with the current clock, so the case's seconds
        // are exactly what the release measures.
        flow.LineClickOperations(0, 1, false); // the previous line click, now
        clock += c.seconds;
        host.events.clear();
        QTest::mouseRelease(&flow, c.button, Qt::NoModifier, onLine);
        EXPECT_EQ(host.events.last(), QString::fromLatin1(c.event)) << c.seconds;
        clock += 10; // the right-button hit makes the next test miss; let a left one pass first
        if (c.button == Qt::RightButton) {
            int b = 1, s = 0;
            float x = 0, y = 0;
            // (0, 0) is off the line, so this click uses up the miss without selecting anything.
            flow.PlaneClick(b, s, x, y);
        }
    }
}

TEST_F(FlowPicking, MarkersTakeTheirPressesAndTheRestGoesToThePlane)
{
    QWidget plane;
    plane.resize(2000, 1200);
    flow.setParent(&plane);
    draw(HorizontalSrc, HorizontalDst);
    // Selecting the line gives it the marker that takes the press below.
    flow.LineClickOperations(0, 1, false);

    QMouseEvent onMarker(QEvent::MouseButtonPress, QPointF(2000 / 15.0, 1000 / 15.0), QPointF(),
                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&flow, &onMarker);
    EXPECT_TRUE(onMarker.isAccepted());
    QMouseEvent elsewhere(QEvent::MouseButtonPress, QPointF(500, 500), QPointF(), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
    // Qt passes an ignored mouse event on to the parent, and a plain QWidget ignores it too, so
    // the event ends up unaccepted.
    QApplication::sendEvent(&flow, &elsewhere);
    EXPECT_FALSE(elsewhere.isAccepted());

    // The double click is tested where the mouse was last released.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2000 / 15.0, 1000 / 15.0), QPointF(),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&flow, &release);
    host.events.clear();
    QMouseEvent dclick(QEvent::MouseButtonDblClick, QPointF(2000 / 15.0, 1000 / 15.0), QPointF(),
                       Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&flow, &dclick);
    // value() returns an empty string when no event came, so the check fails cleanly where last()
    // would need an element.
    EXPECT_EQ(host.events.value(host.events.size() - 1), QStringLiteral("LineDoubleClicked 0"));
    QMouseEvent dclickElsewhere(QEvent::MouseButtonDblClick, QPointF(500, 500), QPointF(), Qt::LeftButton,
                                Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&flow, &dclickElsewhere);
    EXPECT_FALSE(dclickElsewhere.isAccepted());
    // The plane is destroyed at the end of this test and would delete its children, so flow must
    // leave it first. An ASSERT above that returned early would skip this.
    flow.setParent(nullptr);
}

TEST_F(FlowPicking, CtrlTogglesLinesInAndOut)
{
    for (int k = 0; k < 4; ++k)
        draw(obj(10 + 2 * k, 1000, 1000 + 2000 * k), obj(11 + 2 * k, 5000, 1000 + 2000 * k));
    struct Step
    {
        int line, button;
        bool ctrl;
        std::vector<int> selected;
        const char* event; // the last event, or none
    };
    // The rows build on each other and cannot be reordered. Selected lines stay in click order,
    // not slot order, as {0, 2, 3, 1} shows. Taking one line out of several, or leaving several as
    // they are, raises no event.
    const Step steps[] = {
        {0, 1, false, {0}, "EnableMenus 1 4 Undo Delete Line"},
        {0, 1, true, {}, "EnableMenus 0 0 "}, // the only selected line: cleared
        {0, 1, false, {0}, "EnableMenus 1 4 Undo Delete Line"},
        {1, 1, true, {0, 1}, "EnableMenus 1 4 Undo Delete Line"},
        {2, 1, true, {0, 1, 2}, "EnableMenus 1 4 Undo Delete Line"},
        {1, 1, true, {0, 2}, nullptr}, // taken out; the others keep their markers
        {3, 1, true, {0, 2, 3}, "EnableMenus 1 4 Undo Delete Line"},
        {2, 2, false, {0, 2, 3}, nullptr}, // a right click on one of several keeps them all
        {1, 4, false, {0, 2, 3, 1}, "EnableMenus 1 4 Undo Delete Line"}, // another button adds
        {1, 4, false, {0, 2, 3}, nullptr},                               // and takes out again
        {3, 1, false, {0, 2, 3}, nullptr},                               // so does a left click
        {1, 1, false, {1}, "EnableMenus 1 4 Undo Delete Line"},          // an unselected line replaces them
        {1, 1, false, {1}, "EnableMenus 1 4 Undo Delete Line"},
    };
    for (const Step& s : steps) {
        flow.setKeyControlDown(s.ctrl);
        host.events.clear();
        flow.LineClickOperations(s.line, s.button, false);
        EXPECT_EQ(flow.SelectedLines(), s.selected) << s.line << " " << s.button << " " << s.ctrl;
        EXPECT_EQ(flow.GetNumberOfSelectedLines(), static_cast<int>(s.selected.size()));
        // The list, the count and the markers must agree after each step.
        EXPECT_EQ(flow.markers().size(), s.selected.size());
        if (s.event)
            EXPECT_EQ(host.events.value(host.events.size() - 1), QString::fromLatin1(s.event)) << s.line;
        else
            EXPECT_TRUE(host.events.isEmpty()) << s.line;
    }
}

TEST_F(FlowPicking, DeleteActsOnExactlyTheMarkedLines)
{
    for (int k = 0; k < 3; ++k)
        draw(obj(10 + 2 * k, 1000, 1000 + 2000 * k), obj(11 + 2 * k, 5000, 1000 + 2000 * k));
    // Drawing has set the flag, so it is cleared to show that Delete sets it even with nothing
    // selected.
    flow.modified = false;
    flow.DeleteSelectedLines();
    EXPECT_TRUE(flow.modified);
    EXPECT_TRUE(host.events.filter(QStringLiteral("-1 4")).isEmpty());

    flow.setKeyControlDown(true);
    flow.LineClickOperations(0, 1, false);
    flow.LineClickOperations(1, 1, false);
    flow.LineClickOperations(2, 1, false);
    flow.LineClickOperations(0, 1, false); // out again: Delete must not take it
    host.events.clear();
    flow.DeleteSelectedLines();
    EXPECT_EQ(flow.Line(0).Status, LineStatus::Shown);
    EXPECT_EQ(flow.Line(1).Status, LineStatus::Deleted);
    EXPECT_EQ(flow.Line(2).Status, LineStatus::Deleted);
    EXPECT_EQ(flow.GetNumberOfSelectedLines(), 0);
    EXPECT_TRUE(flow.markers().empty());
    // One report covers both deleted lines.
    EXPECT_EQ(host.events, QStringList{"EnableMenus -1 4 Undo Delete Line"});
    flow.Undo();
    EXPECT_EQ(flow.Line(1).Status, LineStatus::Shown);
}

TEST_F(FlowPicking, MarkerOfAWideLineAndClearing)
{
    // Set before drawing, because a line takes the default width when it is made. The marker is 2
    // wider, 5 for 3, and its ends are rounded to pixels: 1000 / 15 gives 67 and 4000 / 15 gives
    // 267.
    flow.setLineBorderWidth(3);
    draw(HorizontalSrc, HorizontalDst, true);
    ASSERT_EQ(flow.markers().size(), 1u);
    EXPECT_EQ(flow.markers()[0].BorderWidth, 5);
    EXPECT_EQ(flow.markers()[0].pixels, QLine(67, 67, 267, 67));

    flow.setKeyControlDown(true);
    host.events.clear();
    // Without an argument the call releases Ctrl and stays silent; with true it reports the empty
    // selection, even if nothing was selected.
    flow.ClearSelectedLines();
    EXPECT_FALSE(flow.KeyControlDown());
    EXPECT_TRUE(host.events.isEmpty());
    flow.ClearSelectedLines(true);
    EXPECT_EQ(host.events, QStringList{"EnableMenus 0 0 "});
}

TEST_F(FlowPicking, MarkersArePaintedInGreenOverTheLine)
{
    draw(HorizontalSrc, HorizontalDst, true);
    QImage image(flow.size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the alpha check below needs this fill. It looks 8
    // pixels under the line, where nothing may be painted.
    image.fill(Qt::transparent);
    flow.render(&image);
    EXPECT_EQ(Colors::fromQColor(image.pixelColor(133, 67)), Flow::MarkerColor);
    EXPECT_EQ(image.pixelColor(133, 75).alpha(), 0);
}

TEST_F(FlowPicking, DeletedOrClearedLinesLeaveTheSelection)
{
    const ObjectRef a = obj(10, 1000, 1000), b = obj(11, 5000, 1000), c = obj(12, 5000, 5000);
    draw(a, b);
    draw(b, c);
    flow.setKeyControlDown(true);
    flow.LineClickOperations(0, 1, false);
    flow.LineClickOperations(1, 1, false);
    flow.ObjectDeleted({c}, 1); // the line to c goes, and with it its marker
    EXPECT_EQ(flow.SelectedLines(), std::vector<int>{0});
    // Undo brings the line back but not its place in the selection.
    flow.Undo();
    EXPECT_EQ(flow.SelectedLines(), std::vector<int>{0});
    // Delete now takes the line that is marked, not one that no longer is.
    flow.DeleteSelectedLines();
    EXPECT_EQ(flow.Line(0).Status, LineStatus::Deleted);
    EXPECT_EQ(flow.Line(1).Status, LineStatus::Shown);
    // The lines were drawn with width 1, so copying from either of them would turn this 7 back
    // into 1.
    flow.setLineBorderWidth(7);
    flow.UseLineAsDefaultsForOtherLines(); // nothing is selected after the deletion
    EXPECT_EQ(flow.LineBorderWidth(), 7);

    flow.LineClickOperations(1, 1, false);
    flow.Reset();
    EXPECT_EQ(flow.GetNumberOfSelectedLines(), 0);
    EXPECT_TRUE(flow.markers().empty());
}
