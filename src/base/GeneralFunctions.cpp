#include "GeneralFunctions.h"

#include "SystemInfo.h"
#include "ZlError.h"

#include <cmath>
#include <cstdlib>

namespace {

// A scale of zero or less (or no number at all) would divide by nothing or turn the page over:
// such a scale is refused and the document scale used instead.
double usableScale(double twipsPerPixel)
{
    return std::isfinite(twipsPerPixel) && twipsPerPixel > 0.0 ? twipsPerPixel
                                                               : GeneralFunctions::kDocumentTwipsPerPixel;
}

} // namespace

namespace GeneralFunctions {

int roundHalfEvenChecked(double value)
{
    // Halves of the two extremes round to even integers outside the range (2147483648) or inside
    // it (-2147483648).
    if (!std::isfinite(value) || value >= 2147483647.5 || value < -2147483648.5)
        throw ZlError(ZlErrorNumber::Overflow, QStringLiteral("Overflow"));
    // floor and the subtraction are exact, so no floating-point rounding mode takes part.
    const double whole = std::floor(value);
    const double fraction = value - whole;
    long long result = static_cast<long long>(whole);
    if (fraction > 0.5 || (fraction == 0.5 && result % 2 != 0))
        ++result;
    return static_cast<int>(result);
}

int GetCenter(int position, int size)
{
    return roundHalfEven(position + size / 2.0);
}

bool IsPointInLineBounds(int x, int y, int& X1, int& Y1, int X2, int Y2)
{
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
    return roundHalfEven(twips / usableScale(twipsPerPixel));
}

int TwipsToPixelsY(int twips, double twipsPerPixel)
{
    return roundHalfEven(twips / usableScale(twipsPerPixel));
}

int PixelsToTwipsX(int pixels, double twipsPerPixel)
{
    return roundHalfEven(pixels * usableScale(twipsPerPixel));
}

int PixelsToTwipsY(int pixels, double twipsPerPixel)
{
    return roundHalfEven(pixels * usableScale(twipsPerPixel));
}

int parseDocumentInt(const QString& text, int bits)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // A number too large for a double comes back as infinity and not ok.
    if (!ok && std::isinf(v))
        throw ZlError(ZlErrorNumber::Overflow, QStringLiteral("Overflow"));
    // "nan" and "inf" are words here, not numbers.
    if (!ok || !std::isfinite(v))
        throw ZlError(ZlErrorNumber::TypeMismatch, QStringLiteral("Type mismatch"));
    const int r = roundHalfEven(v);
    if (bits == 16 && (r > 32767 || r < -32768))
        throw ZlError(ZlErrorNumber::Overflow, QStringLiteral("Overflow"));
    return r;
}

int GetRed(std::uint32_t color)
{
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
