#include "ObjectXml.h"

#include "xml/CustomXml.h"

#include "base/GeneralFunctions.h"
#include "base/ZlError.h"
#include "xml/GeneralXMLElements.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

using namespace GeneralFunctions;
using namespace GeneralXMLElements;

namespace {

using Element = XmlNode::ChildElement;

constexpr ColorValue kDefaultBorderColor = 0x646464;
constexpr ColorValue kDefaultBackColor = 0xFFFFFF;

// True when a text holds more than blanks (blanks only, as the stored texts have always been
// compared).
bool hasNonBlank(const QString& s)
{
    for (const QChar c : s)
        if (c != QLatin1Char(' '))
            return true;
    return false;
}

[[noreturn]] void notANumber()
{
    throw ZlError(ZlErrorNumber::TypeMismatch, QStringLiteral("Type mismatch"));
}

[[noreturn]] void overflow()
{
    throw ZlError(ZlErrorNumber::Overflow, QStringLiteral("Overflow"));
}

// A whole number of a signed width of 16 or 32 bits from an element's text: any decimal number is
// taken and rounded halves to even; NaN and infinities are not numbers; values outside the width
// overflow. Plain integers, by far the most common text, are read without a floating detour.
int documentInt(QStringView text, int bits)
{
    const qint64 max = bits == 16 ? std::numeric_limits<qint16>::max() : std::numeric_limits<qint32>::max();
    text = text.trimmed();
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text[0] == u'-';
    if (negative || (!text.isEmpty() && text[0] == u'+'))
        ++i;
    const qsizetype digits = text.size() - i;
    if (digits > 0 && digits <= 9) {
        qint64 v = 0;
        for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
            v = v * 10 + (text[i].unicode() - u'0');
        if (i == text.size()) {
            v = negative ? -v : v;
            if (v > max || v < -max - 1)
                overflow();
            return static_cast<int>(v);
        }
    }
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        notANumber();
    // Halves go to even: max + 0.5 rounds up out of range, -max - 1.5 rounds down into it.
    if (!(v < max + 0.5 && v >= -max - 1.5))
        overflow();
    return roundHalfEven(v);
}

bool isAsciiSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The same on text read in place from the document: a plain integer with ASCII blanks around it
// is read from the bytes, anything else as above.
int documentInt(const char* text, int bits)
{
    const char* p = text;
    while (isAsciiSpace(*p))
        ++p;
    const bool negative = *p == '-';
    if (negative || *p == '+')
        ++p;
    const char* digits = p;
    qint64 v = 0;
    while (*p >= '0' && *p <= '9' && p - digits < 10)
        v = v * 10 + (*p++ - '0');
    const char* end = p;
    while (isAsciiSpace(*p))
        ++p;
    if (*p == 0 && end > digits && end - digits <= 9) {
        const qint64 max =
            bits == 16 ? std::numeric_limits<qint16>::max() : std::numeric_limits<qint32>::max();
        v = negative ? -v : v;
        if (v > max || v < -max - 1)
            overflow();
        return static_cast<int>(v);
    }
    return documentInt(QString::fromUtf8(text), bits);
}

// A pixel count of a document that fits its width can still overflow once it is made twips.
int convertiblePixels(int pixels)
{
    const double twips = pixels * kDocumentTwipsPerPixel;
    if (twips > std::numeric_limits<int>::max() || twips < std::numeric_limits<int>::min())
        overflow();
    return pixels;
}

QString flagText(float v)
{
    return v == -1.0f ? QStringLiteral("true") : QStringLiteral("false");
}

// All text below an element (character data and CDATA sections, in document order). Nearly every
// child holds one text node, which is taken as it is; anything else is walked with a loop, since
// a page from outside may nest elements far deeper than the stack would allow a recursion to go.
QString childText(const XmlNode& element)
{
    const XmlNode first = element.firstChild();
    if (!first)
        return {};
    if (!first.nextSibling()) {
        const XmlNode::Kind kind = first.kind();
        if (kind == XmlNode::Kind::Text || kind == XmlNode::Kind::CData)
            return first.value();
        if (kind != XmlNode::Kind::Element)
            return {};
    }
    QString out;
    XmlNode n = first;
    while (n) {
        const XmlNode::Kind kind = n.kind();
        if (kind == XmlNode::Kind::Text || kind == XmlNode::Kind::CData)
            out += n.value();
        if (kind == XmlNode::Kind::Element) {
            if (const XmlNode child = n.firstChild()) {
                n = child;
                continue;
            }
        }
        while (!n.nextSibling()) {
            n = n.parent();
            if (n == element)
                return out;
        }
        n = n.nextSibling();
    }
    return out;
}

// The same, read in place when the child holds one text node.
QString textOf(const Element& e)
{
    if (e.simpleText)
        return xmlUtf8ToString(e.simpleText);
    return childText(e.node());
}

// Line ends come back as CR LF whatever the parser delivered.
QString normalisedLines(QString text)
{
    const qsizetype n = text.size();
    const QChar* c = text.constData();
    qsizetype i = 0;
    for (; i < n; ++i) {
        if (c[i] == u'\r' && (i + 1 == n || c[i + 1] != u'\n'))
            break;
        if (c[i] == u'\n' && (i == 0 || c[i - 1] != u'\r'))
            break;
    }
    if (i == n)
        return text; // CR LF already, as the document keeps it
    // A lone CR ends a line too, as old files end them; dropping it would join the two lines.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

// The text of a Text child with CR LF line ends. Read in place, the text is scanned for line ends
// as it is measured and converted only once when it already has them.
QString readLines(const Element& e)
{
    const char* t = e.simpleText;
    if (!t)
        return normalisedLines(childText(e.node()));
    const char* p = t;
    bool crlf = true;
    for (; *p; ++p) {
        if (*p == '\r') {
            if (p[1] == '\n')
                ++p;
            else
                crlf = false;
        } else if (*p == '\n') {
            crlf = false;
        }
    }
    QString text = xmlUtf8ToString(t, p - t);
    if (crlf)
        return text;
    return normalisedLines(std::move(text));
}

float readFlag(const Element& e)
{
    if (const char* t = e.simpleText) {
        constexpr char kTrue[] = "true";
        int i = 0;
        // An ASCII character only matches a letter of "true" as that letter in either case.
        while (i < 4 && (t[i] | 0x20) == kTrue[i])
            ++i;
        if (i == 4 && t[4] == 0)
            return -1.0f;
        bool ascii = true;
        for (const char* c = t; *c && ascii; ++c)
            ascii = !(*c & 0x80);
        if (ascii)
            return 0.0f;
    }
    return childText(e.node()).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ? -1.0f : 0.0f;
}

int documentInt(const Element& e, int bits)
{
    return e.simpleText ? documentInt(e.simpleText, bits) : documentInt(childText(e.node()), bits);
}

int i32(const Element& e)
{
    return documentInt(e, 32);
}

int i16(const Element& e)
{
    return documentInt(e, 16);
}

// Pixels of the document made twips at its fixed scale.
int twips(const Element& e)
{
    return roundHalfEven(convertiblePixels(i32(e)) * kDocumentTwipsPerPixel);
}

int twipsX(const Element& e)
{
    return twips(e);
}

int twipsY(const Element& e)
{
    return twips(e);
}

// Appends one child element of the kind its value needs.
struct ChildWriter
{
    XmlNode element;
    const char* name;
    void text(const QString& v) const { XmlNode(element).appendKnownElement(name).setText(v); }
    void number(int v) const { XmlNode(element).appendKnownElement(name).setTextNumber(v); }
    void color(ColorValue v) const { AppendKnownColorElement(element, name, v); }
    void flag(float v) const { text(flagText(v)); }
};

struct WriteContext
{
    bool link;       // a Link element, not an Object element
    bool writeIndex; // the slot index is written too
};

// One child of an object element: how it is read, how it is written and when. Children are written
// in the order of this table; a child without a writer is an older name that is only read.
struct Child
{
    const char* name;
    void (*read)(const Element&, ObjectRecord&);
    void (*write)(const ChildWriter&, const ObjectRecord&);
    bool (*when)(const ObjectRecord&, const WriteContext&);
};

constexpr auto always = [](const ObjectRecord&, const WriteContext&) { return true; };

constexpr Child kChildren[] = {
    {"ID", [](const Element& e, ObjectRecord& r) { r.Obj.Bs.Index = r.Obj.Bs.ID = i32(e); },
     [](const ChildWriter& w, const ObjectRecord& r) { w.number(r.Obj.Bs.ID); }, always},
    {"OID", [](const Element& e, ObjectRecord& r) { r.Obj.Bs.ID = i32(e); }, nullptr, nullptr},
    {"Index", [](const Element& e, ObjectRecord& r) { r.Obj.Bs.Index = i16(e); },
     [](const ChildWriter& w, const ObjectRecord& r) { w.number(r.Obj.Bs.Index); },
     [](const ObjectRecord&, const WriteContext& c) { return c.writeIndex; }},
    {"Type", [](const Element& e, ObjectRecord& r) { r.Obj.Bs.ObjectType = i32(e); },
     [](const ChildWriter& w, const ObjectRecord& r) { w.number(r.Obj.Bs.ObjectType); },
     [](const ObjectRecord&, const WriteContext& c) { return !c.link; }},
    {"X", [](const Element& e, ObjectRecord& r) { r.Obj.Pos.Left = twipsX(e); },
     [](const ChildWriter& w, const ObjectRecord& r) { w.number(TwipsToPixelsX(r.Obj.Pos.Left)); }, always},
    {"Left", [](const Element& e, ObjectRecord& r) { r.Obj.Pos.Left = twipsX(e); }, nullptr, nullptr},
    {"Y", [](const Element& e, ObjectRecord& r) { r.Obj.Pos.Top = twipsY(e); },
     [](const ChildWriter& w, const ObjectRecord& r) { w.number(TwipsToPixelsY(r.Obj.Pos.Top)); }, always},
    {"Top", [](const Element& e, ObjectRecord& r) { r.Obj.Pos.Top = twipsY(e); }, nullptr, nullptr},
    {"Width", [](const Element& e, ObjectRecord& r) { r.Obj.Pos.Width = twipsX(e); },
     [](const ChildWriter& w, const ObjectRecord& r) { w.number(TwipsToPixelsX(r.Obj.Pos.Width)); }, always},
    {"Height", [](const Element& e, ObjectRecord& r) { r.Obj.Pos.Height = twipsY(e); },
     [](const ChildWriter& w, const ObjectRecord& r) { w.number(TwipsToPixelsY(r.Obj.Pos.Height)); }, always},
    {"Address", [](const Element& e, ObjectRecord& r) { r.LinkInfo.Target = textOf(e); },
     [](const ChildWriter& w, const ObjectRecord& r) { w.text(r.LinkInfo.Target); },
     [](const ObjectRecord& r, const WriteContext& c) { return c.link || hasNonBlank(r.LinkInfo.Target); }},
    {"LinkTarget", [](const Element& e, ObjectRecord& r) { r.LinkInfo.Target = textOf(e); }, nullptr,
     nullptr},
    {"LinkClickAction", [](const Element& e, ObjectRecord& r) { r.LinkInfo.ClickAction = i16(e); },
     [](const ChildWriter& w, const ObjectRecord& r) { w.number(r.LinkInfo.ClickAction); },
     [](const ObjectRecord& r, const WriteContext&) { return r.LinkInfo.ClickAction != 0; }},
    {"LinkType", [](const Element& e, ObjectRecord& r) { r.LinkInfo.Type = i16(e); },
     [](const ChildWriter& w, const ObjectRecord& r) { w.number(r.LinkInfo.Type); },
     [](const ObjectRecord& r, const WriteContext&) { return r.LinkInfo.Type != LinkType::Open; }},
    {"Args", [](const Element& e, ObjectRecord& r) { r.LinkInfo.Args = textOf(e); },
     [](const ChildWriter& w, const ObjectRecord& r) { w.text(r.LinkInfo.Args); },
     [](const ObjectRecord& r, const WriteContext&) { return hasNonBlank(r.LinkInfo.Args); }},
    {"Target", [](const Element& e, ObjectRecord& r) { r.LinkInfo.TargetFrame = textOf(e); },
     [](const ChildWriter& w, const ObjectRecord& r) { w.text(r.LinkInfo.TargetFrame); },
     [](const ObjectRecord& r, const WriteContext&) { return hasNonBlank(r.LinkInfo.TargetFrame); }},
    {"TargetAction", [](const Element& e, ObjectRecord& r) { r.LinkInfo.TargetAction = i16(e); },
     [](const ChildWriter& w, const ObjectRecord& r) { w.number(r.LinkInfo.TargetAction); },
     [](const ObjectRecord& r, const WriteContext&) { return r.LinkInfo.TargetAction != 0; }},
    {"Text", [](const Element& e, ObjectRecord& r) { r.Text = readLines(e); },
     [](const ChildWriter& w, const ObjectRecord& r) { w.text(r.Text); },
     [](const ObjectRecord& r, const WriteContext&) { return !r.Text.isEmpty(); }},
    {"BorderStyle", [](const Element& e, ObjectRecord& r) { r.BorderStyle = i16(e); },
     [](const ChildWriter& w, const ObjectRecord& r) { w.number(r.BorderStyle); },
     [](const ObjectRecord& r, const WriteContext& c) { return !c.link && r.BorderStyle != 1; }},
    {"BorderWidth", [](const Element& e, ObjectRecord& r) { r.BorderWidth = i16(e); },
     [](const ChildWriter& w, const ObjectRecord& r) { w.number(r.BorderWidth); },
     [](const ObjectRecord& r, const WriteContext& c) { return !c.link && r.BorderWidth != 1; }},
    {"ObjBorderColor", [](const Element& e, ObjectRecord& r) { r.BorderColor = ReadColorElement(e.node()); },
     [](const ChildWriter& w, const ObjectRecord& r) { w.color(r.BorderColor); },
     [](const ObjectRecord& r, const WriteContext& c) {
         return !c.link && r.BorderColor != kDefaultBorderColor;
     }},
    {"BorderColor", [](const Element& e, ObjectRecord& r) { r.BorderColor = ReadColorElement(e.node()); },
     nullptr, nullptr},
    {"ObjBackColor", [](const Element& e, ObjectRecord& r) { r.BackColor = ReadColorElement(e.node()); },
     [](const ChildWriter& w, const ObjectRecord& r) { w.color(r.BackColor); },
     [](const ObjectRecord& r, const WriteContext& c) {
         return !c.link && r.BackColor != kDefaultBackColor;
     }},
    {"BackColor", [](const Element& e, ObjectRecord& r) { r.BackColor = ReadColorElement(e.node()); },
     nullptr, nullptr},
    {"TextAlign", [](const Element& e, ObjectRecord& r) { r.TextAlignment = i16(e); },
     [](const ChildWriter& w, const ObjectRecord& r) { w.number(r.TextAlignment); },
     [](const ObjectRecord& r, const WriteContext& c) { return !c.link && r.TextAlignment != 2; }},
    {"TextAlignment", [](const Element& e, ObjectRecord& r) { r.TextAlignment = i16(e); }, nullptr, nullptr},
    {"ObjForeColor", [](const Element& e, ObjectRecord& r) { r.ForeColor = ReadColorElement(e.node()); },
     [](const ChildWriter& w, const ObjectRecord& r) { w.color(r.ForeColor); },
     [](const ObjectRecord& r, const WriteContext& c) {
         return r.ForeColor != (c.link ? Colors::Black : Colors::WindowText);
     }},
    {"ForeColor", [](const Element& e, ObjectRecord& r) { r.ForeColor = ReadColorElement(e.node()); },
     nullptr, nullptr},
    {"TextStyle", [](const Element& e, ObjectRecord& r) { r.TextStyle = i32(e); },
     [](const ChildWriter& w, const ObjectRecord& r) { w.number(r.TextStyle); },
     [](const ObjectRecord& r, const WriteContext&) { return r.TextStyle != 0; }},
    {"FontName", [](const Element& e, ObjectRecord& r) { r.FontName = textOf(e); },
     [](const ChildWriter& w, const ObjectRecord& r) { w.text(r.FontName); },
     [](const ObjectRecord& r, const WriteContext&) {
         return r.FontName.compare(QLatin1String("Arial"), Qt::CaseInsensitive) != 0;
     }},
    {"FontSize", [](const Element& e, ObjectRecord& r) { r.FontSize = i16(e); },
     [](const ChildWriter& w, const ObjectRecord& r) { w.number(r.FontSize); },
     [](const ObjectRecord& r, const WriteContext& c) { return r.FontSize != (c.link ? 9 : 10); }},
    {"FontBold", [](const Element& e, ObjectRecord& r) { r.FontBold = readFlag(e); },
     [](const ChildWriter& w, const ObjectRecord& r) { w.flag(r.FontBold); },
     [](const ObjectRecord& r, const WriteContext&) { return r.FontBold != 0; }},
    {"FontItalic", [](const Element& e, ObjectRecord& r) { r.FontItalic = readFlag(e); },
     [](const ChildWriter& w, const ObjectRecord& r) { w.flag(r.FontItalic); },
     [](const ObjectRecord& r, const WriteContext&) { return r.FontItalic != 0; }},
    {"FontStrikethru", [](const Element& e, ObjectRecord& r) { r.FontStrikethru = readFlag(e); },
     [](const ChildWriter& w, const ObjectRecord& r) { w.flag(r.FontStrikethru); },
     [](const ObjectRecord& r, const WriteContext&) { return r.FontStrikethru != 0; }},
    {"FontUnderline", [](const Element& e, ObjectRecord& r) { r.FontUnderline = readFlag(e); },
     [](const ChildWriter& w, const ObjectRecord& r) { w.flag(r.FontUnderline); },
     [](const ObjectRecord& r, const WriteContext&) { return r.FontUnderline != 0; }},
    {"GUID", [](const Element& e, ObjectRecord& r) { r.GUID = textOf(e); },
     [](const ChildWriter& w, const ObjectRecord& r) { w.text(r.GUID); },
     [](const ObjectRecord& r, const WriteContext&) { return !r.GUID.isEmpty(); }},
    {"Handler", [](const Element& e, ObjectRecord& r) { r.Handler = textOf(e); },
     [](const ChildWriter& w, const ObjectRecord& r) { w.text(r.Handler); },
     [](const ObjectRecord& r, const WriteContext&) { return !r.Handler.isEmpty(); }},
    {"HandlerType", [](const Element& e, ObjectRecord& r) { r.HandlerType = i32(e); },
     [](const ChildWriter& w, const ObjectRecord& r) { w.number(r.HandlerType); },
     [](const ObjectRecord& r, const WriteContext&) { return r.HandlerType != 0; }},
    {"HandlerAction", [](const Element& e, ObjectRecord& r) { r.HandlerAction = i32(e); },
     [](const ChildWriter& w, const ObjectRecord& r) { w.number(r.HandlerAction); },
     [](const ObjectRecord& r, const WriteContext&) { return r.HandlerAction != 0; }},
    {"HandlerAttributes", [](const Element& e, ObjectRecord& r) { r.HandlerAttributes = i32(e); },
     [](const ChildWriter& w, const ObjectRecord& r) { w.number(r.HandlerAttributes); },
     [](const ObjectRecord& r, const WriteContext&) { return r.HandlerAttributes != 0; }},
    {"Custom", [](const Element& e, ObjectRecord& r) { r.Custom = CustomXml::read(e.node()); },
     [](const ChildWriter& w, const ObjectRecord& r) { CustomXml::write(w.element, r.Custom); },
     [](const ObjectRecord& r, const WriteContext&) { return !r.Custom.isEmpty(); }},
};

constexpr std::size_t kChildCount = std::size(kChildren);

// The names of the table as text, made once.
const std::array<QString, kChildCount>& childNames()
{
    static const std::array<QString, kChildCount> names = [] {
        std::array<QString, kChildCount> n;
        for (std::size_t i = 0; i < kChildCount; ++i)
            n[i] = QString::fromLatin1(kChildren[i].name);
        return n;
    }();
    return names;
}

constexpr std::size_t kLongestName = 17;

// For each name length, the children of the table with a name of that length.
struct NamesByLength
{
    std::array<std::array<std::uint8_t, 8>, kLongestName + 1> index{};
    std::array<std::uint8_t, kLongestName + 1> count{};
    constexpr NamesByLength()
    {
        for (std::size_t i = 0; i < kChildCount; ++i) {
            std::size_t n = 0;
            while (kChildren[i].name[n])
                ++n;
            index[n][count[n]++] = static_cast<std::uint8_t>(i);
        }
    }
};
constexpr NamesByLength kNamesByLength;

constexpr char16_t asciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c;
}

// The child a name stands for, in any letter case; null for names the format does not know.
// Names are ASCII, so a name is compared letter by letter with the few of its own length.
const Child* findChild(QStringView name)
{
    const auto length = static_cast<std::size_t>(name.size());
    if (length == 0 || length > kLongestName)
        return nullptr;
    for (std::uint8_t k = 0; k < kNamesByLength.count[length]; ++k) {
        const Child& child = kChildren[kNamesByLength.index[length][k]];
        std::size_t i = 0;
        while (i < length &&
               asciiLower(name[i].unicode()) == asciiLower(static_cast<char16_t>(child.name[i])))
            ++i;
        if (i == length)
            return &child;
    }
    // Letters outside ASCII that fold onto ASCII ones (the Kelvin sign, the long s).
    for (const QChar c : name)
        if (c.unicode() >= 0x80) {
            const auto& names = childNames();
            for (std::size_t i = 0; i < kChildCount; ++i)
                if (name.compare(names[i], Qt::CaseInsensitive) == 0)
                    return &kChildren[i];
            break;
        }
    return nullptr;
}

// The names of the table in lower case, packed eight letters to a word, made at compile time.
using PackedName = std::array<std::uint64_t, 3>;
static_assert(kLongestName < 24);

struct PackedNames
{
    std::array<PackedName, kChildCount> name{};
    constexpr PackedNames()
    {
        for (std::size_t i = 0; i < kChildCount; ++i)
            for (std::size_t k = 0; kChildren[i].name[k]; ++k)
                name[i][k / 8] |= std::uint64_t(asciiLower(static_cast<char16_t>(kChildren[i].name[k])))
                                  << (8 * (k % 8));
    }
};
constexpr PackedNames kPackedNames;

bool hasNonAscii(const char* s)
{
    for (; *s; ++s)
        if (*s & 0x80)
            return true;
    return false;
}

// The same for an element's name, read in place when it is ASCII: the name is lowered and packed
// as the table's names are, and compared with those of its length a word at a time.
const Child* findChild(const char* name, const Element& element)
{
    // Each word is built in a register; building the key in place costs a store per letter.
    PackedName key{};
    unsigned seen = 0;
    std::size_t length = 0;
    bool ended = false;
    for (std::size_t w = 0; w < key.size() && !ended; ++w) {
        std::uint64_t word = 0;
        for (unsigned k = 0; k < 8; ++k, ++length) {
            const auto c = static_cast<unsigned char>(name[length]);
            if (c == 0) {
                ended = true;
                break;
            }
            seen |= c;
            const unsigned lower = static_cast<unsigned>(c - 'A') < 26u ? c | 0x20u : c;
            word |= std::uint64_t(lower) << (8 * k);
        }
        key[w] = word;
    }
    if ((seen & 0x80) || (length > kLongestName && hasNonAscii(name + length)))
        return findChild(QStringView(element.node().name()));
    if (length == 0 || length > kLongestName)
        return nullptr;
    for (std::uint8_t k = 0; k < kNamesByLength.count[length]; ++k) {
        const std::uint8_t index = kNamesByLength.index[length][k];
        if (kPackedNames.name[index] == key)
            return &kChildren[index];
    }
    return nullptr;
}

} // namespace

