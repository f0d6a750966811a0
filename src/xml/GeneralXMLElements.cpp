#include "GeneralXMLElements.h"

#include "base/GeneralFunctions.h"
#include "base/ZlError.h"

#include <algorithm>

namespace GeneralXMLElements {

XmlDocument CreateXMLDocument()
{
    return XmlDocument();
}

XmlNode AppendTextElement(XmlDocument&, XmlNode parent, const QString& name, const QString& text)
{
    XmlNode e = parent.appendElement(name);
    e.setText(text);
    return e;
}

namespace {

void setColorAttributes(XmlNode e, ColorValue color)
{
    e.setKnownAttribute("R", GeneralFunctions::GetRed(color));
    e.setKnownAttribute("G", GeneralFunctions::GetGreen(color));
    e.setKnownAttribute("B", GeneralFunctions::GetBlue(color));
}

} // namespace

XmlNode AppendColorElement(XmlDocument&, XmlNode parent, const QString& name, ColorValue color)
{
    XmlNode e = parent.appendElement(name);
    setColorAttributes(e, color);
    return e;
}

XmlNode AppendKnownColorElement(XmlNode parent, const char* name, ColorValue color)
{
    XmlNode e = parent.appendKnownElement(name);
    setColorAttributes(e, color);
    return e;
}

namespace {

// A decimal number as documents write it: sign, digits with an optional point, optional exponent.
// "nan", "inf", hexadecimal and the like are not numbers.
bool isDecimalNumber(QStringView t)
{
    qsizetype i = 0;
    const qsizetype n = t.size();
    const auto digitsAt = [&](qsizetype& at) {
        const qsizetype start = at;
        while (at < n && t[at] >= u'0' && t[at] <= u'9')
            ++at;
        return at - start;
    };
    if (i < n && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    qsizetype digits = digitsAt(i);
    if (i < n && t[i] == u'.') {
        ++i;
        digits += digitsAt(i);
    }
    if (digits == 0)
        return false;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-'))
            ++i;
        if (digitsAt(i) == 0)
            return false;
    }
    return i == n;
}

bool isAsciiSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A plain integer with ASCII blanks around it, read from the bytes; false for anything else.
bool plainInteger(QUtf8StringView text, qint64& value)
{
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && isAsciiSpace(*p))
        ++p;
    while (end > p && isAsciiSpace(end[-1]))
        --end;
    const bool negative = p < end && *p == '-';
    if (negative || (p < end && *p == '+'))
        ++p;
    if (end - p <= 0 || end - p > 9)
        return false;
    qint64 v = 0;
    for (; p < end; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        v = v * 10 + (*p - '0');
    }
    value = negative ? -v : v;
    return true;
}

int colorByte(const XmlNode& element, QLatin1StringView name)
{
    QUtf8StringView raw;
    if (!element.attributeView(name, &raw))
        throw ZlError(ZlErrorNumber::TypeMismatch, QStringLiteral("Type mismatch"));
    // A number beyond the range of a double reads as infinite (or zero when tiny); the clamp
    // happens on the floating value, so nothing out of range is ever converted to an integer.
    double v;
    if (qint64 whole; plainInteger(raw, whole)) {
        v = static_cast<double>(whole);
    } else {
        const QString text = QString::fromUtf8(raw).trimmed();
        if (!isDecimalNumber(text))
            throw ZlError(ZlErrorNumber::TypeMismatch, QStringLiteral("Type mismatch"));
        v = text.toDouble();
    }
    return GeneralFunctions::roundHalfEven(std::clamp(v, 0.0, 255.0));
}

} // namespace

ColorValue ReadColorElement(const XmlNode& element)
{
    return Colors::rgb(colorByte(element, QLatin1StringView("R")), colorByte(element, QLatin1StringView("G")),
                       colorByte(element, QLatin1StringView("B")));
}

} // namespace GeneralXMLElements
