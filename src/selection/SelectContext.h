#pragma once

#include "selection/SelectEvents.h"

// What the parts of the selection control read but never change: the host, the plane, the
// minimum object size and the two switches. The control alone sets them.
struct SelectContext
{
    SelectEvents* host = nullptr;
    float MinWidth = 0;
    float MinHeight = 0;
    int lPlaneWidth = 0;
    int lPlaneHeight = 0;
    bool bInitDone = false;
    bool HandleDrawEnabled = true;
    bool EnableResize = true;

    SelectEvents& events() const
    {
        static SelectEvents nobody;
        return host ? *host : nobody;
    }
};
