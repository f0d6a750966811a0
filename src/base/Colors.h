#pragma once

#include <QColor>
#include <cstdint>

// Colour values as pages store them: red in the low byte, then green and blue. A set high bit
// names a system colour whose low byte is the system colour's number. Values only: system colours
// are resolved through the desktop's palette by platform/SystemColors.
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

ColorValue fromQColor(const QColor& c);
} // namespace Colors
