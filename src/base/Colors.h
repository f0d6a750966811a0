#pragma once

#include <QColor>
#include <cstdint>

// Colour values as pages store them: red in the low byte, then green and blue. A set high bit
// names a system colour whose low byte is the system colour's number.
using ColorValue = std::uint32_t;

namespace Colors {
constexpr ColorValue SystemFlag = 0x80000000u;
constexpr ColorValue WindowText = 0x80000008u;
constexpr ColorValue White = 0xFFFFFFu;
constexpr ColorValue Black = 0x000000u;

constexpr ColorValue rgb(int r, int g, int b)
{
    return static_cast<ColorValue>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr bool isSystem(ColorValue c)
{
    return (c & SystemFlag) != 0;
}

// The colour to paint with where what it is drawn on follows the desktop's palette: the program's
// own controls. System colours resolve through the application palette.
QColor toQColor(ColorValue c);

// The colour to paint with on a ground that stays light whatever the desktop's palette: a page
// (white unless it stores a colour, its objects filled white unless they store one) and all that
// is drawn on it, its printouts and pictures, the previews of its colours in the properties
// windows, and the main window's light panes and toolbars. A system colour resolves through the
// application palette while that palette is light, and as on a light desktop otherwise, so that it
// stands out from its ground as much as it does there.
QColor onLightGround(ColorValue c);
ColorValue fromQColor(const QColor& c);
} // namespace Colors
