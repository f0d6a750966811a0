#pragma once

#include <QString>

// Where a text layout measures and writes: positions and sizes in the unit of the drawing.
class TextSink
{
public:
    virtual ~TextSink() = default;
    virtual int textWidth(const QString& text) = 0;
    virtual int textHeight(const QString& text) = 0;
    virtual void textOut(int x, int y, const QString& text, bool bLink) = 0;
};
