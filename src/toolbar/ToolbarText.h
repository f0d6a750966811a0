#pragma once

#include <QString>

namespace ToolbarText {

// The number a text begins with: leading blanks skipped, then sign, digits, a decimal point and an
// exponent as far as they form a number; 0 when the text does not begin with one.
double leadingNumber(const QString& text);

} // namespace ToolbarText
