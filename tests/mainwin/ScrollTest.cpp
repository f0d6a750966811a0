#include "MainWinTestSupport.h"

#include "mainwin/DrawPlane.h"
#include "mainwin/PageMediator.h"
#include "mainwin/PageView.h"
#include "mainwin/ScrollRules.h"

#include "base/GeneralFunctions.h"

#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

ScrollView view()
{
    ScrollView v;
    v.baseWidth = 14140; // a viewport of 14140 x 9000 twips
    v.baseHeight = 9000;
    v.hMax = 16160;
    v.vMax = 9300;
    v.hValue = 3000;
    v.vValue = 3000;
    return v;
}

TEST(Scroll, BarsMoveThePage)
{
    auto w = startedWindow();
    QScrollBar* h = w->DrawBase()->HScroll();
    QScrollBar* v = w->DrawBase()->VScroll();
    h->setValue(1500);
    v->setValue(750);
    EXPECT_EQ(w->drawPlane()->pos(), QPoint(-100, -50));
    // A click on the bar's track moves one large step.
    QTest::mouseClick(v, Qt::LeftButton, {}, QPoint(v->width() / 2, v->height() - 30));
    EXPECT_EQ(v->value(), 1500);
    EXPECT_EQ(w->drawPlane()->pos(), QPoint(-100, -100));
}

TEST(AutoScroll, OneAxisPerStepAThirdOfTheDistanceOutside)
{
    // Visible right edge at 14140 - 240 + 3000 - 60 = 16840, bottom at 9000 - 240 + 3000 - 60 = 11700.
    struct Case
    {
        float x, y;
        int axis, h, v;
    };
    const Case cases[] = {
        {16840 + 300, 5000, ScrollRules::Horizontal, 3100, 3000},        // right
        {16840 + 300, 11700 + 600, ScrollRules::Horizontal, 3100, 3000}, // right and down: only x
        {3000 - 300, 5000, ScrollRules::Horizontal, 2900, 3000},         // left
        {5000, 11700 + 600, ScrollRules::Vertical, 3000, 3200},          // down
        {5000, 3000 - 600, ScrollRules::Vertical, 3000, 2800},           // up
        {5000, 5000, ScrollRules::None, 3000, 3000},                     // inside
        {30000, 5000, ScrollRules::Horizontal, 16160, 3000},             // beyond the page's width
        {-1, 5000, ScrollRules::Horizontal, 0, 3000},                    // left of the page's origin
        {5000, 18000, ScrollRules::Vertical, 3000, 9300},                // beyond the page's height
        {5000, -1, ScrollRules::Vertical, 3000, 0},
    };
    for (const Case& c : cases) {
        ScrollView v = view();
        EXPECT_EQ(ScrollRules::autoScrollToPoint(v, c.x, c.y), c.axis) << c.x << "," << c.y;
        EXPECT_EQ(v.hValue, c.h) << c.x << "," << c.y;
        EXPECT_EQ(v.vValue, c.v) << c.x << "," << c.y;
    }
    // A step that would pass the maximum is not taken.
    ScrollView v = view();
    v.hMax = 16100;
    v.hValue = 16080; // right edge at 29920: a third of 70 more would pass the maximum
    ScrollRules::autoScrollToPoint(v, 29990, 5000);
    EXPECT_EQ(v.hValue, 16080);
}

TEST(IntoView, ScrollsTheLeastThatShowsARectangleWithItsMargin)
{
    // Visible from 3000 to 16840 across and from 3000 to 11700 down; the margin is 195.
    struct Case
    {
        int left, top, right, bottom;
        int h, v;
    };
    const Case cases[] = {
        {5000, 5000, 6000, 6000, 3000, 3000},      // in view: nothing moves
        {3000, 3000, 16840, 11700, 3000, 3000},    // just in view
        {15000, 5000, 17000, 6000, 3355, 3000},    // right: its right edge and the margin come in
        {1000, 5000, 2000, 6000, 805, 3000},       // left: its left edge less the margin
        {5000, 14000, 6000, 15000, 3000, 6495},    // below
        {5000, 100, 6000, 600, 3000, 0},           // above, held at the bar's minimum
        {28800, 17500, 29900, 17900, 16160, 9300}, // near the page's end, held at the maxima
        {10000, 5000, 30000, 6000, 9805, 3000},    // wider than the view: its left edge
    };
    for (const Case& c : cases) {
        ScrollView v = view();
        const bool moved = c.h != 3000 || c.v != 3000;
        EXPECT_EQ(ScrollRules::intoView(v, c.left, c.top, c.right, c.bottom), moved)
            << c.left << "," << c.top;
        EXPECT_EQ(v.hValue, c.h) << c.left << "," << c.top;
        EXPECT_EQ(v.vValue, c.v) << c.left << "," << c.top;
    }
}

