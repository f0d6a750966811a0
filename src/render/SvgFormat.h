#pragma once

#include "base/Colors.h"

#include <QString>

// How the SVG document writes its values.
namespace SvgFormat {

// Room for any text of numberText() or colorText() with its closing NUL.
constexpr int kTextSize = 24;

// A fractional value: at most 15 significant digits, no trailing zeros, no exponent, always "."
// as decimal separator (13.5, 12.15, 147.5, 112).
QString number(double value);
// The same as NUL-terminated text in out, for the values an export writes in bulk: whole numbers
// and halves below a thousand billion. False, with out untouched, for any other value.
bool numberText(double value, char (&out)[kTextSize]);
// "rgb(r,g,b)" from the low three bytes; a system colour is written like any other value.
QString color(ColorValue value);
// The same as NUL-terminated text in out.
void colorText(ColorValue value, char (&out)[kTextSize]);
// The dash pattern of a pen; empty when none is written (wider pens and solid or unknown styles).
QString dashArray(int penWidth, int penStyle);
// The same as a fixed text; null when none is written.
const char* dashArrayText(int penWidth, int penStyle);

// A text drawn at a point, with the characters the screen shows on its one line: a vertical tab or
// form feed (the line breaks of copied word-processor text) is a blank, and a lone CR or LF, which
// the screen does not draw, is left out; other renderers would break the line there or show a gap.
QString lineText(const QString& text);

} // namespace SvgFormat
