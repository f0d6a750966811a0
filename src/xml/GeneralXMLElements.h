#pragma once

#include "XmlDocument.h"
#include "base/Colors.h"

// The one factory of XML documents and the element helpers the document writers share.
namespace GeneralXMLElements {

// A new empty document that keeps whitespace and loads synchronously.
XmlDocument CreateXMLDocument();

XmlNode AppendTextElement(XmlDocument& doc, XmlNode parent, const QString& name, const QString& text);
// An empty element with the attributes R, G and B of the colour (the system-colour bit is dropped).
XmlNode AppendColorElement(XmlDocument& doc, XmlNode parent, const QString& name, ColorValue color);
// The same for a fixed element name of a document format.
XmlNode AppendKnownColorElement(XmlNode parent, const char* name, ColorValue color);
// Throws ZlError (type mismatch) when an attribute is missing or not a number.
ColorValue ReadColorElement(const XmlNode& element);

} // namespace GeneralXMLElements
