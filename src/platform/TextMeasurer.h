#pragma once

#include "base/Service.h"

#include <QString>
#include <memory>

class QFont;

// Measures single-line texts in pixels of a font. Every drawing target lays out its texts with the
// same measurer, so a page wraps the same way on screen, paper and in SVG, and each toolbar lays
// out its captions with one; tests install one that does not depend on the fonts a machine has.
class TextMeasurer
{
public:
    virtual ~TextMeasurer() = default;
    virtual int width(const QFont& font, const QString& text) const = 0;
    // The height of a line of the font (ascent plus descent), whatever the text.
    virtual int height(const QFont& font, const QString& text) const = 0;

    static TextMeasurer& get() { return Service<TextMeasurer>::get(); }
    // Measures with QFontMetrics.
    static std::unique_ptr<TextMeasurer> createReal();
};
