/*
 * Checks the geometry of connecting lines at two levels. The plain tests call the arrow table and
 * point functions directly with bare coordinates. The fixture tests draw through a Flow and read
 * back the ends, arrow strokes, label and frame it stored for the slot that draw returned. The
 * expected numbers build on one another: object edges give the line ends, the ends give the arrow
 * tips and the label position, and the label gives its frame. A changed margin or rounding rule
 * therefore shows up in several tests at once. Distances are in twips, with y growing downwards.
 */
#include "FlowTestSupport.h"

#include "lines/LineGeometry.h"

using namespace LineGeometry;

namespace {

// Size and kind stay at the defaults of obj, so the centre lies 712 right of and 315 below the
// given corner: (1000, 1000) has its centre at (1712, 1315).
ObjectRef at(int id, int left, int top)
{
    return obj(id, left, top);
}

} // namespace

TEST(ArrowTable, EntriesAndTheirWingOffsets)
{
    const auto& t = ArrowDirectionTable();
    struct Entry
    {
        int k, x, y;
    };
    // These entries are pinned to the last unit because their lengths are not uniform: straight up
    // is 7999 long but straight right is 8000, so a table computed afresh could differ by one.
    const Entry exact[] = {{1, 836, -7956},   {3, 2472, -7608},   {15, 8000, 0},    {0, 0, -7999},
                           {30, 0, 7999},     {45, -7999, 0},     {5, 3999, -6928}, {25, 3999, 6928},
                           {40, -6928, 3999}, {55, -3999, -6928}, {20, 6928, 4000}, {10, 6928, -4000},
                           {50, -6928, -4000}};
    for (const Entry& e : exact) {
        EXPECT_EQ(t[e.k].x, e.x) << e.k;
        EXPECT_EQ(t[e.k].y, e.y) << e.k;
    }
    // Every entry divided by 40 is a wing offset 200 twips long.
    for (int k = 0; k < 60; ++k) {
        // An index counts steps of 6 degrees clockwise from straight up, which makes 15 right, 30
        // down and 45 left.
        const double a = 6.0 * k * Pi() / 180.0;
        // Rounding after the division absorbs the odd unit: -7999 / 40 is -199.975 and still gives
        // -200.
        EXPECT_EQ(nearest(t[k].x / 40.0), nearest(200 * std::sin(a))) << k;
        EXPECT_EQ(nearest(t[k].y / 40.0), nearest(-200 * std::cos(a))) << k;
    }
    struct Offset
    {
        int k, x, y;
    };
    for (const Offset o :
         {Offset{0, 0, -200}, Offset{4, 81, -183}, Offset{11, 183, -81}, Offset{26, 81, 183}}) {
        EXPECT_EQ(nearest(t[o.k].x / 40.0), o.x) << o.k;
        EXPECT_EQ(nearest(t[o.k].y / 40.0), o.y) << o.k;
    }
}

TEST(ArrowHeads, WingsByDirection)
{
    struct Case
    {
        const char* what;
        int fromX, fromY, tipX, tipY;
        PointPair wings; // relative to the tip
    };
    // The wings lie four entries, or 24 degrees, either side of the direction from the tip back to
    // the far point. From the left that direction is entry 45, so the wings are entries 41 and 49,
    // in that order. The diagonals fall halfway between entries, at 52.5, 7.5, 37.5 and 22.5, and
    // the expected pairs are centred on the even neighbours 52, 8, 38 and 22.
    const Case cases[] = {
        {"from the left", 0, 1000, 1000, 1000, {-183, 81, -183, -81}},
        {"tip below a vertical line", 1000, 0, 1000, 1000, {-81, -183, 81, -183}},
        {"diagonal from above left",
         0,
         0,
         1000,
         1000,
         {nearest(ArrowDirectionTable()[48].x / 40.0), nearest(ArrowDirectionTable()[48].y / 40.0),
          nearest(ArrowDirectionTable()[56].x / 40.0), nearest(ArrowDirectionTable()[56].y / 40.0)}},
        {"diagonal from above right",
         2000,
         0,
         1000,
         1000,
         {nearest(ArrowDirectionTable()[4].x / 40.0), nearest(ArrowDirectionTable()[4].y / 40.0),
          nearest(ArrowDirectionTable()[12].x / 40.0), nearest(ArrowDirectionTable()[12].y / 40.0)}},
        {"diagonal from below left",
         0,
         2000,
         1000,
         1000,
         {nearest(ArrowDirectionTable()[34].x / 40.0), nearest(ArrowDirectionTable()[34].y / 40.0),
          nearest(ArrowDirectionTable()[42].x / 40.0), nearest(ArrowDirectionTable()[42].y / 40.0)}},
        {"diagonal from below right",
         2000,
         2000,
         1000,
         1000,
         {nearest(ArrowDirectionTable()[18].x / 40.0), nearest(ArrowDirectionTable()[18].y / 40.0),
          nearest(ArrowDirectionTable()[26].x / 40.0), nearest(ArrowDirectionTable()[26].y / 40.0)}},
        {"zero length: as a far point level below", 1000, 1000, 1000, 1000, {81, 183, -81, 183}},
    };
    for (const Case& c : cases) {
        const PointPair w = GetArrowHeadPoints(c.fromX, c.fromY, c.tipX, c.tipY);
        EXPECT_EQ(w, (PointPair{c.tipX + c.wings.X1, c.tipY + c.wings.Y1, c.tipX + c.wings.X2,
                                c.tipY + c.wings.Y2}))
            << c.what;
    }
}

