#pragma once

#include "ObjectTypes.h"

#include "platform/XmlDocument.h"

// One object as an `Object` or `Link` element of a page document or clipboard fragment.
namespace ObjectXml {

// Writes a live record as the last child of parent; other records write nothing.
void writeElement(XmlDocument& doc, XmlNode parent, const ObjectRecord& record, bool writeIndex);
// True for an element named Object or Link in any letter case.
bool isObjectElement(const XmlNode& node);
// Fills a record from an element's children, over the starting values that belong to its kind.
// Throws ZlError when a number does not convert.
void readChildren(const XmlNode& element, ObjectRecord& record);
// A whole element: its kind from the element name, then its children.
ObjectRecord readElement(const XmlNode& element);

} // namespace ObjectXml
