#pragma once

#include "FlowTypes.h"
#include "base/Colors.h"

#include <cstdint>

// The style that new lines get, as the control's persisted properties hold it.
struct LineDefaultStyle
{
    int LineBorderWidth = 1;
    ColorValue LineBorderColor = 0x646464;
    int LineBorderStyle = 1;
    int lineTextStyle = 0;
    ColorValue lineTextForeColor = 0;
    ColorValue lineTextBackColor = 0xFFFFFF;
    int lineTextPosition = 2;
    int LineArrowSource = 0;
    int LineArrowDest = 0;
    int LineTextFillStyle = 1;
    std::int32_t DrawPlane = 0;
    bool KeyControlDown = false;
    bool operator==(const LineDefaultStyle&) const = default;

    // The text and arrow part of the style, as a new line or "use defaults" gives it a line.
    void applyTextAndArrows(FlowLine& l) const
    {
        l.LineArrowDest = LineArrowDest;
        l.LineArrowSource = LineArrowSource;
        l.LineTextFillStyle = LineTextFillStyle;
        l.lineTextStyle = lineTextStyle;
        l.lineTextPosition = lineTextPosition;
        l.lineTextForeColor = lineTextForeColor;
        l.lineTextBackColor = lineTextBackColor;
    }
};
