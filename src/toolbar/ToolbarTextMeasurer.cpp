/*
 * Measures text with QFontMetrics behind an abstract interface, which callers obtain as a shared
 * object.
 */
#include "ToolbarTextMeasurer.h"

#include <QFont>
#include <QFontMetrics>

namespace {

class FontMetricsMeasurer : public ToolbarTextMeasurer
{
public:
    int width(const QFont& font, const QString& text) const override
    {
        return QFontMetrics(font).horizontalAdvance(text);
    }
    // The text is ignored: the result is the height of one line.
    int height(const QFont& font, const QString&) const override { return QFontMetrics(font).height(); }
};

} // namespace

std::shared_ptr<ToolbarTextMeasurer> ToolbarTextMeasurer::createDefault()
{
    return std::make_shared<FontMetricsMeasurer>();
}
