#pragma once

#include "platform/Colors.h"

#include <QString>

// How the SVG document writes its values.
namespace SvgFormat {

// A fractional value: at most 15 significant digits, no trailing zeros, no exponent, always "."
// as decimal separator (13.5, 12.15, 147.5, 112).
QString number(double value);
// "rgb(r,g,b)" from the low three bytes; a system colour is written like any other value.
QString color(ColorValue value);
// The dash pattern of a pen; empty when none is written (wider pens and solid or unknown styles).
QString dashArray(int penWidth, int penStyle);

} // namespace SvgFormat
