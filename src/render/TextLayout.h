#pragma once

#include "base/ProgramTexts.h"

#include <QString>
#include <QStringList>

class TextSink;

// Lays a text out inside a box: words and line breaks fill lines up to the box width, a word wider
// than the box is cut, lines are aligned, and the block is centred vertically unless held at the
// top. Lines that would cross the bottom limit are not written.
class TextLayout
{
public:
    enum Alignment { AlignLeft = 0, AlignRight = 1, AlignCenter = 2 };

    // The line break as texts carry it and as its token.
    static inline const QString& LineBreak = ProgramTexts::kCrLf;

    explicit TextLayout(TextSink& sink) : m_sink(sink) {}

    // Splits a text into tokens: a word with the one blank that ends it, a single further blank,
    // or a line break. False for an empty text (the list then holds one empty token).
    static bool ChopText(const QString& sText, QStringList& outsChopText);

    void PrintTextToCoordinates(const QString& sText, int textPos_Left, int textPos_Top, int textPos_Width,
                                int lObjectBottom, int Alignment, bool bLink, bool AlignTop);
    // Prints the longest beginning of the text that fits the width; the rest is dropped.
    void PrintSingleWord(int lLeft, int lTop, int lWidth, const QString& sText, int Align, bool bLink);
    void PrintLineAligned(int lLeft, int lTop, int lWidth, const QString& sText, int Align, bool bLink);

private:
    struct Box
    {
        int left, top, width, bottom, lineHeight, alignment;
        bool link;
    };
    // The one walk over the tokens: fills lines up to the width, one line height apart from
    // firstTop below the box's top, and stops before a line would cross the bottom. Writes the
    // lines when asked; returns the height the walk moved down.
    int walkLines(const QStringList& tokens, const Box& box, int firstTop, bool write);

    TextSink& m_sink;
};
