#pragma once

// The scroll position of the page and the two auto-scroll rules, on plain values (twips). The page
// sits at minus the bars' values inside its viewport.
struct ScrollView
{
    int baseWidth = 0; // the viewport
    int baseHeight = 0;
    int vScrollWidth = 240;
    int hScrollHeight = 240;
    int planeWidth = 30000;
    int planeHeight = 18000;
    int hValue = 0, hMin = 0, hMax = 0;
    int vValue = 0, vMin = 0, vMax = 0;

    int planeLeft() const { return -hValue; }
    int planeTop() const { return -vValue; }
};

namespace ScrollRules {
enum Axis { None = 0, Horizontal = 1, Vertical = 2 };
// A drag (a frame or a tool dragged over the page) at page point x, y: one small step towards
// the edge it is near, or to the end of the range near the page's own end. Horizontal first.
Axis dragOver(ScrollView& v, float x, float y);
// The mouse dragged beyond the visible area at page point x, y: a third of the distance outside,
// or to the end of the range beyond the page's own end. A value outside the range is not taken.
Axis autoScrollToPoint(ScrollView& v, float x, float y);
// Brings the page rectangle from left, top to right, bottom into the visible area with the least
// scrolling and a small margin; a rectangle wholly visible already leaves the page where it is,
// and one larger than the area shows its top left corner. True when a value changed.
bool intoView(ScrollView& v, int left, int top, int right, int bottom);
} // namespace ScrollRules
