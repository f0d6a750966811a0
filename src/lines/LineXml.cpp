#include "LineXml.h"

#include "platform/GeneralFunctions.h"
#include "platform/GeneralXMLElements.h"
#include "platform/ZlError.h"

#include <functional>
#include <limits>
#include <unordered_map>

using namespace GeneralFunctions;
using namespace GeneralXMLElements;

namespace {

constexpr ColorValue kDefaultBorderColor = 0x646464;
constexpr ColorValue kDefaultBackColor = 0xFFFFFF;

QString num(int v)
{
    return QString::number(v);
}

// Blanks only, as line texts have always been trimmed.
QString trimBlanks(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == QLatin1Char(' '))
        ++b;
    while (e > b && s[e - 1] == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}

int i32(const XmlNode& e)
{
    return parseDocumentInt(e.text(), 32);
}

int i16(const XmlNode& e)
{
    return parseDocumentInt(e.text(), 16);
}

// Old documents kept line ends in screen pixels; a value whose twips do not fit is an overflow.
int pixelsToTwips(const XmlNode& e)
{
    const int pixels = i32(e);
    const double twips = pixels * kDocumentTwipsPerPixel;
    if (twips > std::numeric_limits<std::int32_t>::max() || twips < std::numeric_limits<std::int32_t>::min())
        throw ZlError(ZlErrorNumber::Overflow, QStringLiteral("Overflow"));
    return PixelsToTwipsX(pixels);
}

// Custom XML that holds markup is written as markup; plain text (and anything that does not parse)
// as character data, so that reading can tell the two apart and give back exactly what was stored.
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

using Reader = std::function<void(const XmlNode&, FlowLine&)>;

const std::unordered_map<QString, Reader>& readers()
{
    static const std::unordered_map<QString, Reader> table = [] {
        std::unordered_map<QString, Reader> t;
        auto add = [&t](const char* name, Reader r) { t[QString::fromLatin1(name)] = std::move(r); };
        add("srcID", [](const XmlNode& e, FlowLine& l) { l.srcObj.Bs.ID = l.srcObj.Bs.Index = i32(e); });
        add("dstID", [](const XmlNode& e, FlowLine& l) { l.dstObj.Bs.ID = l.dstObj.Bs.Index = i32(e); });
        add("Text", [](const XmlNode& e, FlowLine& l) { l.Text = e.text(); });
        add("TextFillStyle", [](const XmlNode& e, FlowLine& l) { l.LineTextFillStyle = i32(e); });
        add("TextStyle", [](const XmlNode& e, FlowLine& l) { l.lineTextStyle = i32(e); });
        add("TextPosition", [](const XmlNode& e, FlowLine& l) { l.lineTextPosition = i16(e); });
        add("ForeColor", [](const XmlNode& e, FlowLine& l) { l.lineTextForeColor = ReadColorElement(e); });
        add("BackColor", [](const XmlNode& e, FlowLine& l) { l.lineTextBackColor = ReadColorElement(e); });
        add("BorderStyle", [](const XmlNode& e, FlowLine& l) { l.LineBorderStyle = i16(e); });
        add("BorderWidth", [](const XmlNode& e, FlowLine& l) { l.LineBorderWidth = i16(e); });
        add("BorderColor", [](const XmlNode& e, FlowLine& l) { l.LineBorderColor = ReadColorElement(e); });
        add("ArrowSrc", [](const XmlNode& e, FlowLine& l) { l.LineArrowSource = i16(e); });
        add("ArrowDst", [](const XmlNode& e, FlowLine& l) { l.LineArrowDest = i16(e); });
        add("GUID", [](const XmlNode& e, FlowLine& l) { l.GUID = e.text(); });
        add("Handler", [](const XmlNode& e, FlowLine& l) { l.Handler = e.text(); });
        add("HandlerType", [](const XmlNode& e, FlowLine& l) { l.HandlerType = i32(e); });
        add("HandlerAction", [](const XmlNode& e, FlowLine& l) { l.HandlerAction = i32(e); });
        add("HandlerAttributes", [](const XmlNode& e, FlowLine& l) { l.HandlerAttributes = i32(e); });
        add("Custom", [](const XmlNode& e, FlowLine& l) { l.Custom = readCustom(e); });
        // Children of older documents, read but never written.
        add("X1", [](const XmlNode& e, FlowLine& l) { l.points.X1 = pixelsToTwips(e); });
        add("Y1", [](const XmlNode& e, FlowLine& l) { l.points.Y1 = pixelsToTwips(e); });
        add("X2", [](const XmlNode& e, FlowLine& l) { l.points.X2 = pixelsToTwips(e); });
        add("Y2", [](const XmlNode& e, FlowLine& l) { l.points.Y2 = pixelsToTwips(e); });
        add("srcOID", [](const XmlNode& e, FlowLine& l) { l.srcObj.Bs.ID = i32(e); });
        add("dstOID", [](const XmlNode& e, FlowLine& l) { l.dstObj.Bs.ID = i32(e); });
        add("srcIndex", [](const XmlNode& e, FlowLine& l) { l.srcObj.Bs.Index = i32(e); });
        add("dstIndex", [](const XmlNode& e, FlowLine& l) { l.dstObj.Bs.Index = i32(e); });
        add("srcObjectType", [](const XmlNode& e, FlowLine& l) { l.srcObj.Bs.ObjectType = i32(e); });
        add("dstObjectType", [](const XmlNode& e, FlowLine& l) { l.dstObj.Bs.ObjectType = i32(e); });
        add("srcAttributes", [](const XmlNode& e, FlowLine& l) { l.srcObj.Bs.Attributes = i32(e); });
        add("dstAttributes", [](const XmlNode& e, FlowLine& l) { l.dstObj.Bs.Attributes = i32(e); });
        add("srcLeft", [](const XmlNode& e, FlowLine& l) { l.srcObj.Pos.Left = i32(e); });
        add("srcTop", [](const XmlNode& e, FlowLine& l) { l.srcObj.Pos.Top = i32(e); });
        add("srcWidth", [](const XmlNode& e, FlowLine& l) { l.srcObj.Pos.Width = i32(e); });
        add("srcHeight", [](const XmlNode& e, FlowLine& l) { l.srcObj.Pos.Height = i32(e); });
        add("dstLeft", [](const XmlNode& e, FlowLine& l) { l.dstObj.Pos.Left = i32(e); });
        add("dstTop", [](const XmlNode& e, FlowLine& l) { l.dstObj.Pos.Top = i32(e); });
        add("dstWidth", [](const XmlNode& e, FlowLine& l) { l.dstObj.Pos.Width = i32(e); });
        add("dstHeight", [](const XmlNode& e, FlowLine& l) { l.dstObj.Pos.Height = i32(e); });
        add("UserLineID", [](const XmlNode& e, FlowLine& l) { l.UserLineID = i32(e); });
        return t;
    }();
    return table;
}

} // namespace

namespace LineXml {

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
    if (l.Status != LineStatus::Shown && l.Status != LineStatus::Hidden)
        return;
    XmlNode e = parent.appendElement(QStringLiteral("Line"));
    auto text = [&](const char* name, const QString& value) {
        AppendTextElement(doc, e, QString::fromLatin1(name), value);
    };
    auto color = [&](const char* name, ColorValue value) {
        AppendColorElement(doc, e, QString::fromLatin1(name), value);
    };
    text("srcID", num(l.srcObj.Bs.ID));
    text("dstID", num(l.dstObj.Bs.ID));
    if (l.lineTextPosition != 0 && !l.Text.isEmpty())
        text("Text", trimBlanks(l.Text));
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
        writeCustom(doc, e, l.Custom);
}

void readElement(const XmlNode& element, FlowLine& l)
{
    setBuiltInDefaults(l);
    const auto& table = readers();
    for (const XmlNode& c : element.children()) {
        if (!c.isElement())
            continue;
        const auto it = table.find(c.name());
        if (it != table.end())
            it->second(c, l);
    }
}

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
