#pragma once

#include "base/Colors.h"

#include <array>

// The quick looks of the object dialog: 24 presets, the note and 48 tile colours.
namespace ObjectLooks {

// -1 in a field leaves that value as it is.
struct Look
{
    ColorValue border;
    ColorValue fill;
    ColorValue text;
    int alignment; // 0 left, 1 right, 2 centred
    int width;
    int style;
    int bold; // 1 bold, 0 not bold
};

inline constexpr int kUnchanged = -1;

const std::array<Look, 24>& presets();
const Look& note();
// Tile n: index = 8 x row + column, row 0 at the top.
const std::array<ColorValue, 48>& tileColors();

} // namespace ObjectLooks
