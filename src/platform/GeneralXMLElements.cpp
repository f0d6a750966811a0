#include "GeneralXMLElements.h"

#include "GeneralFunctions.h"
#include "ZlError.h"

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

XmlNode AppendColorElement(XmlDocument&, XmlNode parent, const QString& name, ColorValue color)
{
    XmlNode e = parent.appendElement(name);
    e.setAttribute(QStringLiteral("R"), QString::number(GeneralFunctions::GetRed(color)));
    e.setAttribute(QStringLiteral("G"), QString::number(GeneralFunctions::GetGreen(color)));
    e.setAttribute(QStringLiteral("B"), QString::number(GeneralFunctions::GetBlue(color)));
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

int colorByte(const XmlNode& element, const char* name)
{
    const QString key = QString::fromLatin1(name);
    const QString text = element.attribute(key).trimmed();
    if (!element.hasAttribute(key) || !isDecimalNumber(text))
        throw ZlError(ZlErrorNumber::TypeMismatch, QStringLiteral("Type mismatch"));
    // A number beyond the range of a double reads as infinite (or zero when tiny); the clamp
    // happens on the floating value, so nothing out of range is ever converted to an integer.
    const double v = text.toDouble();
    return GeneralFunctions::roundHalfEven(std::clamp(v, 0.0, 255.0));
}

} // namespace

ColorValue ReadColorElement(const XmlNode& element)
{
    return Colors::rgb(colorByte(element, "R"), colorByte(element, "G"), colorByte(element, "B"));
}

} // namespace GeneralXMLElements
