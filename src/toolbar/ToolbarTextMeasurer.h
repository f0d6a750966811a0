#pragma once

#include <QString>
#include <memory>

class QFont;

// Measures a caption in pixels of a font. The toolbar's layout depends on it, so tests give the
// toolbar one that does not depend on the fonts a machine has.
class ToolbarTextMeasurer
{
public:
    virtual ~ToolbarTextMeasurer() = default;
    virtual int width(const QFont& font, const QString& text) const = 0;
    virtual int height(const QFont& font, const QString& text) const = 0;

    // Measures with QFontMetrics.
    static std::shared_ptr<ToolbarTextMeasurer> createDefault();
};
