/*
 * Works out new scroll bar values for a drag near an edge, for a pointer beyond the visible area
 * and for a rectangle to be shown. Points arrive in page coordinates; since the page sits at minus
 * the bar values, adding planeLeft or planeTop gives the distance from the visible left or top
 * edge. The first two rules change at most one axis per call and try horizontal first, while
 * intoView sets both.
 */
#include "ScrollRules.h"

#include "base/GeneralFunctions.h"

#include <algorithm>

using GeneralFunctions::roundHalfEven;

namespace {
// Toward the end of a range by a small step, only with room for the larger step.
void stepForward(int& value, int max, bool nearEdge)
{
    // With max 1000, a value of 970 may move to 985 or 1000, but 971 stays put, so a step never
    // passes the end.
    if (value + 30 <= max)
        value += nearEdge ? 30 : 15;
}
void stepBack(int& value, int min, bool nearEdge)
{
    if (value - 30 < min)
        value = min;
    else
        value -= nearEdge ? 30 : 15;
}
bool takeIfInRange(int& value, int candidate, int min, int max)
{
    if (candidate < min || candidate > max)
        return false;
    value = candidate;
    return true;
}
// Room left around a rectangle scrolled into view: one arrow key's step.
constexpr int kViewMargin = 195;

// The value that shows the span from..to in a visible length starting at the value.
int spanIntoView(int value, int visible, int from, int to, int min, int max)
{
    if (visible <= 0 || (from >= value && to <= value + visible))
        return value;
    // With 5000 visible from 0, the span 6000 to 7000 fits, as 1000 + 390 is at most 5000, and the
    // value becomes 7000 - 5000 + 195 = 2195.
    const bool fits = to - from + 2 * kViewMargin <= visible;
    const int wanted = (from < value || !fits) ? from - kViewMargin : to - visible + kViewMargin;
    // std::clamp needs its lower bound not above its upper one, so a max below min is raised to
    // min.
    return std::clamp(wanted, min, std::max(min, max));
}
} // namespace

ScrollRules::Axis ScrollRules::dragOver(ScrollView& v, float x, float y)
{
    // The page x of the visible right edge less 60: width 10000, bar 240 and value 500 give 10200,
    // so steps begin past 9200 and grow past 9800.
    const int a = roundHalfEven(double(v.baseWidth) - v.vScrollWidth - v.planeLeft() - 60);
    if (x > a - 1000) {
        if (x + 1000 >= v.planeWidth)
            v.hValue = v.hMax;
        else
            stepForward(v.hValue, v.hMax, x > a - 400);
        // The result names the edge zone even when the value did not move, and the vertical zones
        // are then not tried.
        return Horizontal;
    }
    if (v.planeLeft() + x < 1000) {
        if (x <= -1)
            v.hValue = v.hMin;
        else
            stepBack(v.hValue, v.hMin, v.planeLeft() + x < 400);
        return Horizontal;
    }
    const int b = roundHalfEven(double(v.baseHeight) - v.hScrollHeight - v.planeTop() - 60);
    if (y > b - 1000) {
        if (y + 400 >= v.planeHeight)
            v.vValue = v.vMax;
        else
            stepForward(v.vValue, v.vMax, y > b - 400);
        return Vertical;
    }
    if (v.planeTop() + y < 1000) {
        if (y <= -1)
            v.vValue = v.vMin;
        else
            stepBack(v.vValue, v.vMin, v.planeTop() + y < 400);
        return Vertical;
    }
    return None;
}

ScrollRules::Axis ScrollRules::autoScrollToPoint(ScrollView& v, float x, float y)
{
    const int r = roundHalfEven(double(v.baseWidth) - v.vScrollWidth - v.planeLeft() - 60);
    if (x > r) {
        // With r 10200, value 500 and x 10500, a third of the 300 outside is added, which gives
        // 600.
        const int c = x >= v.planeWidth ? v.hMax : roundHalfEven(v.hValue + (double(x) - r) / 3.0);
        takeIfInRange(v.hValue, c, v.hMin, v.hMax);
        return Horizontal;
    }
    if (v.planeLeft() + x < 0) {
        const int c = x <= -1 ? v.hMin : roundHalfEven(v.hValue + (double(v.planeLeft()) + x) / 3.0);
        takeIfInRange(v.hValue, c, v.hMin, v.hMax);
        return Horizontal;
    }
    const int b = roundHalfEven(double(v.baseHeight) - v.hScrollHeight - v.planeTop() - 60);
    if (y > b) {
        const int c = y >= v.planeHeight ? v.vMax : roundHalfEven(v.vValue + (double(y) - b) / 3.0);
        takeIfInRange(v.vValue, c, v.vMin, v.vMax);
        return Vertical;
    }
    if (v.planeTop() + y < 0) {
        const int c = y <= -1 ? v.vMin : roundHalfEven(v.vValue + (double(v.planeTop()) + y) / 3.0);
        takeIfInRange(v.vValue, c, v.vMin, v.vMax);
        return Vertical;
    }
    return None;
}

bool ScrollRules::intoView(ScrollView& v, int left, int top, int right, int bottom)
{
    // The visible area ends before the scroll bars, with the margin the auto-scroll keeps there.
    const int x = spanIntoView(v.hValue, v.baseWidth - v.vScrollWidth - 60, left, right, v.hMin, v.hMax);
    const int y = spanIntoView(v.vValue, v.baseHeight - v.hScrollHeight - 60, top, bottom, v.vMin, v.vMax);
    const bool changed = x != v.hValue || y != v.vValue;
    v.hValue = x;
    v.vValue = y;
    return changed;
}
