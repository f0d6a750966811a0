/*
 * Tests the selection of objects by dragging a rectangular band over the page. The first part
 * checks the overlap rule alone, as a table of rectangles against one area. The second plays the
 * whole round: AreaInit shows the band, AreaMouseMove stretches it, and AreaEnd hides it and
 * reports the sorted area to the host. A hook then answers as the host would, by clearing the
 * selection and offering the page's objects one by one.
 */
#include "SelectTestSupport.h"

#include "selection/SelectPublic.h"

namespace {

struct Overlap
{
    const char* name;
    ObjectPos object;
    bool inside;
};

// GoogleTest finds this by its name and argument type, so it must stay in the namespace of
// Overlap. Failures then show the row's name.
void PrintTo(const Overlap& o, std::ostream* os)
{
    *os << o.name;
}

class AreaOverlap : public ::testing::TestWithParam<Overlap>
{
};

// The area is (1000, 1000) to (3000, 3000).
TEST_P(AreaOverlap, FollowsTheStrictEdgeRules)
{
    const Overlap& o = GetParam();
    EXPECT_EQ(Select::IsObjectInsideArea(1000, 1000, 3000, 3000, o.object.Left, o.object.Top, o.object.Width,
                                         o.object.Height),
              o.inside);
}

// Edges that merely meet do not count: in TouchesTheLeftEdge the object ends at 500 + 500 = 1000,
// where the area begins. An object that shares the area's left edge and reaches past the right one
// is outside too. The lambda turns the row names into test names, so they must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    RubberBand, AreaOverlap,
    ::testing::Values(Overlap{"WhollyInside", {1500, 1500, 500, 500}, true},
                      Overlap{"CornerInside", {2500, 2500, 1000, 1000}, true},
                      Overlap{"ContainsTheArea", {500, 500, 3000, 3000}, true},
                      Overlap{"AcrossFromSideToSide", {500, 1500, 3000, 500}, true},
                      Overlap{"AcrossFromTopToBottom", {1500, 500, 500, 3000}, true},
                      Overlap{"TouchesTheLeftEdge", {500, 1500, 500, 500}, false},
                      Overlap{"TouchesTheBottomEdge", {1500, 3000, 500, 500}, false},
                      Overlap{"EqualsTheArea", {1000, 1000, 2000, 2000}, false},
                      Overlap{"FromTheLeftEdgeBeyondTheRight", {1000, 1500, 2500, 500}, false},
                      Overlap{"Outside", {4000, 4000, 500, 500}, false}),
    [](const auto& info) { return std::string(info.param.name); });

class RubberBandSelection : public SelectFixture
{
protected:
    void SetUp() override
    {
        // The base goes first, so the hook is set on a host that is already prepared.
        SelectFixture::SetUp();
        // The host's answer to the area, as the main window gives it.
        host.onSizeOfSelectionArea = [this](int X1, int Y1, int X2, int Y2) {
            select.ClearSelectedObjects();
            // Drawing is off while objects are added, so the handles do not appear for each one.
            // It must be on again before ShowHandles, which then draws the final selection once.
            select.setHandleDrawEnabled(false);
            for (const ObjectRef& o : page)
                SelectPublic::ToggleSelectionInArea(select, o, X1, Y1, X2, Y2);
            select.SelectObjectEnd();
            select.setHandleDrawEnabled(true);
            select.ShowHandles();
        };
    }
    QList<int> selectedSlots() const
    {
        // Returns the objects' index numbers in the control's own order, which the expected lists
        // rely on.
        QList<ObjectRef> objects;
        select.GetSelectedObjects(objects);
        QList<int> indexes;
        for (const ObjectRef& o : objects)
            indexes.append(o.Bs.Index);
        return indexes;
    }

