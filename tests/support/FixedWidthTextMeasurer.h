#pragma once

#include "platform/TextMeasurer.h"

// Every character is equally wide and every line equally high, whatever the font: layouts that
// can be computed by hand.
class FixedWidthTextMeasurer : public TextMeasurer
{
public:
    explicit FixedWidthTextMeasurer(int charWidth = 8, int lineHeight = 13)
        : m_charWidth(charWidth), m_lineHeight(lineHeight)
    {
    }
    int width(const QFont&, const QString& text) const override
    {
        return static_cast<int>(text.size()) * m_charWidth;
    }
    int height(const QFont&, const QString&) const override { return m_lineHeight; }

private:
    int m_charWidth;
    int m_lineHeight;
};
