#include "render/TextLayout.h"
#include "render/TextSink.h"

#include <gtest/gtest.h>
#include <random>

namespace {

const QString BR = QStringLiteral("\r\n");

// Every character is 100 twips wide; lines are lh twips high. Records what is written.
class RecordingSink : public TextSink
{
public:
    explicit RecordingSink(int lineHeight = 200) : lh(lineHeight) {}
    struct Out
    {
        int x, y;
        QString text;
        bool operator==(const Out& o) const { return x == o.x && y == o.y && text == o.text; }
    };
    int textWidth(const QString& text) override { return static_cast<int>(text.size()) * 100; }
    int textHeight(const QString&) override { return lh; }
    void textOut(int x, int y, const QString& text, bool) override { outs.push_back({x, y, text}); }
    int lh;
    std::vector<Out> outs;
};

void PrintTo(const RecordingSink::Out& o, std::ostream* os)
{
    *os << "(" << o.x << ", " << o.y << ", \"" << o.text.toStdString() << "\")";
}

std::vector<RecordingSink::Out> layout(const QString& text, int width, int bottom, bool alignTop = false,
                                       int align = 0, int lh = 200)
{
    RecordingSink sink(lh);
    TextLayout(sink).PrintTextToCoordinates(text, 0, 0, width, bottom, align, false, alignTop);
    return sink.outs;
}

using Outs = std::vector<RecordingSink::Out>;

} // namespace

TEST(TextLayout, ChopTextSplitsIntoWordsBlanksAndLineBreaks)
{
    const struct
    {
        const char* text;
        QStringList tokens;
    } cases[] = {
        {"hello", {"hello"}},
        {"a b", {"a ", "b"}},
        {"a  b", {"a ", " ", "b"}},
        {"a b ", {"a ", "b "}},
        {" ", {" "}},
        {"a\r\nb", {"a", BR, "b"}},
        {"a\r\n\r\nb", {"a", BR, BR, "b"}},
        {"a\r\n", {"a", BR}},
        {"\r\nx", {BR, "x"}},
        {"\r\n", {BR}},
        {"a \r\nb", {"a ", BR, "b"}},
        {"a b\r\nc d", {"a ", "b", BR, "c ", "d"}},
        {"a\rb\nc d", {"a\rb\nc ", "d"}}, // a lone CR or LF stays inside its word
        {"\r\r\n", {"\r", BR}},           // even right before a line break
        {"a \r\r\nb", {"a ", "\r", BR, "b"}},
    };
    for (const auto& c : cases) {
        QStringList tokens;
        EXPECT_TRUE(TextLayout::ChopText(QString::fromLatin1(c.text), tokens));
        EXPECT_EQ(tokens, c.tokens) << QString::fromLatin1(c.text).toHtmlEscaped().toStdString();
    }
    QStringList tokens{QStringLiteral("old")};
    EXPECT_FALSE(TextLayout::ChopText(QString(), tokens));
    EXPECT_EQ(tokens, QStringList{QString()});
}

TEST(TextLayout, ASingleLineIsCentredWithThirtyTwipsLift)
{
    // 600 twips high with lines of 195: 300 - 97.5 - 30 = 172.5, to the even 172.
    EXPECT_EQ(layout(QStringLiteral("Hello"), 1000, 600, false, 0, 195), (Outs{{0, 172, "Hello"}}));
    EXPECT_EQ(layout(QStringLiteral("Hello"), 1000, 600, true, 0, 195), (Outs{{0, 0, "Hello"}}));
    // A box too low for the block plus 60 twips starts at the top, never above it.
    EXPECT_EQ(layout(QStringLiteral("Hello"), 1000, 250), (Outs{{0, 0, "Hello"}}));
}

