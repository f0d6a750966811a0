/*
 * Copies a font, turns it by an angle and computes the pixel height, escapement and precision for
 * it. A new font or a changed angle first drops the built font and its handle, then build makes
 * both anew, so the two are set together or not at all.
 */
#include "clsLogFont.h"

#include "base/GeneralFunctions.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace {

int nextHandle()
{
    // One counter for all objects, starting at 1, since 0 means no font.
    static int counter = 0;
    return ++counter;
}

int screenPixelsPerInch()
{
    if (const QScreen* s = QGuiApplication::primaryScreen())
        return GeneralFunctions::roundHalfEven(s->logicalDotsPerInchY());
    return 96;
}

} // namespace

void clsLogFont::setLogFont(const std::optional<QFont>& NewFont)
{
    m_handle = 0;
    m_built.reset();
    if (!NewFont) {
        m_logFont.reset();
        return;
    }
    QFont copy;
    copy.setBold(NewFont->bold());
    copy.setItalic(NewFont->italic());
    copy.setFamily(NewFont->family());
    if (NewFont->pointSizeF() > 0)
        copy.setPointSizeF(NewFont->pointSizeF());
    copy.setStrikeOut(NewFont->strikeOut());
    copy.setUnderline(NewFont->underline());
    // Comes after setBold, which knows just normal and bold and would turn a weight of 600 into
    // 700.
    copy.setWeight(NewFont->weight());
    m_logFont = copy;
    build();
}

void clsLogFont::setRotation(float NewVal)
{
    // NaN differs from itself, so it would pass the equality test below and rebuild at each call.
    if (!std::isfinite(NewVal))
        NewVal = 0; // an angle that is no number turns nothing
    if (NewVal == m_rotation)
        return;
    m_rotation = NewVal;
    m_handle = 0;
    m_built.reset();
    if (m_logFont)
        build();
}

void clsLogFont::build()
{
    using GeneralFunctions::roundHalfEven;
    const int dpi = m_dpi > 0 ? m_dpi : screenPixelsPerInch();
    // A font given in pixels has no point size; its pixel size is the character height then.
    const double points = m_logFont->pointSizeF();
    // 9 points at 96 dpi give 9 * 96 / 72 = 12 pixels, stored as height -12.
    const double pixels = points > 0 ? points * dpi / 72.0 : m_logFont->pixelSize();
    const double clamped = std::clamp(pixels, 0.0, 10000.0);
    Built b;
    b.height = -roundHalfEven(clamped);
    const double tenths = std::clamp(static_cast<double>(m_rotation) * 10.0, -1e9, 1e9);
    b.escapement = roundHalfEven(tenths);
    b.orientation = b.escapement;
    const long long whole = roundHalfEven(std::clamp(static_cast<double>(m_rotation), -1e9, 1e9));
    // A full turn counts as upright: 90 gives 7, 360 gives 0.
    b.outputPrecision = (whole % 360 != 0) ? 7 : 0;
    b.font = *m_logFont;
    if (b.height != 0)
        b.font.setPixelSize(-b.height);
    m_built = b;
    m_handle = nextHandle();
}