TEST(ArrowHeads, PointBackOnLine)
{
    struct Case
    {
        int fromX, fromY, tipX, tipY;
        int x, y;
    };
    // The point lies 135 from the tip towards the far point. On a diagonal that is 95.46 along
    // each axis, so 1000 becomes 905 or 1095 after rounding. Without a length the step goes left,
    // whereas the wings of a zero-length line point down. The second point of the pair stays zero.
    const Case cases[] = {
        {1712, 1645, 1712, 2970, 1712, 2835}, // vertical, far point above
        {1712, 2970, 1712, 1645, 1712, 1780}, // vertical, far point below
        {3000, 500, 1000, 500, 1135, 500},    // horizontal, far point right
        {0, 500, 1000, 500, 865, 500},        // horizontal, far point left
        {1000, 500, 1000, 500, 865, 500},     // no length
        {0, 0, 1000, 1000, 905, 905},         // diagonal
        {2000, 2000, 1000, 1000, 1095, 1095},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPointBackOnLine(c.fromX, c.fromY, c.tipX, c.tipY), (PointPair{c.x, c.y, 0, 0}))
            << c.fromX << "," << c.fromY;
}

// Each case: two objects given as (Left, Top), 1425 x 630 unless stated, and the ends or hiding.
TEST_F(FlowTest, EndsAreClippedAtTheObjectsAndSnapped)
{
    struct Case
    {
        const char* what;
        ObjectPos src, dst;
        int status;
        PointPair ends;
    };
    // A line with room leaves 15 free at the source and 30 at the destination: the edges 2425 and
    // 4000 give 2440 and 3970. If the gap is too small for both, the two ends meet at the
    // destination's end: edges 2425 and 2426 give 2396 twice. The nearly vertical case has centres
    // at 1712 and 1772, yet both ends take x 1763, so the line is drawn upright.
    const Case cases[] = {
        {"side by side", {1000, 1000, 1425, 630}, {4000, 1000, 1425, 630}, 2, {2440, 1315, 3970, 1315}},
        {"one above the other",
         {1000, 1000, 1425, 630},
         {1000, 3000, 1425, 630},
         2,
         {1712, 1645, 1712, 2970}},
        {"diagonal", {1000, 1000, 1425, 630}, {4000, 3000, 1425, 630}, 2, {2185, 1645, 4235, 2970}},
        {"60 twips off vertical",
         {1000, 1000, 1425, 630},
         {1060, 3000, 1425, 630},
         2,
         {1763, 1645, 1763, 2970}},
        {"30 twips apart: hidden", {1000, 1000, 1425, 630}, {1200, 1650, 1425, 630}, 4, {}},
        {"31 twips apart: one point",
         {1000, 1000, 1425, 630},
         {1200, 1661, 1425, 630},
         2,
         {1813, 1631, 1813, 1631}},
        {"sharing an edge", {1000, 1000, 1425, 630}, {2425, 1000, 1425, 630}, 4, {}},
        {"sharing a corner", {1000, 1000, 1425, 630}, {2425, 1630, 1425, 630}, 4, {}},
        {"one twip apart", {1000, 1000, 1425, 630}, {2426, 1000, 1425, 630}, 2, {2396, 1315, 2396, 1315}},
    };
    for (const Case& c : cases) {
        flow.Reset();
        ObjectRef s = at(0, 0, 0), d = at(1, 0, 0);
        s.Pos = c.src;
        d.Pos = c.dst;
        const int i = draw(s, d);
        EXPECT_EQ(flow.Line(i).Status, c.status) << c.what;
        // Ends are compared for shown lines only, so the empty pairs in the hidden cases are not
        // expectations.
        if (c.status == LineStatus::Shown) {
            EXPECT_EQ(flow.Line(i).points, c.ends) << c.what;
        }
    }
}

