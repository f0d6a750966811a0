#pragma once

// Mouse input on the page as the window routes it; points in page twips, buttons and shift as
// the page components' codes.
class PlaneMouse
{
public:
    virtual ~PlaneMouse() = default;
    virtual void planeMouseDown(int /*Button*/, int /*Shift*/, float /*x*/, float /*y*/) {}
    virtual void planeMouseMove(int /*Button*/, int /*Shift*/, float /*x*/, float /*y*/) {}
    virtual void planeMouseUp(int /*Button*/, int /*Shift*/, float /*x*/, float /*y*/) {}
    virtual void planeDoubleClick(float /*x*/, float /*y*/) {}
};
