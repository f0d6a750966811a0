#pragma once

#include "objects/ObjectTypes.h"

class SelectionVisuals;

// The four bars that show a rectangle being sized. They lie inside the rectangle along its border,
// so the frame's right and bottom coordinates are the bars' own left and top, one bar thickness
// inside the rectangle's edges.
class SizingFrame
{
public:
    enum Bar { Top = 0, Right = 1, Bottom = 2, Left = 3 };

    explicit SizingFrame(SelectionVisuals& visuals);

    void SetFrameTop(int t);
    void SetFrameBottom(int b);
    void SetFrameLeft(int l);
    void SetFrameRight(int r);
    void PlaceSizingFrame(int frameLeft, int frameTop, int frameRight, int frameBottom);
    // All four bars at one point, as a new object's sizing starts.
    void placeAtPoint(int x, int y);

    void show();
    void hide();

    int frameLeft() const;
    int frameTop() const;
    int frameRight() const;
    int frameBottom() const;
    // The rectangle as a new object's sizing reports it.
    ObjectPos newObjectRect() const;

private:
    ObjectPos bar(Bar b) const;
    void setBar(Bar b, const ObjectPos& pos);

    SelectionVisuals& m_visuals;
};
