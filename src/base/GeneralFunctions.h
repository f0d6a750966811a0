#pragma once

#include <QString>
#include <cstdint>

// Shared geometry, page units, rounding and colour bytes.
namespace GeneralFunctions {

// Documents keep positions in pixels at this fixed scale, whatever the screen, so a page keeps its
// size from one display to the next (the value of an ordinary 96 dpi screen).
constexpr double kDocumentTwipsPerPixel = 15.0;

// The one rounding rule of the program: to the nearest integer, halves to the even one, whatever
// the floating-point rounding mode. Throws ZlError 6 (overflow) for a value that is not a number,
// is infinite or rounds outside a signed 32-bit integer.
int roundHalfEvenChecked(double value);
inline int roundHalfEven(double value)
{
    // A whole value in range, the usual case (pixels made twips), needs no rounding and no checks;
    // anything else, a NaN included, takes the full rule.
    if (value >= -2147483648.0 && value <= 2147483647.0) {
        const int whole = static_cast<int>(value);
        if (static_cast<double>(whole) == value)
            return whole;
    }
    return roundHalfEvenChecked(value);
}
// Twips as whole pixels at the document scale, rounded by that rule.
inline int px(double twips)
{
    return roundHalfEven(twips / kDocumentTwipsPerPixel);
}

int GetCenter(int position, int size);
// Box test of a point against a segment with a 15-twip tolerance on the side of the first corner;
// X1 and Y1 are moved onto the point when they are within the tolerance.
bool IsPointInLineBounds(int x, int y, int& X1, int& Y1, int X2, int Y2);

// A twips per pixel of zero or less, or not a number, is refused: the document scale is used.
int TwipsToPixelsX(int twips, double twipsPerPixel = kDocumentTwipsPerPixel);
int TwipsToPixelsY(int twips, double twipsPerPixel = kDocumentTwipsPerPixel);
int PixelsToTwipsX(int pixels, double twipsPerPixel = kDocumentTwipsPerPixel);
int PixelsToTwipsY(int pixels, double twipsPerPixel = kDocumentTwipsPerPixel);

// A whole number of a document: the text as a number, rounded by the rule above. Throws ZlError
// 13 (type mismatch) for a text that is not a number ("nan" and "inf" included) and 6 (overflow)
// outside a signed integer of the given width (16 or 32 bits).
int parseDocumentInt(const QString& text, int bits = 32);

// Colour values: red in the low byte, green, blue; a set high bit names a system colour.
int GetRed(std::uint32_t color);
int GetGreen(std::uint32_t color);
int GetBlue(std::uint32_t color);

// A new GUID text in registry form, or empty when the system cannot make one.
QString CreateGuidString();

} // namespace GeneralFunctions
