#include "ObjectXml.h"

#include "platform/GeneralFunctions.h"
#include "platform/GeneralXMLElements.h"
#include "platform/ZlError.h"

#include <cmath>
#include <functional>
#include <limits>
#include <unordered_map>

using namespace GeneralFunctions;
using namespace GeneralXMLElements;

namespace {

constexpr ColorValue kDefaultBorderColor = 0x646464;
constexpr ColorValue kDefaultBackColor = 0xFFFFFF;

// Blanks only, as the stored texts have always been compared.
QString trimBlanks(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == QLatin1Char(' '))
        ++b;
    while (e > b && s[e - 1] == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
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

// Document pixels to twips; a pixel count that fits the width can still overflow as twips.
int pixelsToTwips(int pixels, int (*convert)(int, double))
{
    const double twips = pixels * kDocumentTwipsPerPixel;
    if (twips > std::numeric_limits<int>::max() || twips < std::numeric_limits<int>::min())
        overflow();
    return convert(pixels, kDocumentTwipsPerPixel);
}

QString num(int v)
{
    return QString::number(v);
}

QString flagText(float v)
{
    return v == -1.0f ? QStringLiteral("true") : QStringLiteral("false");
}

// Custom XML that holds markup is written as markup; plain text (and anything that does not
// parse) as character data, so that reading can tell the two apart and give back exactly what
// was stored.
void writeCustom(XmlDocument& doc, XmlNode element, const QString& custom)
{
    XmlDocument parsed = CreateXMLDocument();
    if (parsed.loadXml(QStringLiteral("<Custom>") + custom + QStringLiteral("</Custom>"))) {
        const XmlNode root = parsed.documentElement();
        bool markup = false;
        for (const XmlNode& c : root.children())
            markup = markup || c.kind() != XmlNode::Kind::Text;
        if (markup) {
            element.appendCopy(root);
            return;
        }
    }
    AppendTextElement(doc, element, QStringLiteral("Custom"), custom);
}

QString readCustom(const XmlNode& element)
{
    for (const XmlNode& c : element.children())
        if (c.kind() != XmlNode::Kind::Text)
            return element.innerXml();
    return element.text();
}

// Line ends come back as CR LF whatever the parser delivered.
QString normalisedLines(QString text)
{
    text.remove(QLatin1Char('\r'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

float readFlag(const XmlNode& e)
{
    return e.text().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ? -1.0f : 0.0f;
}

using Reader = std::function<void(const XmlNode&, ObjectRecord&)>;

const std::unordered_map<QString, Reader>& readers()
{
    static const std::unordered_map<QString, Reader> table = [] {
        std::unordered_map<QString, Reader> t;
        auto i32 = [](const XmlNode& e) { return documentInt(e.text(), 32); };
        auto i16 = [](const XmlNode& e) { return documentInt(e.text(), 16); };
        t[QStringLiteral("id")] = [=](const XmlNode& e, ObjectRecord& r) {
            r.Obj.Bs.ID = i32(e);
            r.Obj.Bs.Index = r.Obj.Bs.ID;
        };
        t[QStringLiteral("oid")] = [=](const XmlNode& e, ObjectRecord& r) { r.Obj.Bs.ID = i32(e); };
        t[QStringLiteral("index")] = [=](const XmlNode& e, ObjectRecord& r) { r.Obj.Bs.Index = i16(e); };
        t[QStringLiteral("type")] = [=](const XmlNode& e, ObjectRecord& r) { r.Obj.Bs.ObjectType = i32(e); };
        auto x = [=](const XmlNode& e, ObjectRecord& r) {
            r.Obj.Pos.Left = pixelsToTwips(i32(e), PixelsToTwipsX);
        };
        auto y = [=](const XmlNode& e, ObjectRecord& r) {
            r.Obj.Pos.Top = pixelsToTwips(i32(e), PixelsToTwipsY);
        };
        t[QStringLiteral("x")] = x;
        t[QStringLiteral("left")] = x;
        t[QStringLiteral("y")] = y;
        t[QStringLiteral("top")] = y;
        t[QStringLiteral("width")] = [=](const XmlNode& e, ObjectRecord& r) {
            r.Obj.Pos.Width = pixelsToTwips(i32(e), PixelsToTwipsX);
        };
        t[QStringLiteral("height")] = [=](const XmlNode& e, ObjectRecord& r) {
            r.Obj.Pos.Height = pixelsToTwips(i32(e), PixelsToTwipsY);
        };
        auto address = [](const XmlNode& e, ObjectRecord& r) { r.LinkInfo.Target = e.text(); };
        t[QStringLiteral("address")] = address;
        t[QStringLiteral("linktarget")] = address;
        t[QStringLiteral("linkclickaction")] = [=](const XmlNode& e, ObjectRecord& r) {
            r.LinkInfo.ClickAction = i16(e);
        };
        t[QStringLiteral("linktype")] = [=](const XmlNode& e, ObjectRecord& r) { r.LinkInfo.Type = i16(e); };
        t[QStringLiteral("args")] = [](const XmlNode& e, ObjectRecord& r) { r.LinkInfo.Args = e.text(); };
        t[QStringLiteral("target")] = [](const XmlNode& e, ObjectRecord& r) {
            r.LinkInfo.TargetFrame = e.text();
        };
        t[QStringLiteral("targetaction")] = [=](const XmlNode& e, ObjectRecord& r) {
            r.LinkInfo.TargetAction = i16(e);
        };
        t[QStringLiteral("text")] = [](const XmlNode& e, ObjectRecord& r) {
            r.Text = normalisedLines(e.text());
        };
        t[QStringLiteral("borderstyle")] = [=](const XmlNode& e, ObjectRecord& r) { r.BorderStyle = i16(e); };
        t[QStringLiteral("borderwidth")] = [=](const XmlNode& e, ObjectRecord& r) { r.BorderWidth = i16(e); };
        auto border = [](const XmlNode& e, ObjectRecord& r) { r.BorderColor = ReadColorElement(e); };
        t[QStringLiteral("objbordercolor")] = border;
        t[QStringLiteral("bordercolor")] = border;
        auto back = [](const XmlNode& e, ObjectRecord& r) { r.BackColor = ReadColorElement(e); };
        t[QStringLiteral("objbackcolor")] = back;
        t[QStringLiteral("backcolor")] = back;
        auto align = [=](const XmlNode& e, ObjectRecord& r) { r.TextAlignment = i16(e); };
        t[QStringLiteral("textalign")] = align;
        t[QStringLiteral("textalignment")] = align;
        auto fore = [](const XmlNode& e, ObjectRecord& r) { r.ForeColor = ReadColorElement(e); };
        t[QStringLiteral("objforecolor")] = fore;
        t[QStringLiteral("forecolor")] = fore;
        t[QStringLiteral("textstyle")] = [=](const XmlNode& e, ObjectRecord& r) { r.TextStyle = i32(e); };
        t[QStringLiteral("fontname")] = [](const XmlNode& e, ObjectRecord& r) { r.FontName = e.text(); };
        t[QStringLiteral("fontsize")] = [=](const XmlNode& e, ObjectRecord& r) { r.FontSize = i16(e); };
        t[QStringLiteral("fontbold")] = [](const XmlNode& e, ObjectRecord& r) { r.FontBold = readFlag(e); };
        t[QStringLiteral("fontitalic")] = [](const XmlNode& e, ObjectRecord& r) {
            r.FontItalic = readFlag(e);
        };
        t[QStringLiteral("fontstrikethru")] = [](const XmlNode& e, ObjectRecord& r) {
            r.FontStrikethru = readFlag(e);
        };
        t[QStringLiteral("fontunderline")] = [](const XmlNode& e, ObjectRecord& r) {
            r.FontUnderline = readFlag(e);
        };
        t[QStringLiteral("guid")] = [](const XmlNode& e, ObjectRecord& r) { r.GUID = e.text(); };
        t[QStringLiteral("handler")] = [](const XmlNode& e, ObjectRecord& r) { r.Handler = e.text(); };
        t[QStringLiteral("handlertype")] = [=](const XmlNode& e, ObjectRecord& r) { r.HandlerType = i32(e); };
        t[QStringLiteral("handleraction")] = [=](const XmlNode& e, ObjectRecord& r) {
            r.HandlerAction = i32(e);
        };
        t[QStringLiteral("handlerattributes")] = [=](const XmlNode& e, ObjectRecord& r) {
            r.HandlerAttributes = i32(e);
        };
        t[QStringLiteral("custom")] = [](const XmlNode& e, ObjectRecord& r) { r.Custom = readCustom(e); };
        return t;
    }();
    return table;
}

} // namespace

namespace ObjectXml {

void writeElement(XmlDocument& doc, XmlNode parent, const ObjectRecord& r, bool writeIndex)
{
    if (r.State != SlotState::Live)
        return;
    const bool isLink = r.Obj.Bs.ObjectType == ObjectKind::Link;
    XmlNode e = parent.appendElement(isLink ? QStringLiteral("Link") : QStringLiteral("Object"));
    auto text = [&](const char* name, const QString& value) {
        AppendTextElement(doc, e, QString::fromLatin1(name), value);
    };
    auto color = [&](const char* name, ColorValue value) {
        AppendColorElement(doc, e, QString::fromLatin1(name), value);
    };

    text("ID", num(r.Obj.Bs.ID));
    if (writeIndex)
        text("Index", num(r.Obj.Bs.Index));
    if (!isLink)
        text("Type", num(r.Obj.Bs.ObjectType));
    text("X", num(TwipsToPixelsX(r.Obj.Pos.Left)));
    text("Y", num(TwipsToPixelsY(r.Obj.Pos.Top)));
    text("Width", num(TwipsToPixelsX(r.Obj.Pos.Width)));
    text("Height", num(TwipsToPixelsY(r.Obj.Pos.Height)));
    if (isLink || !trimBlanks(r.LinkInfo.Target).isEmpty())
        text("Address", r.LinkInfo.Target);
    if (r.LinkInfo.ClickAction != 0)
        text("LinkClickAction", num(r.LinkInfo.ClickAction));
    if (r.LinkInfo.Type != LinkType::Open)
        text("LinkType", num(r.LinkInfo.Type));
    if (!trimBlanks(r.LinkInfo.Args).isEmpty())
        text("Args", r.LinkInfo.Args);
    if (!trimBlanks(r.LinkInfo.TargetFrame).isEmpty())
        text("Target", r.LinkInfo.TargetFrame);
    if (r.LinkInfo.TargetAction != 0)
        text("TargetAction", num(r.LinkInfo.TargetAction));
    if (!r.Text.isEmpty())
        text("Text", r.Text);
    if (!isLink) {
        if (r.BorderStyle != 1)
            text("BorderStyle", num(r.BorderStyle));
        if (r.BorderWidth != 1)
            text("BorderWidth", num(r.BorderWidth));
        if (r.BorderColor != kDefaultBorderColor)
            color("ObjBorderColor", r.BorderColor);
        if (r.BackColor != kDefaultBackColor)
            color("ObjBackColor", r.BackColor);
        if (r.TextAlignment != 2)
            text("TextAlign", num(r.TextAlignment));
    }
    if (r.ForeColor != (isLink ? Colors::Black : Colors::WindowText))
        color("ObjForeColor", r.ForeColor);
    if (r.TextStyle != 0)
        text("TextStyle", num(r.TextStyle));
    if (r.FontName.compare(QLatin1String("Arial"), Qt::CaseInsensitive) != 0)
        text("FontName", r.FontName);
    if (r.FontSize != (isLink ? 9 : 10))
        text("FontSize", num(r.FontSize));
    if (r.FontBold != 0)
        text("FontBold", flagText(r.FontBold));
    if (r.FontItalic != 0)
        text("FontItalic", flagText(r.FontItalic));
    if (r.FontStrikethru != 0)
        text("FontStrikethru", flagText(r.FontStrikethru));
    if (r.FontUnderline != 0)
        text("FontUnderline", flagText(r.FontUnderline));
    if (!r.GUID.isEmpty())
        text("GUID", r.GUID);
    if (!r.Handler.isEmpty())
        text("Handler", r.Handler);
    if (r.HandlerType != 0)
        text("HandlerType", num(r.HandlerType));
    if (r.HandlerAction != 0)
        text("HandlerAction", num(r.HandlerAction));
    if (r.HandlerAttributes != 0)
        text("HandlerAttributes", num(r.HandlerAttributes));
    if (!r.Custom.isEmpty())
        writeCustom(doc, e, r.Custom);
}

bool isObjectElement(const XmlNode& node)
{
    if (!node.isElement())
        return false;
    const QString n = node.name();
    return n.compare(QLatin1String("Object"), Qt::CaseInsensitive) == 0 ||
           n.compare(QLatin1String("Link"), Qt::CaseInsensitive) == 0;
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

    const auto& table = readers();
    for (const XmlNode& c : element.children()) {
        if (!c.isElement())
            continue;
        const auto it = table.find(c.name().toLower());
        if (it != table.end())
            it->second(c, r);
    }
}

ObjectRecord readElement(const XmlNode& element)
{
    ObjectRecord r;
    if (element.name().compare(QLatin1String("Link"), Qt::CaseInsensitive) == 0) {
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

} // namespace ObjectXml