TEST_F(FlowTest, ArrowStrokesOfTheExamples)
{
    flow.setLineArrowSource(ArrowStyle::One);
    flow.setLineArrowDest(ArrowStyle::One);
    const int side = draw(at(0, 1000, 1000), at(1, 4000, 1000));
    EXPECT_EQ(flow.Strokes(side).SrcHeadStroke1, (ArrowStroke{2440, 1315, 2623, 1234}));
    EXPECT_EQ(flow.Strokes(side).SrcHeadStroke2, (ArrowStroke{2440, 1315, 2623, 1396}));
    EXPECT_EQ(flow.Strokes(side).DstHeadStroke1, (ArrowStroke{3970, 1315, 3787, 1396}));
    EXPECT_EQ(flow.Strokes(side).DstHeadStroke2, (ArrowStroke{3970, 1315, 3787, 1234}));

    // The source style set above is still in force, so this line has a single head at its source
    // and a double one at its destination. The second head is the first moved back by 135, from
    // 2970 to 2835.
    flow.setLineArrowDest(ArrowStyle::Two);
    const int vertical = draw(at(2, 1000, 1000), at(3, 1000, 3000));
    const LineStrokes& v = flow.Strokes(vertical);
    EXPECT_EQ(v.DstHeadStroke1, (ArrowStroke{1712, 2970, 1631, 2787}));
    EXPECT_EQ(v.DstHeadStroke2, (ArrowStroke{1712, 2970, 1793, 2787}));
    EXPECT_EQ(v.DstBackStroke1, (ArrowStroke{1712, 2835, 1631, 2652}));
    EXPECT_EQ(v.DstBackStroke2, (ArrowStroke{1712, 2835, 1793, 2652}));
    EXPECT_EQ(v.SrcHeadStroke1, (ArrowStroke{1712, 1645, 1793, 1828}));
    EXPECT_EQ(v.SrcHeadStroke2, (ArrowStroke{1712, 1645, 1631, 1828}));
    EXPECT_EQ(v.SrcBackStroke1, ArrowStroke{}); // a style not drawn leaves its strokes alone

    // The direction comes from the clipped ends, not the centres. The ends give 50.48 steps, hence
    // entry 50 and wings 46 and 54; the centres would give 50.6 and so entry 51.
    const int diagonal = draw(at(4, 1000, 1000), at(5, 4000, 3000));
    EXPECT_EQ(flow.Strokes(diagonal).DstHeadStroke1, (ArrowStroke{4235, 2970, 4036, 2949}));
    EXPECT_EQ(flow.Strokes(diagonal).DstHeadStroke2, (ArrowStroke{4235, 2970, 4117, 2808}));
}

TEST_F(FlowTest, LabelPositionsAlongTheLine)
{
    struct Case
    {
        int position;
        int left;
    };
    // The text's centre sits at 3/8, 1/2 or 5/8 of the line from 2440 to 3970. For position 1 that
    // is 2440 + 574 - 300 = 2714. The frame adds 45 on each side, so 600 x 195 becomes 690 x 285.
    for (const Case c : {Case{1, 2714}, Case{2, 2905}, Case{3, 3096}}) {
        flow.Reset();
        flow.setLineTextPosition(c.position);
        flow.setLineTextFillStyle(0);
        const int i = draw(at(0, 1000, 1000), at(1, 4000, 1000));
        flow.SetLineText(i, QStringLiteral("abcde")); // 600 x 195
        EXPECT_EQ(flow.Label(i).Left, c.left) << c.position;
        EXPECT_EQ(flow.Label(i).Top, 1217) << c.position;
        EXPECT_EQ(flow.Frame(i), (LineTextFrame{c.left - 45, 1172, 690, 285})) << c.position;
    }
}

