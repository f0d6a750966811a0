#pragma once

struct SelectContext;
class SelectionVisuals;

// The dotted band a pointer-tool press on the empty page draws; at the release the host hears the
// area and selects what meets it.
class RubberBand
{
public:
    RubberBand(const SelectContext& context, SelectionVisuals& visuals);

    void AreaInit(float x, float Y);
    void AreaMouseMove(float giX, float giY);
    void AreaEnd(float giX, float giY);

    // Whether the object meets the area. Every comparison is strict, so an object that only
    // touches the area's edges does not count.
    static bool IsObjectInsideArea(int Area_X1, int Area_Y1, int Area_X2, int Area_Y2, int Object_left,
                                   int Object_top, int Object_width, int Object_height);

    // Counts pointer moves; the line tool's preview shares it to follow every second move.
    int moveCounter() const { return m_moveCounter; }
    void setMoveCounter(int counter) { m_moveCounter = counter; }

private:
    const SelectContext& m_context;
    SelectionVisuals& m_visuals;
    int m_moveCounter = 0;
};
