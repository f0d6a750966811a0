/*
 * Pins down how the store finds and places objects: which slot a point hits, which mouse events
 * reach the host, how moved positions are taken over and where a dragged corner snaps. Each test
 * fills the page with add, calls a store method and compares the outcome with numbers worked out
 * by hand. Slot indexes follow the order of the add calls, and the expectations lean on that.
 * Several calls change their arguments in place or report through the host, so arguments, recorded
 * events and stored slots are checked along with return values.
 */
#include "ObjectPageFixture.h"

#include "xml/GeneralXMLElements.h"

#include <cmath>
#include <limits>

namespace {

using HitTest = ObjectPage;

} // namespace

TEST_F(HitTest, EdgesAndTolerance)
{
    // An object from (1000, 2000) to (2425, 2630): 14 twips left or above still hits, 15 does
    // not; the right and bottom edges get no tolerance.
    add(ObjectKind::Rectangle, {1000, 2000, 1425, 630});
    struct Case
    {
        // The fractional rows show that a point is rounded before it is compared: 985.4 becomes
        // 985 and misses, 985.6 becomes 986 and hits, 2425.6 becomes 2426 and lies past the right
        // edge.
        float x, y;
        int expected;
    } cases[] = {
        {986, 2300, 0},     {985, 2300, -1},   {1000, 2300, 0},       {2425, 2300, 0},     {2426, 2300, -1},
        {1500, 1986, 0},    {1500, 1985, -1},  {1500, 2630, 0},       {1500, 2631, -1},    {986, 1986, 0},
        {985.4f, 2300, -1}, {985.6f, 2300, 0}, {2425.4f, 2630.4f, 0}, {2425.6f, 2300, -1},
    };
    for (const Case& c : cases) {
        ObjectRef out;
        // 77 is a marker no object here has; finding it again after a miss proves that the
        // reference is written on a hit only.
        out.Bs.Index = 77;
        EXPECT_EQ(store.GetObjectOnXY(c.x, c.y, out), c.expected) << c.x << "," << c.y;
        EXPECT_EQ(out.Bs.Index, c.expected < 0 ? 77 : c.expected);
        EXPECT_EQ(store.Slot(0).Obj.Pos.Left, 1000); // the test never moves the object
        EXPECT_EQ(store.Slot(0).Obj.Pos.Top, 2000);
    }
}

TEST_F(HitTest, TheNewestObjectWins)
{
    // Object 0 spans 1000 to 3000 and object 1 spans 2000 to 4000 on both axes, so (2500, 2500)
    // lies in both while (1500, 1500) lies in object 0 alone.
    add(ObjectKind::Rectangle, {1000, 1000, 2000, 2000});
    add(ObjectKind::Ellipse, {2000, 2000, 2000, 2000});
    add(ObjectKind::Rectangle, {5000, 5000, 100, 100});
    ObjectRef out;
    EXPECT_EQ(store.GetObjectOnXY(2500, 2500, out), 1);
    EXPECT_EQ(out, ref(1));
    EXPECT_EQ(store.GetObjectOnXY(1500, 1500, out), 0);

    // Restyling the older one changes nothing.
    store.MakeSame(3, refs({0, 1}), ref(1));
    EXPECT_EQ(store.GetObjectOnXY(2500, 2500, out), 1);

    // Written and read back, the later element is still the newer object.
    XmlDocument doc = GeneralXMLElements::CreateXMLDocument();
    ASSERT_TRUE(doc.loadXml(QStringLiteral("<MapPage/>")));
    store.GenerateXMLObjectsDefaultsAndObjects(doc, doc.documentElement(), false, false);
    std::vector<ObjectRecord> records;
    store.ParseXMLObjectsToStructure(doc, doc.documentElement(), records);
    // The page is emptied first, so pasting fills it from slot 0 in record order and the expected
    // index can stay 1.
    store.Reset();
    std::vector<ObjectRef> fresh;
    store.PasteData(records, fresh, 0, 0);
    EXPECT_EQ(store.GetObjectOnXY(2500, 2500, out), 1);

    // A deleted object is not hit; an empty page hits nothing and leaves out_Obj alone.
    store.ObjectsDeleted(refs({1}), 1);
    EXPECT_EQ(store.GetObjectOnXY(2500, 2500, out), 0);
    // Taken while object 2 still exists, since Reset empties the page; the value then serves as
    // the marker that the miss must leave in place.
    const ObjectRef far = ref(2);
    store.Reset();
    out = far;
    EXPECT_EQ(store.GetObjectOnXY(2500, 2500, out), -1);
    EXPECT_EQ(out, far);
}

