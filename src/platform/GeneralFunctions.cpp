/*
 * Does the small sums on positions, units, colours and numbers read from documents. Halves go to
 * the even neighbour throughout, so results agree wherever a value is rounded. Bad document text
 * is reported by throwing ZlError.
 */
#include "GeneralFunctions.h"

#include "SystemInfo.h"
#include "ZlError.h"

#include <cmath>
#include <cstdlib>

namespace GeneralFunctions {

int roundHalfEven(double value)
{
    // nearbyint rounds in the current mode, which is to-nearest-even unless someone changed it.
    return static_cast<int>(std::nearbyint(value));
}

int GetCenter(int position, int size)
{
    // Dividing by 2.0 keeps the half for the rounding: position 10 and size 5 give 12.5 and so 12,
    // position 11 gives 13.5 and so 14.
    return roundHalfEven(position + size / 2.0);
}

bool IsPointInLineBounds(int x, int y, int& X1, int& Y1, int X2, int Y2)
{
    // Moves the caller's X1 onto x when they are less than 15 apart, and Y1 likewise below, even
    // if the result is then false. With X1 at 100 and x at 110, X1 becomes 110.
    if (std::abs(X1 - x) < 15)
        X1 = x;
    const bool inX = x >= std::min(X1, X2) && x <= std::max(X1, X2);
    if (std::abs(Y1 - y) < 15)
        Y1 = y;
    const bool inY = y >= std::min(Y1, Y2) && y <= std::max(Y1, Y2);
    return inX && inY;
}

int TwipsToPixelsX(int twips, double twipsPerPixel)
{
    // The scale must not be zero. At 15 twips a pixel, 100 twips give 7 pixels, which convert back
    // to 105.
    return roundHalfEven(twips / twipsPerPixel);
}

int TwipsToPixelsY(int twips, double twipsPerPixel)
{
    return roundHalfEven(twips / twipsPerPixel);
}

int PixelsToTwipsX(int pixels, double twipsPerPixel)
{
    return roundHalfEven(pixels * twipsPerPixel);
}

int PixelsToTwipsY(int pixels, double twipsPerPixel)
{
    return roundHalfEven(pixels * twipsPerPixel);
}

int parseDocumentInt(const QString& text, int bits)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok)
        throw ZlError(ZlErrorNumber::TypeMismatch, QStringLiteral("Type mismatch"));
    // Any width but 16 means 32 bits. The range is tested after rounding and before the
    // conversion: at 16 bits 32767.4 passes as 32767, 32767.5 becomes 32768 and overflows, and
    // -32768 still fits.
    const double limit = bits == 16 ? 32767.0 : 2147483647.0;
    const double r = std::nearbyint(v);
    if (r > limit || r < -limit - 1)
        throw ZlError(ZlErrorNumber::Overflow, QStringLiteral("Overflow"));
    return static_cast<int>(r);
}

int GetRed(std::uint32_t color)
{
    // Red is the low byte: 0x332211 has red 0x11, green 0x22 and blue 0x33.
    return static_cast<int>(color & 0xFF);
}

int GetGreen(std::uint32_t color)
{
    return static_cast<int>((color >> 8) & 0xFF);
}

int GetBlue(std::uint32_t color)
{
    return static_cast<int>((color >> 16) & 0xFF);
}

QString CreateGuidString()
{
    return SystemInfo::get().newGuid();
}

} // namespace GeneralFunctions
