#include "TextLayout.h"

#include "TextSink.h"
#include "platform/GeneralFunctions.h"

using GeneralFunctions::roundHalfEven;

const QString TextLayout::LineBreak = QStringLiteral("\r\n");

namespace {

// Position (from 1) of the first occurrence of what at or after position start, 0 when none.
int findFrom(const QString& text, int start, const QString& what)
{
    if (start < 1 || start > text.size())
        return 0;
    const qsizetype i = text.indexOf(what, start - 1);
    return i < 0 ? 0 : static_cast<int>(i) + 1;
}

} // namespace

bool TextLayout::ChopText(const QString& sText, QStringList& outsChopText)
{
    outsChopText = QStringList{QString()};
    if (sText.isEmpty())
        return false;

    // The first token replaces the empty placeholder; positions below count from 1.
    bool placeholder = true;
    auto store = [&](const QString& token) {
        if (placeholder) {
            outsChopText[0] = token;
            placeholder = false;
        } else {
            outsChopText.append(token);
        }
    };
    static const QString blank = QStringLiteral(" ");

    int pos = 0;
    int breakPos = 0;
    for (;;) {
        int start = pos + 1;
        if (breakPos == start) {
            store(LineBreak);
            pos += 2;
            start += 2;
        }
        const int blankPos = findFrom(sText, start, blank);
        breakPos = findFrom(sText, start, LineBreak);

        int end = blankPos;
        if ((breakPos > 0 && breakPos < blankPos) || (blankPos == 0 && breakPos > 0))
            end = breakPos == start ? breakPos : breakPos - 1;
        if (end == 0)
            break;

        const QString token = sText.mid(pos, end - pos);
        // Only the carriage return that opens the line break found here is one; a lone one just
        // before it stays a word of its own.
        if (token == QLatin1String("\r") && breakPos == start) {
            store(LineBreak);
            ++end; // the line feed goes with it
        } else {
            store(token);
        }
        pos = end;
    }
    const QString rest = sText.mid(pos);
    if (!rest.isEmpty())
        store(rest);
    return true;
}

int TextLayout::measureBlockOffset(const QStringList& tokens, int top, int width, int bottom, int lh)
{
    const int last = static_cast<int>(tokens.size()) - 1;
    int h = lh;
    QString line;
    int w = 0;
    for (int i = 0; i <= last; ++i) {
        const QString prev = line;
        const bool isBreak = tokens[i] == LineBreak;
        if (isBreak) {
            line.clear();
        } else {
            line += tokens[i];
            w = m_sink.textWidth(line);
        }
        if (i < last && w <= width && !isBreak)
            continue;

        int y = roundHalfEven(top + double(h));
        if (y + lh > bottom)
            break;
        if (i == last) {
            if (w <= width && !isBreak)
                break;
            if (!prev.isEmpty()) {
                y += lh;
                if (!isBreak)
                    h += lh;
            }
            if (y + lh <= bottom && !isBreak)
                h += lh;
            break;
        }
        if (isBreak) {
            h += lh;
        } else {
            if (!prev.isEmpty() || m_sink.textWidth(prev) >= width)
                h += lh;
            line = tokens[i];
        }
    }
    const int offset = roundHalfEven((bottom - top) / 2.0 - h / 2.0 - 30.0);
    return offset < 0 ? 0 : offset;
}

void TextLayout::PrintTextToCoordinates(const QString& sText, int textPos_Left, int textPos_Top,
                                        int textPos_Width, int lObjectBottom, int Alignment, bool bLink,
                                        bool AlignTop)
{
    const int left = textPos_Left;
    const int top = textPos_Top;
    const int width = textPos_Width;
    const int bottom = lObjectBottom;
    const int lh = m_sink.textHeight(QStringLiteral(" "));

    QStringList tokens;
    const bool chopped = ChopText(sText, tokens);
    const int last = static_cast<int>(tokens.size()) - 1;

    int offset = 0;
    if (chopped && !AlignTop)
        offset = measureBlockOffset(tokens, top, width, bottom, lh);

    int h = 0;
    QString line;
    int w = 0;
    for (int i = 0; i <= last; ++i) {
        const QString prev = line;
        const bool isBreak = tokens[i] == LineBreak;
        if (isBreak) {
            line.clear();
        } else {
            line += tokens[i];
            w = m_sink.textWidth(line);
        }
        if (i < last && w <= width && !isBreak)
            continue;

        int y = roundHalfEven(top + double(offset) + h);
        if (y + lh > bottom)
            return;

        if (i == last) {
            if (w <= width && !isBreak) {
                PrintLineAligned(left, y, width, line, Alignment, bLink);
                return;
            }
            if (!prev.isEmpty()) {
                PrintSingleWord(left, y, width, prev, Alignment, bLink);
                y += lh;
            }
            if (y + lh > bottom || isBreak)
                return;
            PrintSingleWord(left, y, width, tokens[i], Alignment, bLink);
            return;
        }

        if (m_sink.textWidth(prev) < width) {
            if (!prev.isEmpty()) {
                PrintLineAligned(left, y, width, prev, Alignment, bLink);
                if (!isBreak)
                    h += lh;
            }
        } else {
            PrintSingleWord(left, y, width, prev, Alignment, bLink);
            if (!isBreak)
                h += lh;
        }
        if (isBreak)
            h += lh;
        else
            line = tokens[i];
    }
}

void TextLayout::PrintSingleWord(int lLeft, int lTop, int lWidth, const QString& sText, int Align, bool bLink)
{
    if (sText.isEmpty())
        return;
    const int n = static_cast<int>(sText.size());
    for (int k = 1; k <= n; ++k) {
        // Never measure or keep half of a surrogate pair.
        if (k < n && sText.at(k - 1).isHighSurrogate())
            continue;
        if (m_sink.textWidth(sText.left(k)) > lWidth) {
            int keep = k - 1;
            if (keep > 0 && sText.at(keep - 1).isHighSurrogate())
                --keep;
            if (keep > 0)
                PrintLineAligned(lLeft, lTop, lWidth, sText.left(keep), Align, bLink);
            return;
        }
    }
    PrintLineAligned(lLeft, lTop, lWidth, sText, Align, bLink);
}

void TextLayout::PrintLineAligned(int lLeft, int lTop, int lWidth, const QString& sText, int Align,
                                  bool bLink)
{
    const int w = m_sink.textWidth(sText);
    switch (Align) {
    case AlignLeft:
        m_sink.textOut(lLeft, lTop, sText, bLink);
        break;
    case AlignRight:
        m_sink.textOut(roundHalfEven(double(lLeft) + lWidth - w), lTop, sText, bLink);
        break;
    case AlignCenter:
        m_sink.textOut(roundHalfEven(GeneralFunctions::GetCenter(lLeft, lWidth) - w / 2.0), lTop, sText,
                       bLink);
        break;
    default:
        break;
    }
}