TEST_F(HitTest, PointsNoIntegerHoldsHitNothing)
{
    // Left plus width is 4294966647, more than an int holds, so the edge has to be worked out in a
    // wider type for the last check to hit.
    add(ObjectKind::Rectangle,
        {2147483000, 0, std::numeric_limits<int>::max(), 100}); // the right edge lies past 32 bits
    ObjectRef out;
    // 3e9 lies between the two edges arithmetically, yet it must miss because it does not fit an
    // int; NaN and infinity must be turned away before any conversion as well.
    for (const float v : {std::nanf(""), std::numeric_limits<float>::infinity(), 3e9f})
        EXPECT_EQ(store.GetObjectOnXY(v, 50, out), -1);
    // 2147483520 is the largest float below 2^31 and lies 520 past the left edge, so the last
    // convertible value still hits.
    EXPECT_EQ(store.GetObjectOnXY(2147483520.0f, 50, out), 0);
}

TEST_F(HitTest, MouseRoutingIsRelativeToThePressedObject)
{
    add(ObjectKind::Rectangle, {1000, 2000, 1425, 630});
    float x = 1100, y = 2150;
    // With -1 the store looks for the object itself, then rewrites x and y relative to its corner:
    // 1100 - 1000 = 100 and 2150 - 2000 = 150.
    EXPECT_TRUE(store.MouseDown(1, 2, x, y, -1));
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 150);
    // Move and up take page coordinates and measure them from the object pressed before, so 1300,
    // 2100 arrives as 300, 100. The first up ends the press, which is why the later calls add no
    // event.
    store.MouseMove(1, 0, 1300, 2100);
    store.MouseUp(1, 0, 1400, 2200);
    store.MouseUp(1, 0, 1400, 2200); // nothing pressed any more
    store.MouseMove(1, 0, 1300, 2100);
    EXPECT_EQ(host.only({"ObjectMouseDown", "ObjectMouseMove", "ObjectMouseUp"}),
              (QStringList{"ObjectMouseDown 0 1 2 100 150", "ObjectMouseMove 0 1 0 300 100",
                           "ObjectMouseUp 0 1 0 400 200"}));

    // A miss presses nothing; a given index is pressed without a test.
    host.events.clear();
    x = 9000, y = 9000;
    EXPECT_FALSE(store.MouseDown(1, 0, x, y, -1));
    EXPECT_EQ(x, 9000);
    x = 9000, y = 9000;
    // (9000, 9000) is far outside object 0, but the given index skips the hit test; the offsets
    // become 9000 - 1000 = 8000 and 9000 - 2000 = 7000.
    EXPECT_TRUE(store.MouseDown(2, 0, x, y, 0));
    EXPECT_EQ(host.events, (QStringList{"ObjectMouseDown 0 2 0 8000 7000"}));
    x = 0;
    EXPECT_FALSE(store.MouseDown(2, 0, x, y, 99)); // no such slot
}

