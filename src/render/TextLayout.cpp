#include "TextLayout.h"

#include "TextSink.h"
#include "base/GeneralFunctions.h"

using GeneralFunctions::roundHalfEven;

namespace {

// The first occurrence of what at or after a position (from 1), 0 when none. The positions asked
// for only grow, so an occurrence found earlier is kept while it still lies ahead and each part
// of the text is searched once: the search costs as much as the text is long, not once per word.
class ForwardFinder
{
public:
    ForwardFinder(const QString& text, const QString& what) : m_text(text), m_what(what) {}

    int from(int start)
    {
        if (start < 1 || start > m_text.size())
            return 0;
        if (m_found != kNone && m_found < start) {
            const qsizetype i = m_text.indexOf(m_what, start - 1);
            m_found = i < 0 ? kNone : static_cast<int>(i) + 1;
        }
        return m_found == kNone ? 0 : m_found;
    }

private:
    static constexpr int kNone = -1;
    const QString& m_text;
    const QString& m_what;
    int m_found = 0; // 0: not searched yet, so lies behind every start
};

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

    ForwardFinder blanks(sText, blank);
    ForwardFinder breaks(sText, LineBreak);
    int pos = 0;
    int breakPos = 0;
    for (;;) {
        int start = pos + 1;
        if (breakPos == start) {
            store(LineBreak);
            pos += 2;
            start += 2;
        }
        const int blankPos = blanks.from(start);
        breakPos = breaks.from(start);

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

int TextLayout::walkLines(const QStringList& tokens, const Box& box, int firstTop, bool write)
{
    const int last = static_cast<int>(tokens.size()) - 1;
    const int lh = box.lineHeight;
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
        if (i < last && w <= box.width && !isBreak)
            continue;

        // The line before this token ends here (or, at the last token, the text does).
        int y = roundHalfEven(box.top + double(firstTop) + h);
        if (y + lh > box.bottom)
            return h;

        if (i == last) {
            if (w <= box.width && !isBreak) {
                if (write)
                    PrintLineAligned(box.left, y, box.width, line, box.alignment, box.link);
                return h;
            }
            if (!prev.isEmpty()) {
                if (write)
                    PrintSingleWord(box.left, y, box.width, prev, box.alignment, box.link);
                y += lh;
                if (!isBreak)
                    h += lh;
            }
            if (y + lh > box.bottom || isBreak)
                return h;
            if (write)
                PrintSingleWord(box.left, y, box.width, tokens[i], box.alignment, box.link);
            return h + lh;
        }

        // An empty line takes no room unless the box is too narrow even for nothing.
        if (!prev.isEmpty() || m_sink.textWidth(prev) >= box.width) {
            if (write) {
                if (m_sink.textWidth(prev) < box.width)
                    PrintLineAligned(box.left, y, box.width, prev, box.alignment, box.link);
                else
                    PrintSingleWord(box.left, y, box.width, prev, box.alignment, box.link);
            }
            if (!isBreak)
                h += lh;
        }
        if (isBreak)
            h += lh;
        else
            line = tokens[i];
    }
    return h;
}

void TextLayout::PrintTextToCoordinates(const QString& sText, int textPos_Left, int textPos_Top,
                                        int textPos_Width, int lObjectBottom, int Alignment, bool bLink,
                                        bool AlignTop)
{
    const Box box{.left = textPos_Left,
                  .top = textPos_Top,
                  .width = textPos_Width,
                  .bottom = lObjectBottom,
                  .lineHeight = m_sink.textHeight(QStringLiteral(" ")),
                  .alignment = Alignment,
                  .link = bLink};

    QStringList tokens;
    const bool chopped = ChopText(sText, tokens);

    // The block is centred: a first walk measures its height, starting one line down, without
    // writing; the second writes it.
    int offset = 0;
    if (chopped && !AlignTop) {
        const int h = box.lineHeight + walkLines(tokens, box, box.lineHeight, false);
        offset = roundHalfEven((box.bottom - box.top) / 2.0 - h / 2.0 - 30.0);
        if (offset < 0)
            offset = 0;
    }
    walkLines(tokens, box, offset, true);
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
