/*
 * Turns a flow line into a Line element and back, and stores the default line style in a second
 * element. Writing a line leaves out values equal to the built-in defaults; reading first puts
 * those defaults into the record and then lets each known child overwrite its field, so both sides
 * must agree on them. Child names of a line are looked up in a compile-time table whose rows hold
 * the code that converts and stores the value. Integers go through one converter, with a quick
 * path for plain digits and a general path for the rest.
 */
#include "LineXml.h"

#include "base/GeneralFunctions.h"
#include "base/ZlError.h"
#include "xml/CustomXml.h"
#include "xml/GeneralXMLElements.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

using namespace GeneralFunctions;
using namespace GeneralXMLElements;

namespace {

// Shared by setBuiltInDefaults and the omission tests of writeElement. Changing either colour also
// changes how lines stored without that child look when they are read.
constexpr ColorValue kDefaultBorderColor = 0x646464;
constexpr ColorValue kDefaultBackColor = 0xFFFFFF;

QString num(int v)
{
    return QString::number(v);
}

// Blanks only, as line texts have always been trimmed.
QString trimBlanks(const QString& s)
{
    // Narrows the range b to e from both ends: two blanks, "a b" and one blank give b = 2 and e =
    // 5, so mid(2, 3) returns "a b". Tabs and line breaks stay, and a text of blanks alone becomes
    // empty.
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == QLatin1Char(' '))
        ++b;
    while (e > b && s[e - 1] == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}

bool isAsciiBlank(char c)
{
    // The second range is tab, line feed, vertical tab, form feed and carriage return. The
    // terminating zero is no blank, so the loops that skip blanks stop at the end of the text.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A whole number of the document. A plain integer with ASCII blanks around it (what pages hold)
// is read in place from the parser's text; anything else goes through the general rule, which
// also gives every error.
int documentInt(const XmlNode& e, int bits)
{
    if (const char* t = e.simpleText()) {
        const char* p = t;
        while (isAsciiBlank(*p))
            ++p;
        const bool negative = *p == '-';
        if (negative)
            ++p;
        const char* digits = p;
        int v = 0;
        // At most nine digits are taken, so v cannot pass 999999999 and never overflows. A tenth
        // digit is left unread, which makes the end test below fail and hands the text to the
        // general rule.
        while (*p >= '0' && *p <= '9' && p - digits < 9)
            v = v * 10 + (*p++ - '0');
        const char* end = p;
        while (isAsciiBlank(*p))
            ++p;
        // The text must be used up and hold at least one digit: " -12 " gives -12, while "12a",
        // "-", "+5" and an empty text go on to parseDocumentInt.
        if (*p == 0 && end > digits) {
            v = negative ? -v : v;
            // A value outside 16 bits is not returned from here: 40000 falls through, so that the
            // general rule decides about it. For 32 bits no test is needed, as nine digits always
            // fit.
            if (bits != 16 || (v >= -32768 && v <= 32767))
                return v;
        }
    }
    return parseDocumentInt(e.text(), bits);
}

int i32(const XmlNode& e)
{
    return documentInt(e, 32);
}

int i16(const XmlNode& e)
{
    return documentInt(e, 16);
}

// Old documents kept line ends in screen pixels; a value whose twips do not fit is an overflow.
int pixelsToTwips(const XmlNode& e)
{
    const int pixels = i32(e);
    const double twips = pixels * kDocumentTwipsPerPixel;
    // The test comes before the conversion and the exception leaves before the caller's
    // assignment, so the coordinate in the record keeps its former value when this fails.
    if (twips > std::numeric_limits<std::int32_t>::max() || twips < std::numeric_limits<std::int32_t>::min())
        throw ZlError(ZlErrorNumber::Overflow, QStringLiteral("Overflow"));
    return PixelsToTwipsX(pixels);
}

// The text below an element, read in place when it is a single text node.
QString textOf(const XmlNode& e)
{
    if (const char* t = e.simpleText())
        return xmlUtf8ToString(t);
    return e.text();
}

// One row of the lookup table: the exact element name and the function that converts the child and
// stores it. The function is a plain pointer, so the lambdas in the table cannot capture anything.
struct Child
{
    std::string_view name;
    void (*read)(const XmlNode&, FlowLine&);
};

// Children take effect in document order, not table order, and a repeated child overwrites the
// earlier one. srcID and dstID set both ID and Index, while srcOID and srcIndex set one each:
// srcID 7 followed by srcIndex 3 leaves ID 7 and Index 3, but the other order leaves both at 7.
// Names must be unique, because findChild stops at the first match.
constexpr Child kChildren[] = {
    {"srcID", [](const XmlNode& e, FlowLine& l) { l.srcObj.Bs.ID = l.srcObj.Bs.Index = i32(e); }},
    {"dstID", [](const XmlNode& e, FlowLine& l) { l.dstObj.Bs.ID = l.dstObj.Bs.Index = i32(e); }},
    {"Text", [](const XmlNode& e, FlowLine& l) { l.Text = textOf(e); }},
    {"TextFillStyle", [](const XmlNode& e, FlowLine& l) { l.LineTextFillStyle = i32(e); }},
    {"TextStyle", [](const XmlNode& e, FlowLine& l) { l.lineTextStyle = i32(e); }},
    {"TextPosition", [](const XmlNode& e, FlowLine& l) { l.lineTextPosition = i16(e); }},
    {"ForeColor", [](const XmlNode& e, FlowLine& l) { l.lineTextForeColor = ReadColorElement(e); }},
    {"BackColor", [](const XmlNode& e, FlowLine& l) { l.lineTextBackColor = ReadColorElement(e); }},
    {"BorderStyle", [](const XmlNode& e, FlowLine& l) { l.LineBorderStyle = i16(e); }},
    {"BorderWidth", [](const XmlNode& e, FlowLine& l) { l.LineBorderWidth = i16(e); }},
    {"BorderColor", [](const XmlNode& e, FlowLine& l) { l.LineBorderColor = ReadColorElement(e); }},
    {"ArrowSrc", [](const XmlNode& e, FlowLine& l) { l.LineArrowSource = i16(e); }},
    {"ArrowDst", [](const XmlNode& e, FlowLine& l) { l.LineArrowDest = i16(e); }},
    {"GUID", [](const XmlNode& e, FlowLine& l) { l.GUID = textOf(e); }},
    {"Handler", [](const XmlNode& e, FlowLine& l) { l.Handler = textOf(e); }},
    {"HandlerType", [](const XmlNode& e, FlowLine& l) { l.HandlerType = i32(e); }},
    {"HandlerAction", [](const XmlNode& e, FlowLine& l) { l.HandlerAction = i32(e); }},
    {"HandlerAttributes", [](const XmlNode& e, FlowLine& l) { l.HandlerAttributes = i32(e); }},
    {"Custom", [](const XmlNode& e, FlowLine& l) { l.Custom = CustomXml::read(e); }},
    // Children of older documents, read but never written.
    {"X1", [](const XmlNode& e, FlowLine& l) { l.points.X1 = pixelsToTwips(e); }},
    {"Y1", [](const XmlNode& e, FlowLine& l) { l.points.Y1 = pixelsToTwips(e); }},
    {"X2", [](const XmlNode& e, FlowLine& l) { l.points.X2 = pixelsToTwips(e); }},
    {"Y2", [](const XmlNode& e, FlowLine& l) { l.points.Y2 = pixelsToTwips(e); }},
    {"srcOID", [](const XmlNode& e, FlowLine& l) { l.srcObj.Bs.ID = i32(e); }},
    {"dstOID", [](const XmlNode& e, FlowLine& l) { l.dstObj.Bs.ID = i32(e); }},
    {"srcIndex", [](const XmlNode& e, FlowLine& l) { l.srcObj.Bs.Index = i32(e); }},
    {"dstIndex", [](const XmlNode& e, FlowLine& l) { l.dstObj.Bs.Index = i32(e); }},
    {"srcObjectType", [](const XmlNode& e, FlowLine& l) { l.srcObj.Bs.ObjectType = i32(e); }},
    {"dstObjectType", [](const XmlNode& e, FlowLine& l) { l.dstObj.Bs.ObjectType = i32(e); }},
    {"srcAttributes", [](const XmlNode& e, FlowLine& l) { l.srcObj.Bs.Attributes = i32(e); }},
    {"dstAttributes", [](const XmlNode& e, FlowLine& l) { l.dstObj.Bs.Attributes = i32(e); }},
    {"srcLeft", [](const XmlNode& e, FlowLine& l) { l.srcObj.Pos.Left = i32(e); }},
    {"srcTop", [](const XmlNode& e, FlowLine& l) { l.srcObj.Pos.Top = i32(e); }},
    {"srcWidth", [](const XmlNode& e, FlowLine& l) { l.srcObj.Pos.Width = i32(e); }},
    {"srcHeight", [](const XmlNode& e, FlowLine& l) { l.srcObj.Pos.Height = i32(e); }},
    {"dstLeft", [](const XmlNode& e, FlowLine& l) { l.dstObj.Pos.Left = i32(e); }},
    {"dstTop", [](const XmlNode& e, FlowLine& l) { l.dstObj.Pos.Top = i32(e); }},
    {"dstWidth", [](const XmlNode& e, FlowLine& l) { l.dstObj.Pos.Width = i32(e); }},
    {"dstHeight", [](const XmlNode& e, FlowLine& l) { l.dstObj.Pos.Height = i32(e); }},
    {"UserLineID", [](const XmlNode& e, FlowLine& l) { l.UserLineID = i32(e); }},
};

constexpr std::size_t kChildCount = std::size(kChildren);
// Worked out from the table, now 17 for HandlerAttributes, so a longer name added later enlarges
// the arrays below by itself.
constexpr std::size_t kLongestName = [] {
    std::size_t n = 0;
    for (const Child& c : kChildren)
        n = std::max(n, c.name.size());
    return n;
}();

// The children of the table by the length of their names, so a name is compared only with the
// few of its length.
struct NamesByLength
{
    // index[n] lists the rows whose names have n characters, and count[n] tells how many of its
    // slots are filled. X1, Y1, X2 and Y2 are the names of two characters, so count[2] is 4 and
    // index[2] starts with 19, 20, 21, 22.
    std::array<std::array<std::uint8_t, kChildCount>, kLongestName + 1> index{};
    std::array<std::uint8_t, kLongestName + 1> count{};
    constexpr NamesByLength()
    {
        for (std::size_t i = 0; i < kChildCount; ++i) {
            const std::size_t n = kChildren[i].name.size();
            // The slot is the count before it is raised, so rows of one length keep their table
            // order. Row numbers and counts are bytes, which is enough for up to 255 rows.
            index[n][count[n]++] = static_cast<std::uint8_t>(i);
        }
    }
};
constexpr NamesByLength kNamesByLength;

// The child the element name stands for, compared exactly; null for names the table lacks.
const Child* findChild(const char* name)
{
    std::size_t length = 0;
    // Stops one character past the longest known name, so a long foreign name is not measured in
    // full. Together with the test below this keeps length within the arrays, which end at
    // kLongestName.
    while (length <= kLongestName && name[length])
        ++length;
    if (length > kLongestName)
        return nullptr;
    for (std::uint8_t k = 0; k < kNamesByLength.count[length]; ++k) {
        const Child& c = kChildren[kNamesByLength.index[length][k]];
        // Both names have the same length here, so comparing the bytes without a terminator is an
        // exact match. An empty name never gets this far, as count[0] is 0.
        if (std::memcmp(c.name.data(), name, length) == 0)
            return &c;
    }
    return nullptr;
}

} // namespace

namespace LineXml {

// Sets only the text and appearance fields. The ids, positions, GUID, handler fields and Custom
// keep whatever the record held before.
void setBuiltInDefaults(FlowLine& l)
{
    l.Text.clear();
    l.LineTextFillStyle = 1;
    l.lineTextStyle = 0;
    l.lineTextPosition = TextPositionKind::Middle;
    l.lineTextForeColor = Colors::Black;
    l.lineTextBackColor = kDefaultBackColor;
    l.LineBorderStyle = 1;
    l.LineBorderWidth = 1;
    l.LineBorderColor = kDefaultBorderColor;
    l.LineArrowSource = ArrowStyle::None;
    l.LineArrowDest = ArrowStyle::None;
}

void writeElement(XmlDocument& doc, XmlNode parent, const FlowLine& l)
{
    // Leaves before the element is appended, so a skipped record does not put an empty Line into
    // the document.
    if (l.Status != LineStatus::Shown && l.Status != LineStatus::Hidden)
        return;
    XmlNode e = parent.appendElement(QStringLiteral("Line"));
    auto text = [&](const char* name, const QString& value) {
        AppendTextElement(doc, e, QString::fromLatin1(name), value);
    };
    auto color = [&](const char* name, ColorValue value) {
        AppendColorElement(doc, e, QString::fromLatin1(name), value);
    };
    // Both ids are written even when they are zero, since setBuiltInDefaults has no value for
    // them.
    text("srcID", num(l.srcObj.Bs.ID));
    text("dstID", num(l.dstObj.Bs.ID));
    // A text at position 0 is not stored and reads back empty. The test looks at the untrimmed
    // text, so a text of blanks alone still writes a Text child, with nothing in it.
    if (l.lineTextPosition != 0 && !l.Text.isEmpty())
        text("Text", trimBlanks(l.Text));
    // From here on a value is written only when it differs from what setBuiltInDefaults sets. The
    // constants on both sides must stay equal, or an omitted value would read back as a different
    // one.
    if (l.LineTextFillStyle != 1)
        text("TextFillStyle", num(l.LineTextFillStyle));
    if (l.lineTextStyle != 0)
        text("TextStyle", num(l.lineTextStyle));
    if (l.lineTextPosition != TextPositionKind::Middle)
        text("TextPosition", num(l.lineTextPosition));
    if (l.lineTextForeColor != Colors::Black)
        color("ForeColor", l.lineTextForeColor);
    if (l.lineTextBackColor != kDefaultBackColor)
        color("BackColor", l.lineTextBackColor);
    if (l.LineBorderStyle != 1)
        text("BorderStyle", num(l.LineBorderStyle));
    if (l.LineBorderWidth != 1)
        text("BorderWidth", num(l.LineBorderWidth));
    if (l.LineBorderColor != kDefaultBorderColor)
        color("BorderColor", l.LineBorderColor);
    if (l.LineArrowSource != 0)
        text("ArrowSrc", num(l.LineArrowSource));
    if (l.LineArrowDest != 0)
        text("ArrowDst", num(l.LineArrowDest));
    // These fields are left out when empty or zero, but setBuiltInDefaults does not reset them. A
    // record passed to readElement must therefore already be empty or zero there to get the same
    // line back.
    if (!l.GUID.isEmpty())
        text("GUID", l.GUID);
    if (!l.Handler.isEmpty())
        text("Handler", l.Handler);
    if (l.HandlerType != 0)
        text("HandlerType", num(l.HandlerType));
    if (l.HandlerAction != 0)
        text("HandlerAction", num(l.HandlerAction));
    if (l.HandlerAttributes != 0)
        text("HandlerAttributes", num(l.HandlerAttributes));
    if (!l.Custom.isEmpty())
        CustomXml::write(e, l.Custom);
}

void readElement(const XmlNode& element, FlowLine& l)
{
    // The defaults have to go in before the loop, where the children overwrite them. If a child
    // throws, the appearance fields not yet reached still hold defaults.
    setBuiltInDefaults(l);
    for (XmlNode c = element.firstChild(); c; c = c.nextSibling())
        if (const char* name = c.elementName())
            if (const Child* child = findChild(name))
                child->read(c, l);
}

// Writes every field, also those equal to the built-in defaults, because readDefaults keeps the
// old value of a field whose child is absent.
void writeDefaults(XmlDocument& doc, XmlNode parent, const LineDefaultStyle& s)
{
    XmlNode e = parent.appendElement(QStringLiteral("LineDefaults"));
    auto text = [&](const char* name, int value) {
        AppendTextElement(doc, e, QString::fromLatin1(name), num(value));
    };
    auto color = [&](const char* name, ColorValue value) {
        AppendColorElement(doc, e, QString::fromLatin1(name), value);
    };
    text("BorderStyle", s.LineBorderStyle);
    text("BorderWidth", s.LineBorderWidth);
    color("BorderColor", s.LineBorderColor);
    text("TextFillStyle", s.LineTextFillStyle);
    text("TextStyle", s.lineTextStyle);
    text("TextPosition", s.lineTextPosition);
    color("ForeColor", s.lineTextForeColor);
    color("BackColor", s.lineTextBackColor);
    text("ArrowSrc", s.LineArrowSource);
    text("ArrowDst", s.LineArrowDest);
}

void readDefaults(const XmlNode& element, LineDefaultStyle& s)
{
    // No defaults are set first, so the caller's style shows through wherever a child is missing.
    // All the numbers are read as 16 bits here, TextFillStyle and TextStyle included, which a Line
    // element reads as 32 bits.
    for (const XmlNode& c : element.children()) {
        if (!c.isElement())
            continue;
        const QString n = c.name();
        if (n == QLatin1String("BorderStyle"))
            s.LineBorderStyle = i16(c);
        else if (n == QLatin1String("BorderWidth"))
            s.LineBorderWidth = i16(c);
        else if (n == QLatin1String("TextFillStyle"))
            s.LineTextFillStyle = i16(c);
        else if (n == QLatin1String("TextStyle"))
            s.lineTextStyle = i16(c);
        else if (n == QLatin1String("TextPosition"))
            s.lineTextPosition = i16(c);
        else if (n == QLatin1String("ArrowSrc"))
            s.LineArrowSource = i16(c);
        else if (n == QLatin1String("ArrowDst"))
            s.LineArrowDest = i16(c);
        else if (n == QLatin1String("BorderColor"))
            s.LineBorderColor = ReadColorElement(c);
        else if (n == QLatin1String("ForeColor"))
            s.lineTextForeColor = ReadColorElement(c);
        else if (n == QLatin1String("BackColor"))
            s.lineTextBackColor = ReadColorElement(c);
    }
}

} // namespace LineXml