TEST(AutoScroll, WindowScrollsNearEachEdgeAndRepeatsByTimer)
{
    auto w = startedWindow();
    PageView* page = w->DrawBase();
    page->HScroll()->setValue(3000);
    page->VScroll()->setValue(3000);
    const ScrollView v = page->scrollView();
    const float right = float(v.baseWidth - 240 + 3000 - 60);
    const float bottom = float(v.baseHeight - 240 + 3000 - 60);
    struct Case
    {
        float x, y;
        int dh, dv;
    };
    w->state().bNoAutoScroll = false; // as while the left button is held after a press on the page
    const Case cases[] = {{right + 300, 5000, 100, 0},
                          {3000 - 300, 5000, -100, 0},
                          {5000, bottom + 300, 0, 100},
                          {5000, 3000 - 300, 0, -100}};
    for (const Case& c : cases) {
        page->HScroll()->setValue(3000);
        page->VScroll()->setValue(3000);
        w->mediator().AutoScrollToPoint(c.x, c.y);
        EXPECT_EQ(page->HScroll()->value(), 3000 + c.dh);
        EXPECT_EQ(page->VScroll()->value(), 3000 + c.dv);
        EXPECT_EQ(w->drawPlane()->pos(),
                  QPoint(-GeneralFunctions::roundHalfEven(page->HScroll()->value() / 15.0),
                         -GeneralFunctions::roundHalfEven(page->VScroll()->value() / 15.0)));
        // The pointer stays beyond the edge: the page goes on moving without further mouse moves.
        EXPECT_TRUE(page->autoScrollPending());
        const int h1 = page->HScroll()->value(), v1 = page->VScroll()->value();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return page->HScroll()->value() != h1 || page->VScroll()->value() != v1; }));
        page->stopAutoScroll();
    }
}

TEST(DragOverScroll, StepsNearEachEdgeAndJumpsAtThePageEnd)
{
    // Right edge a = 16840 and bottom b = 11700 in page twips.
    struct Case
    {
        float x, y;
        int h, v;
    };
    const Case cases[] = {
        {16840 - 900, 5000, 3015, 3000}, // within 1000 of the right edge
        {16840 - 300, 5000, 3030, 3000}, // within 400
        {29500, 5000, 16160, 3000},      // within 1000 of the page's right end
        {3000 + 900, 5000, 2985, 3000},  // within 1000 of the left edge
        {3000 + 300, 5000, 2970, 3000},  // within 400
        {-5, 5000, 0, 3000},             // left of the page
        {5000, 11700 - 900, 3000, 3015}, // bottom
        {5000, 11700 - 300, 3000, 3030},
        {5000, 17700, 3000, 9300},      // within 400 of the page's bottom end
        {5000, 3000 + 900, 3000, 2985}, // top
        {5000, 3000 + 300, 3000, 2970},
        {5000, 5000, 3000, 3000}, // not near any edge
    };
    for (const Case& c : cases) {
        ScrollView v = view();
        ScrollRules::dragOver(v, c.x, c.y);
        EXPECT_EQ(v.hValue, c.h) << c.x << "," << c.y;
        EXPECT_EQ(v.vValue, c.v) << c.x << "," << c.y;
    }
    // Twenty twips below the maximum there is no room for a step.
    ScrollView v = view();
    v.hValue = v.hMax - 20;
    // Within 1000 of the right edge but not of the page's end.
    ScrollRules::dragOver(v, float(14140 - 240 + v.hValue - 60 - 990), 5000);
    EXPECT_EQ(v.hValue, v.hMax - 20);
}

TEST(DragOverScroll, BlockedAfterADropAndOnReadOnlyPages)
{
    auto w = startedWindow();
    PageView* page = w->DrawBase();
    PageMediator& m = w->mediator();
    const auto dragNearRight = [&] {
        page->HScroll()->setValue(3000);
        m.DragObject(QRect(4000, 4000, 1425, 630));
        const ScrollView v = page->scrollView();
        m.DragOver(float(v.baseWidth - 240 + 3000 - 60 - 300), 5000);
        const int value = page->HScroll()->value();
        m.DragDrop(20000, 20000); // outside the legal area: nothing moves
        return value;
    };
    EXPECT_EQ(dragNearRight(), 3030);
    EXPECT_TRUE(w->state().bFullRepaintPending);
    w->state().bNoDragScroll = true;
    EXPECT_EQ(dragNearRight(), 3000);
    w->state().bNoDragScroll = false;
    w->state().bReadOnly = true;
    EXPECT_EQ(dragNearRight(), 3000);
}

TEST(DragOverScroll, NewObjectDropBlocksScrollingFor1500Ms)
{
    auto w = startedWindow();
    PageMediator& m = w->mediator();
    w->state().iActiveTool = 2;
    w->state().bCreatingByDrag = true;
    m.DragObject(QRect(3000, 3000, 1425, 630));
    m.DragDrop(3000, 3000);
    EXPECT_EQ(w->ObjectStorage().GetNumberOfObjects(), 1);
    EXPECT_TRUE(w->state().bNoDragScroll);
    EXPECT_TRUE(m.TimerNoScroll().isActive());
    EXPECT_EQ(m.TimerNoScroll().interval(), 1500);
    EXPECT_EQ(w->state().iActiveTool, 0);
}

} // namespace