TEST(TextLayout, WrapsWordsAndCentresTheBlock)
{
    const struct
    {
        const char* name;
        QString text;
        int width, bottom;
        Outs outs;
    } cases[] = {
        // The last word on a line of its own counts one line more: centred as three lines.
        {"two words", "aaa bbb", 500, 1000, {{0, 170, "aaa "}, {0, 370, "bbb"}}},
        {"two per line", "ab cd ef gh", 600, 1000, {{0, 270, "ab cd "}, {0, 470, "ef gh"}}},
        {"empty line between", "word\r\n\r\nnext", 1000, 1000, {{0, 170, "word"}, {0, 570, "next"}}},
        {"trailing line break", "abc\r\n", 1000, 1000, {{0, 370, "abc"}}},
        {"break after blank", "ab \r\ncd", 1000, 1000, {{0, 270, "ab "}, {0, 470, "cd"}}},
        // Exactly as wide as the box still fits.
        {"line as wide as the box", "ab cd", 500, 1000, {{0, 370, "ab cd"}}},
        {"word as wide as the box", "abcd", 400, 1000, {{0, 370, "abcd"}}},
        // Too wide: only the characters that fit, centred as two lines.
        {"over-long word", "abcdefghij", 450, 1000, {{0, 270, "abcd"}}},
        {"over-long word then word", "abcdefghij xy", 450, 1000, {{0, 170, "abcd"}, {0, 370, "xy"}}},
        {"box narrower than a character", "abc", 50, 1000, {}},
        // An empty text reaches the target once; the targets that draw skip it.
        {"empty text", "", 1000, 1000, {{0, 0, ""}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(layout(c.text, c.width, c.bottom), c.outs) << c.name;
}

TEST(TextLayout, LinesBelowTheBottomLimitAreNotDrawn)
{
    EXPECT_EQ(layout(QStringLiteral("aaa bbb"), 500, 450, true), (Outs{{0, 0, "aaa "}, {0, 200, "bbb"}}));
    EXPECT_EQ(layout(QStringLiteral("aaa bbb"), 500, 350, true), (Outs{{0, 0, "aaa "}}));
    EXPECT_EQ(layout(QStringLiteral("aaa bbb"), 500, 150, true), Outs{});
    EXPECT_EQ(layout(QStringLiteral("a\r\nb\r\nc"), 500, 450, true), (Outs{{0, 0, "a"}, {0, 200, "b"}}));
}

TEST(TextLayout, AlignsEachLineInTheBox)
{
    RecordingSink sink;
    TextLayout t(sink);
    t.PrintLineAligned(100, 0, 1000, QStringLiteral("abc"), TextLayout::AlignLeft, false);
    t.PrintLineAligned(100, 0, 1000, QStringLiteral("abc"), TextLayout::AlignRight, false);
    t.PrintLineAligned(100, 0, 1000, QStringLiteral("abc"), TextLayout::AlignCenter, false);
    t.PrintLineAligned(100, 0, 1001, QStringLiteral("ab"), TextLayout::AlignCenter, false); // 600.5 to 600
    t.PrintLineAligned(100, 0, 1000, QStringLiteral("abc"), 3, false);
    EXPECT_EQ(sink.outs, (Outs{{100, 0, "abc"}, {800, 0, "abc"}, {450, 0, "abc"}, {500, 0, "ab"}}));

    // Wrapped lines are aligned one by one, the blank that ends a line counting to its width.
    RecordingSink wrapped;
    TextLayout(wrapped).PrintTextToCoordinates(QStringLiteral("aaa bb"), 0, 0, 500, 1000,
                                               TextLayout::AlignRight, false, true);
    EXPECT_EQ(wrapped.outs, (Outs{{100, 0, "aaa "}, {300, 200, "bb"}}));
}

TEST(TextLayout, SingleWordKeepsOnlyWhatFitsAndNeverHalfASurrogatePair)
{
    RecordingSink sink;
    TextLayout t(sink);
    t.PrintSingleWord(0, 0, 250, QStringLiteral("abcdef"), 0, false);
    t.PrintSingleWord(0, 0, 250, QStringLiteral("ab"), 0, false);
    t.PrintSingleWord(0, 0, 50, QStringLiteral("ab"), 0, false);
    t.PrintSingleWord(0, 0, 250, QString(), 0, false);
    const QString clef = QString::fromUcs4(U"a\U0001D11Eb"); // 4 UTF-16 units
    t.PrintSingleWord(0, 0, 250, clef, 0, false);
    EXPECT_EQ(sink.outs, (Outs{{0, 0, "ab"}, {0, 0, "ab"}, {0, 0, "a"}}));
}

namespace {

// The plain chopping that looks for the next blank and line break from scratch for every word:
// the result the faster one must keep.
int findFromScratch(const QString& text, int start, const QString& what)
{
    if (start < 1 || start > text.size())
        return 0;
    const qsizetype i = text.indexOf(what, start - 1);
    return i < 0 ? 0 : static_cast<int>(i) + 1;
}

QStringList chopFromScratch(const QString& sText)
{
    QStringList out;
    if (sText.isEmpty())
        return {QString()};
    int pos = 0;
    int breakPos = 0;
    for (;;) {
        int start = pos + 1;
        if (breakPos == start) {
            out.append(BR);
            pos += 2;
            start += 2;
        }
        const int blankPos = findFromScratch(sText, start, QStringLiteral(" "));
        breakPos = findFromScratch(sText, start, BR);
        int end = blankPos;
        if ((breakPos > 0 && breakPos < blankPos) || (blankPos == 0 && breakPos > 0))
            end = breakPos == start ? breakPos : breakPos - 1;
        if (end == 0)
            break;
        const QString token = sText.mid(pos, end - pos);
        if (token == QLatin1String("\r") && breakPos == start) {
            out.append(BR);
            ++end;
        } else {
            out.append(token);
        }
        pos = end;
    }
    const QString rest = sText.mid(pos);
    if (!rest.isEmpty())
        out.append(rest);
    return out.isEmpty() ? QStringList{QString()} : out;
}

} // namespace

TEST(TextLayout, ChoppingGivesTheSameTokensAsSearchingFromScratchForEveryWord)
{
    // Blanks, line breaks and lone carriage returns and line feeds in every mix and at both ends.
    const QChar alphabet[] = {u'a', u'b', u' ', u' ', u'\r', u'\n', u'\r', u'\n', QChar(0x00E9)};
    std::mt19937 random(20);
    std::uniform_int_distribution<int> length(0, 24);
    std::uniform_int_distribution<int> pick(0, int(std::size(alphabet)) - 1);
    for (int n = 0; n < 40000; ++n) {
        QString text;
        for (int k = length(random); k > 0; --k)
            text += alphabet[pick(random)];
        QStringList tokens;
        TextLayout::ChopText(text, tokens);
        ASSERT_EQ(tokens, chopFromScratch(text)) << text.toStdString();
    }
}
