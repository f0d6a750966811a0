#pragma once

#include "FlowTypes.h"
#include "LineDefaultStyle.h"

#include "xml/XmlDocument.h"

// One line as a `Line` element, and the default line style as `LineDefaults`, of a page document
// or clipboard fragment. Child names are compared exactly, letter case included.
namespace LineXml {

// Appends a Line element for a line that is shown or hidden; other records write nothing.
void writeElement(XmlDocument& doc, XmlNode parent, const FlowLine& line);
// Fills a record from a Line element over the built-in defaults. Throws ZlError when a number or
// colour does not convert; the record then holds what was read so far.
void readElement(const XmlNode& element, FlowLine& line);
// Puts the values a Line element leaves out into a record.
void setBuiltInDefaults(FlowLine& line);

void writeDefaults(XmlDocument& doc, XmlNode parent, const LineDefaultStyle& style);
// Sets the style fields named by the element's children; other fields stay as they are.
void readDefaults(const XmlNode& element, LineDefaultStyle& style);

} // namespace LineXml
