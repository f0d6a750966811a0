/*
 * Holds the object dialog's fixed looks and colours as tables made at compile time. Each function
 * returns a reference to a static table, so the reference stays valid for the whole run and
 * nothing is copied. Two small helpers fill in the rows that differ only in their colours.
 */
#include "ObjectLooks.h"

namespace {

using Colors::rgb;
using ObjectLooks::Look;
constexpr int U = ObjectLooks::kUnchanged;

// Only the fill varies: border and text are black, the text is centred and bold, and the border is
// 2 wide.
constexpr Look plainBold(ColorValue fill)
{
    return {rgb(0, 0, 0), fill, rgb(0, 0, 0), 2, 2, 1, 1};
}

// Light text on a wide border, not bold; the object keeps its own alignment.
constexpr Look band(ColorValue border, ColorValue fill)
{
    return {border, fill, rgb(239, 239, 239), U, 4, 1, 0};
}

} // namespace

const std::array<Look, 24>& ObjectLooks::presets()
{
    // Rows follow the field order of Look, and a row's position is its only key: 0 to 10 are
    // written out, 11 to 15 come from plainBold and 16 to 23 from band. A missing row would still
    // compile and leave an all-zero look at the end.
    static constexpr std::array<Look, 24> looks = {{
        {rgb(100, 100, 100), rgb(255, 255, 255), rgb(0, 0, 0), 2, 1, 1, 0},
        {rgb(255, 255, 0), rgb(255, 255, 0), rgb(0, 0, 128), 0, 2, 1, U},
        {rgb(110, 110, 0), rgb(128, 128, 0), rgb(255, 255, 255), 0, 2, 1, U},
        {rgb(160, 160, 160), rgb(192, 192, 192), rgb(255, 255, 255), 0, 2, 1, 1},
        {rgb(25, 25, 25), rgb(0, 0, 0), rgb(235, 235, 235), 0, 2, 1, 1},
        {rgb(217, 0, 0), rgb(255, 0, 0), rgb(0, 0, 0), 0, 2, 1, U},
        {rgb(90, 0, 0), rgb(128, 0, 0), rgb(255, 255, 0), 0, 2, 1, U},
        {rgb(0, 217, 0), rgb(0, 255, 0), rgb(0, 0, 128), 0, 2, 1, U},
        {rgb(0, 110, 0), rgb(0, 128, 0), rgb(255, 255, 255), 0, 2, 1, U},
        {rgb(0, 0, 150), rgb(0, 0, 255), rgb(255, 255, 255), 0, 2, 1, U},
        {rgb(0, 0, 100), rgb(0, 0, 128), rgb(255, 255, 0), 0, 2, 1, U},
        plainBold(rgb(255, 255, 128)),
        plainBold(rgb(192, 192, 192)),
        plainBold(rgb(255, 128, 128)),
        plainBold(rgb(128, 255, 128)),
        plainBold(rgb(128, 255, 255)),
        band(rgb(0, 128, 192), rgb(0, 128, 192)),
        band(rgb(128, 128, 192), rgb(128, 128, 192)),
        band(rgb(128, 0, 0), rgb(128, 0, 0)),
        band(rgb(0, 85, 0), rgb(0, 85, 0)),
        band(rgb(140, 202, 41), rgb(140, 202, 41)),
        band(rgb(220, 60, 0), rgb(220, 60, 0)),
        band(rgb(223, 223, 223), rgb(128, 128, 192)),
        band(rgb(223, 223, 223), rgb(0, 128, 192)),
    }};
    return looks;
}

const Look& ObjectLooks::note()
{
    // The same values as preset 1, but a separate copy: changing one leaves the other as it was.
    static constexpr Look look = {rgb(255, 255, 0), rgb(255, 255, 0), rgb(0, 0, 128), 0, 2, 1, U};
    return look;
}

const std::array<ColorValue, 48>& ObjectLooks::tileColors()
{
    // The source has five colours to a line, while a tile row has eight, so count entries, not
    // lines. Row 1, column 0 is index 8, which is rgb(231, 72, 86) on the second line.
    static constexpr std::array<ColorValue, 48> tiles = {
        rgb(255, 185, 0),   rgb(255, 140, 0),  rgb(247, 99, 12),   rgb(202, 80, 16),   rgb(218, 59, 1),
        rgb(239, 105, 80),  rgb(209, 52, 56),  rgb(255, 67, 67),   rgb(231, 72, 86),   rgb(232, 17, 35),
        rgb(234, 0, 94),    rgb(195, 0, 82),   rgb(227, 0, 140),   rgb(191, 0, 119),   rgb(194, 57, 179),
        rgb(154, 0, 139),   rgb(0, 120, 215),  rgb(0, 99, 177),    rgb(142, 140, 216), rgb(107, 105, 214),
        rgb(135, 100, 184), rgb(116, 77, 169), rgb(177, 70, 194),  rgb(136, 23, 152),  rgb(0, 153, 188),
        rgb(45, 125, 154),  rgb(0, 183, 195),  rgb(3, 131, 135),   rgb(0, 178, 148),   rgb(1, 133, 116),
        rgb(0, 204, 106),   rgb(16, 137, 62),  rgb(122, 117, 116), rgb(93, 90, 88),    rgb(104, 118, 138),
        rgb(81, 92, 107),   rgb(86, 124, 115), rgb(72, 104, 96),   rgb(73, 130, 5),    rgb(16, 124, 16),
        rgb(118, 118, 118), rgb(76, 74, 62),   rgb(105, 121, 126), rgb(74, 84, 89),    rgb(100, 124, 100),
        rgb(82, 94, 84),    rgb(132, 117, 69), rgb(126, 115, 95),
    };
    return tiles;
}
