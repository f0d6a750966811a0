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

int colorByte(const XmlNode& element, const char* name)
{
    const QString key = QString::fromLatin1(name);
    bool ok = false;
    const double v = element.attribute(key).trimmed().toDouble(&ok);
    if (!element.hasAttribute(key) || !ok)
        throw ZlError(ZlErrorNumber::TypeMismatch, QStringLiteral("Type mismatch"));
    return std::clamp(GeneralFunctions::roundHalfEven(v), 0, 255);
}

} // namespace

ColorValue ReadColorElement(const XmlNode& element)
{
    return Colors::rgb(colorByte(element, "R"), colorByte(element, "G"), colorByte(element, "B"));
}

} // namespace GeneralXMLElements