    // Against the band from 1000 to 3000 these are, in order: inside, overlapping a corner, equal
    // to the band, crossing it from side to side, and far away.
    QList<ObjectRef> page = {makeObject(1, 1500, 1500, 500, 500), makeObject(2, 2500, 2500, 1000, 1000),
                             makeObject(3, 1000, 1000, 2000, 2000), makeObject(4, 500, 1500, 3000, 500),
                             makeObject(5, 5000, 5000, 500, 500)};
};

TEST_F(RubberBandSelection, BandFollowsThePointerAndReportsTheNormalisedArea)
{
    // The drag runs from the bottom right to the top left, so the reported corners have to be
    // swapped into order.
    select.AreaInit(3000, 3000);
    EXPECT_EQ(host.take(), QStringList{"BeginResizeOrSelection"});
    EXPECT_TRUE(select.visuals().bandShown());
    // Without the hook nothing gets selected, and the log holds just the area event.
    host.onSizeOfSelectionArea = nullptr;
    select.AreaMouseMove(1000, 1000);
    // The four lines run from the start corner round to it again, by way of the pointer's corner.
    EXPECT_EQ(select.visuals().bandLine(0), QLineF(3000, 3000, 1000, 3000));
    EXPECT_EQ(select.visuals().bandLine(1), QLineF(1000, 3000, 1000, 1000));
    EXPECT_EQ(select.visuals().bandLine(2), QLineF(1000, 1000, 3000, 1000));
    EXPECT_EQ(select.visuals().bandLine(3), QLineF(3000, 1000, 3000, 3000));
    // Both 999.5 and 1000.5 become 1000. The band ends at this point, not at that of the last
    // move.
    select.AreaEnd(999.5f, 1000.5f); // halves to even
    EXPECT_FALSE(select.visuals().bandShown());
    EXPECT_EQ(host.take(), QStringList{"SizeOfSelectionArea(1000,1000,3000,3000)"});

    select.AreaInit(1000, 1000);
    select.AreaEnd(3000, 3000);
    EXPECT_EQ(host.take(),
              (QStringList{"BeginResizeOrSelection", "SizeOfSelectionArea(1000,1000,3000,3000)"}));
}

TEST_F(RubberBandSelection, SelectsWhatMeetsTheBandWithHandlesShownOnce)
{
    select.AreaInit(1000, 1000);
    for (int i = 0; i < 25; ++i)
        select.AreaMouseMove(1000 + 80 * i, 1000 + 80 * i);
    select.AreaEnd(3000, 3000);
    EXPECT_EQ(selectedSlots(), (QList<int>{1, 2, 4})); // not the one equal to the band
    EXPECT_TRUE(select.visuals().handlesShown());
    EXPECT_TRUE(select.visuals().marksShown(0));
    EXPECT_TRUE(select.visuals().marksShown(1));
    // The last menu event has to count the three selected objects, whatever came before it.
    EXPECT_EQ(host.takeMenus().last(), "EnableMenus(2,0,\"\",3)");
}

TEST_F(RubberBandSelection, AZeroSizeBandSelectsOnlyWhatContainsThePoint)
{
    select.AreaInit(1750, 1750);
    select.AreaEnd(1750, 1750);
    // The third object is found here though it was not above: 1750 lies strictly between its edges
    // at 1000 and 3000, while a band equal to it only meets them.
    EXPECT_EQ(selectedSlots(), (QList<int>{1, 3, 4}));
}

TEST_F(RubberBandSelection, AnAlreadySelectedObjectIsLeftSelected)
{
    selectAll({page[0]});
    // Despite its name the call does not take out an object that is selected already and lies in
    // the area.
    SelectPublic::ToggleSelectionInArea(select, page[0], 1000, 1000, 3000, 3000);
    EXPECT_EQ(select.GetNumberOfSelectedObjects(), 1);
    // An object outside the area is not added either, so the count stays at one.
    SelectPublic::ToggleSelectionInArea(select, page[4], 1000, 1000, 3000, 3000); // outside
    EXPECT_EQ(select.GetNumberOfSelectedObjects(), 1);
}

} // namespace
