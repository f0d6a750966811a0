/*
 * Keeps four bars in the shape of a rectangle while its edges are moved one at a time. The bars in
 * SelectionVisuals are the only state: the getters read edges from them, and each setter works out
 * the new length from the bar on the opposite side. PlaceSizingFrame or placeAtPoint therefore has
 * to set all four before an edge is moved.
 */
#include "SizingFrame.h"

#include "selection/SelectionTypes.h"
#include "selection/SelectionVisuals.h"

using SelectMetrics::FrameBarThickness;

namespace {

// A length that comes out negative is replaced, so the bars stay drawable.
int lengthOr(int length, int replacement)
{
    return length < 0 ? replacement : length;
}

} // namespace

SizingFrame::SizingFrame(SelectionVisuals& visuals) : m_visuals(visuals) {}

ObjectPos SizingFrame::bar(Bar b) const
{
    return m_visuals.bar(b);
}

void SizingFrame::setBar(Bar b, const ObjectPos& pos)
{
    m_visuals.setBar(b, pos);
}

void SizingFrame::SetFrameTop(int t)
{
    // With the bottom bar at 1000, a top of 400 gives side bars 600 high; a top of 1100 would give
    // -100 and falls back to 75.
    const int h = lengthOr(bar(Bottom).Top - t, 75);
    for (Bar b : {Left, Right}) {
        ObjectPos p = bar(b);
        p.Height = h;
        p.Top = t;
        setBar(b, p);
    }
    ObjectPos top = bar(Top);
    top.Top = t;
    setBar(Top, top);
}

void SizingFrame::SetFrameBottom(int b)
{
    ObjectPos bottom = bar(Bottom);
    bottom.Top = b;
    setBar(Bottom, bottom);
    // The right bar's top stands for the frame's top, which holds because SetFrameTop moves both
    // side bars along with the top bar.
    const int h = lengthOr(b - bar(Right).Top, 135);
    for (Bar side : {Left, Right}) {
        ObjectPos p = bar(side);
        p.Height = h;
        setBar(side, p);
    }
}

void SizingFrame::SetFrameLeft(int l)
{
    for (Bar b : {Top, Bottom, Left}) {
        ObjectPos p = bar(b);
        p.Left = l;
        setBar(b, p);
    }
    // Right.Left is the inner side of the right bar, so one thickness is added to reach its outer
    // side: from 100 to a right bar at 500 the width is 445.
    const int w = lengthOr(bar(Right).Left - l + FrameBarThickness, FrameBarThickness);
    for (Bar b : {Top, Bottom}) {
        ObjectPos p = bar(b);
        p.Width = w;
        setBar(b, p);
    }
}

void SizingFrame::SetFrameRight(int r)
{
    const int w = lengthOr(r - bar(Top).Left + FrameBarThickness, FrameBarThickness);
    for (Bar b : {Top, Bottom}) {
        ObjectPos p = bar(b);
        p.Width = w;
        setBar(b, p);
    }
    ObjectPos right = bar(Right);
    right.Left = r;
    setBar(Right, right);
}

void SizingFrame::PlaceSizingFrame(int fl, int ft, int fr, int fb)
{
    // A rectangle of a bar's thickness or less leaves no length; the first move sets the bars again.
    const int sideHeight = qMax(0, fb - ft);
    const int crossWidth = qMax(0, fr - fl + FrameBarThickness);
    setBar(Top, {fl, ft, crossWidth, FrameBarThickness});
    setBar(Bottom, {fl, fb, crossWidth, FrameBarThickness});
    setBar(Left, {fl, ft, FrameBarThickness, sideHeight});
    setBar(Right, {fr, ft, FrameBarThickness, sideHeight});
}

// The side bars start with no height, so newObjectRect read straight after this gives 45 by 45.
void SizingFrame::placeAtPoint(int x, int y)
{
    setBar(Top, {x, y, FrameBarThickness, FrameBarThickness});
    setBar(Bottom, {x, y, FrameBarThickness, FrameBarThickness});
    setBar(Left, {x, y, FrameBarThickness, 0});
    setBar(Right, {x, y, FrameBarThickness, 0});
}

void SizingFrame::show()
{
    m_visuals.setBarsShown(true);
}

void SizingFrame::hide()
{
    m_visuals.setBarsShown(false);
}

int SizingFrame::frameLeft() const
{
    return bar(Left).Left;
}

int SizingFrame::frameTop() const
{
    return bar(Top).Top;
}

int SizingFrame::frameRight() const
{
    return bar(Right).Left;
}

int SizingFrame::frameBottom() const
{
    return bar(Bottom).Top;
}

ObjectPos SizingFrame::newObjectRect() const
{
    const ObjectPos top = bar(Top);
    // The side bars stop where the bottom bar begins, so its thickness is added here; the top
    // bar's width already includes the right bar. A frame placed at 100, 200, 500, 700 gives 445
    // by 545.
    return {top.Left, top.Top, top.Width, bar(Right).Height + FrameBarThickness};
}