namespace ObjectXml {

void writeElement(XmlDocument&, XmlNode parent, const ObjectRecord& r, bool writeIndex)
{
    if (r.State != SlotState::Live)
        return;
    const WriteContext context{r.Obj.Bs.ObjectType == ObjectKind::Link, writeIndex};
    XmlNode e = parent.appendKnownElement(context.link ? "Link" : "Object");
    for (const Child& c : kChildren)
        if (c.write && c.when(r, context))
            c.write(ChildWriter{e, c.name}, r);
}

ElementKind elementKind(const XmlNode& node)
{
    const char* name = node.elementName();
    if (!name)
        return ElementKind::None;
    // A name whose first seven letters are ASCII is told apart in place (seven such letters are
    // neither name); any other is compared as text.
    std::size_t n = 0;
    unsigned seen = 0;
    while (n < 7 && name[n])
        seen |= static_cast<unsigned char>(name[n++]);
    if (!(seen & 0x80)) {
        auto is = [&](const char* lowerName) {
            for (std::size_t i = 0; i < n; ++i) {
                const auto c = static_cast<unsigned char>(name[i]);
                if ((static_cast<unsigned>(c - 'A') < 26u ? c | 0x20u : c) !=
                    static_cast<unsigned char>(lowerName[i]))
                    return false;
            }
            return true;
        };
        if (n == 6 && is("object"))
            return ElementKind::Object;
        if (n == 4 && is("link"))
            return ElementKind::Link;
        return ElementKind::None;
    }
    if (node.nameIs(QLatin1StringView("Object"), Qt::CaseInsensitive))
        return ElementKind::Object;
    if (node.nameIs(QLatin1StringView("Link"), Qt::CaseInsensitive))
        return ElementKind::Link;
    return ElementKind::None;
}

void readChildren(const XmlNode& element, ObjectRecord& r)
{
    r.Obj.Pos.Width = 1425;
    r.Obj.Pos.Height = 630;
    r.Text.clear();
    r.BorderStyle = 1;
    r.BorderWidth = 1;
    r.BorderColor = kDefaultBorderColor;
    r.BackColor = kDefaultBackColor;
    r.TextAlignment = 2;
    r.TextStyle = 0;
    r.FontName = QStringLiteral("Arial");
    r.FontBold = r.FontItalic = r.FontStrikethru = r.FontUnderline = 0;
    r.FontSize = r.Obj.Bs.ObjectType == ObjectKind::Link ? 9 : 10;
    r.LinkInfo.ClickAction = 0;
    r.LinkInfo.Type = LinkType::Open;

    element.forEachChildElement([&r](const Element& e) {
        if (const Child* child = findChild(e.name, e))
            child->read(e, r);
    });
}

namespace {

ObjectRecord readAs(const XmlNode& element, bool link)
{
    ObjectRecord r;
    if (link) {
        r.Obj.Bs.ObjectType = ObjectKind::Link;
        r.ForeColor = Colors::Black;
        readChildren(element, r);
        r.Obj.Bs.Attributes = (r.LinkInfo.Type & LinkType::NoIcon) ? ObjectAttributeFlags::LinkWithoutIcon
                                                                   : ObjectAttributeFlags::LinkWithIcon;
    } else {
        r.Obj.Bs.ObjectType = ObjectKind::Ellipse;
        r.ForeColor = Colors::WindowText;
        r.Obj.Bs.Attributes = ObjectAttributeFlags::Shape;
        readChildren(element, r);
    }
    return r;
}

} // namespace

ObjectRecord readElement(const XmlNode& element, ElementKind kind)
{
    const bool linkElement = kind == ElementKind::Link;
    ObjectRecord r = readAs(element, linkElement);
    // The record holds what its element would be written as, so that a save and a read give it
    // back unchanged. The kind decides, not the element's name: an Object of the link kind is
    // written as a Link (a Link of another kind as an Object) and so starts from that one's values.
    const bool link = r.Obj.Bs.ObjectType == ObjectKind::Link;
    if (link != linkElement)
        r = readAs(element, link);
    if (link) {
        // A Link element carries no border, fill or alignment.
        r.BorderStyle = 1;
        r.BorderWidth = 1;
        r.BorderColor = kDefaultBorderColor;
        r.BackColor = kDefaultBackColor;
        r.TextAlignment = 2;
    } else if (!hasNonBlank(r.LinkInfo.Target)) {
        r.LinkInfo.Target.clear();
    }
    // Values of blanks only are not written, nor the default font in another letter case.
    if (!hasNonBlank(r.LinkInfo.Args))
        r.LinkInfo.Args.clear();
    if (!hasNonBlank(r.LinkInfo.TargetFrame))
        r.LinkInfo.TargetFrame.clear();
    if (r.FontName.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        r.FontName = QStringLiteral("Arial");
    return r;
}

QString textAsRead(const QString& text)
{
    return normalisedLines(text);
}

} // namespace ObjectXml