TEST_F(HitTest, MovedObjectsAreShownInSlotOrderAfterAllAreStored)
{
    for (int i = 0; i < 3; ++i)
        add(ObjectKind::Rectangle, {1000 * i, 0, 500, 500});
    store.modified = false;
    // A host that looks into the store while it is being called back, so the events show what was
    // already stored at each ShowObject.
    struct Seen : RecordingObjectsHost
    {
        Objects* store = nullptr;
        void ShowObject(ObjectRef& Obj, bool& bShow) override
        {
            RecordingObjectsHost::ShowObject(Obj, bShow);
            // Every position of the call is stored before the first is shown.
            events << QStringLiteral("left0=%1 left2=%2")
                          .arg(store->Slot(0).Obj.Pos.Left)
                          .arg(store->Slot(2).Obj.Pos.Left);
        }
    } seen;
    seen.store = &store;
    store.setHost(&seen);
    // Handed over in the order 2, 0 while the events are expected as 0, 2: showing follows the
    // slots, not the caller's list.
    std::vector<ObjectRef> moved = refs({2, 0});
    moved[0].Pos = {7000, 70, 700, 700};
    moved[1].Pos = {5000, 50, 500, 500};
    store.ObjectMovedOrResized(moved, 2);
    EXPECT_EQ(seen.events, (QStringList{"ShowObject 0 1", "left0=5000 left2=7000", "ShowObject 2 1",
                                        "left0=5000 left2=7000"}));
    EXPECT_TRUE(store.modified);
    EXPECT_EQ(store.Slot(2).Obj.Pos, (ObjectPos{7000, 70, 700, 700}));
    EXPECT_EQ(store.Slot(2).State, SlotState::Live);

    // A deleted or out-of-range entry ends the taking over; the entries before it stay.
    seen.events.clear();
    store.ObjectsDeleted(refs({1}), 1);
    // Slot 1 is deleted by now, so entry 0 is stored, entry 1 stops the loop and entry 2 with its
    // 22 is not reached.
    std::vector<ObjectRef> more = refs({0, 1, 2});
    more[0].Pos.Left = 11;
    more[2].Pos.Left = 22;
    store.ObjectMovedOrResized(more, 3);
    EXPECT_EQ(store.Slot(0).Obj.Pos.Left, 11);
    EXPECT_EQ(store.Slot(2).Obj.Pos.Left, 7000);
    more[0].Bs.Index = 3; // the spare
    // The very first entry stops the call, so the count of 5, larger than the list, plays no part
    // and the spare slot does not come alive.
    store.ObjectMovedOrResized(more, 5);
    EXPECT_EQ(store.Slot(3).State, SlotState::Spare);
}

TEST_F(HitTest, SnapsToTheNearestNeighbourEdge)
{
    add(ObjectKind::Rectangle, {3000, 1000, 1425, 630}); // centre (3712, 1315)
    add(ObjectKind::Rectangle, {100, 100, 200, 200});    // the object being moved
    struct Case
    {
        // A coordinate snaps when it is less than 105 from the neighbour's left or top edge and
        // the other coordinate is at most 7500 from the neighbour's centre. 2896 is 104 away and
        // snaps, 2895 is 105 away and stays.
        float x, y;
        float expectedX, expectedY;
    } cases[] = {
        {2950, 1200, 3000, 1200}, // |1200 - 1315| = 115 <= 7500
        {2950, 9000, 2950, 9000}, // 7685 > 7500
        {2895, 1200, 2895, 1200}, // exactly 105 away
        {2896, 1200, 3000, 1200}, {3104, 1200, 3000, 1200},
        {3105, 1200, 3105, 1200}, {3700, 950, 3700, 1000}, // vertical: |3700 - 3712| = 12
        {3700, 895, 3700, 895},   {2990, 990, 3000, 1000}, // both
    };
    for (const Case& c : cases) {
        float x = c.x, y = c.y;
        store.FixCoordinatesAccordingToOtherObjects(x, y, refs({1}));
        EXPECT_EQ(x, c.expectedX) << c.x << "," << c.y;
        EXPECT_EQ(y, c.expectedY) << c.x << "," << c.y;
    }
}

TEST_F(HitTest, SnapPrefersTheNearerObjectAndNeverAMovedOrDeletedOne)
{
    add(ObjectKind::Rectangle, {3000, 5000, 1000, 600}); // 0: centre y 5300, far
    add(ObjectKind::Rectangle, {3050, 1000, 1000, 600}); // 1: centre y 1300, near
    add(ObjectKind::Rectangle, {3000, 1000, 1000, 600}); // 2: the moved one
    // Object 0's edge is closer (20 against 30), but its centre is 3900 away in y and object 1's
    // only 100. The distance to the centre decides, so x becomes 3050.
    float x = 3020, y = 1400;
    store.FixCoordinatesAccordingToOtherObjects(x, y, refs({2}));
    EXPECT_EQ(x, 3050);
    x = 3020, y = 1400;
    store.ObjectsDeleted(refs({1}), 1);
    store.FixCoordinatesAccordingToOtherObjects(x, y, refs({2}));
    EXPECT_EQ(x, 3000); // object 0
    x = 3020, y = 1400;
    // Objects 0 and 2 are excluded as moved and object 1 is deleted, so no candidate is left and x
    // stays as it was.
    store.FixCoordinatesAccordingToOtherObjects(x, y, refs({0, 2}));
    EXPECT_EQ(x, 3020);
}
