/*
 * Measures text with font metrics built afresh from the font at each call, so no state is kept.
 */
#include "TextMeasurer.h"

#include <QFontMetrics>

namespace {

class FontMetricsMeasurer : public TextMeasurer
{
public:
    int width(const QFont& font, const QString& text) const override
    {
        // The advance, not the bounding box of the ink.
        return QFontMetrics(font).horizontalAdvance(text);
    }
    int height(const QFont& font, const QString&) const override { return QFontMetrics(font).height(); }
};

} // namespace

std::unique_ptr<TextMeasurer> TextMeasurer::createReal()
{
    return std::make_unique<FontMetricsMeasurer>();
}