TEST_F(FlowTest, LinesFollowTheirMovedObjects)
{
    ObjectRef a = at(0, 1000, 1000), b = at(1, 4000, 1000), c = at(2, 8000, 8000), d = at(3, 8000, 11000);
    flow.setLineTextFillStyle(0);
    const int ab = draw(a, b);
    const int cd = draw(c, d);
    flow.SetLineText(ab, QStringLiteral("abcde"));
    const PointPair untouched = flow.Line(cd).points;

    // Only the destination moves, down: the line runs from the stored source to the new centre.
    ObjectRef moved = obj(0, 1000, 3000);
    // Only the ID changes, and Index stays 0. The expected ends hold only if the object is matched
    // as ID 1, the destination.
    moved.Bs.ID = 1;
    flow.ObjectMovedOrResized({moved}, 1);
    EXPECT_EQ(flow.Line(ab).dstObj.Pos, moved.Pos);
    EXPECT_EQ(flow.Line(ab).points, (PointPair{1712, 1645, 1712, 2970}));
    EXPECT_EQ(flow.Line(ab).Status, LineStatus::Shown);
    // The label moves with its stored half sizes, without being measured again.
    EXPECT_EQ(flow.Label(ab).Left, 1712 - 300);
    EXPECT_EQ(flow.Label(ab).Top, nearest((1645 + 2970) / 2.0) - 98);
    EXPECT_EQ(flow.Frame(ab).Left, flow.Label(ab).Left - 45);
    EXPECT_EQ(flow.Frame(ab).Width, 690);

    // Onto the source: hidden, at the centres the move gave it; apart again: shown.
    ObjectRef onto = moved;
    onto.Pos = {1100, 1100, 1425, 630};
    flow.ObjectMovedOrResized({onto}, 1);
    EXPECT_EQ(flow.Line(ab).Status, LineStatus::Hidden);
    EXPECT_EQ(flow.Line(ab).points, (PointPair{1712, 1315, 1812, 1415}));
    flow.ObjectMovedOrResized({moved}, 1);
    EXPECT_EQ(flow.Line(ab).Status, LineStatus::Shown);

    // Both ends in one call: the order of the list does not matter.
    ObjectRef a2 = at(0, 1000, 5000), b2 = at(1, 4000, 5000);
    Flow& f = flow;
    f.ObjectMovedOrResized({b2, a2}, 2);
    const PointPair one = f.Line(ab).points;
    // Putting both objects back first makes the second order start from another place, so equal
    // ends are not just left over from the first call.
    f.ObjectMovedOrResized({a, b}, 2);
    f.ObjectMovedOrResized({a2, b2}, 2);
    EXPECT_EQ(f.Line(ab).points, one);
    EXPECT_EQ(one, (PointPair{2440, 5315, 3970, 5315}));
    EXPECT_EQ(flow.Line(cd).points, untouched);
}

TEST_F(FlowTest, DuplicatedLabelSitsBetweenTheCentresUntilAMove)
{
    const ObjectRef a = at(0, 1000, 1000), b = at(1, 4000, 1000);
    const int i = draw(a, b);
    flow.SetLineText(i, QStringLiteral("abcde"));
    EXPECT_EQ(flow.Label(i).Left, 2905);

    const ObjectRef a2 = at(10, 1000, 1000), b2 = at(11, 4000, 1000);
    flow.Duplicate({a, b}, {a2, b2}, false);
    const int copy = 1;
    ASSERT_EQ(flow.Line(copy).srcObj, a2);
    // The ends would give 3205 - 300 = 2905 instead; the 7 twips come from the unequal margins at
    // the two objects.
    EXPECT_EQ(flow.Label(copy).Left, 2912); // the middle of the centres 1712 and 4712, less 300
    // Moving away and back restores the same placement, so the label changes only because it is
    // now placed from the line's ends.
    flow.ObjectMovedOrResized({at(10, 1000, 1200)}, 1);
    flow.ObjectMovedOrResized({a2}, 1);
    EXPECT_EQ(flow.Label(copy).Left, 2905);
}
