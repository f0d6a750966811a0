#pragma once

#include "ObjectTypes.h"

#include "platform/XmlDocument.h"

// One object as an `Object` or `Link` element of a page document or clipboard fragment.
namespace ObjectXml {

// Writes a live record as the last child of parent; other records write nothing.
void writeElement(XmlDocument& doc, XmlNode parent, const ObjectRecord& record, bool writeIndex);
enum class ElementKind { None, Object, Link };
// Object or Link for an element of that name in any letter case.
ElementKind elementKind(const XmlNode& node);
bool isObjectElement(const XmlNode& node);
// Fills a record from an element's children, over the starting values that belong to its kind.
// Throws ZlError when a number does not convert.
void readChildren(const XmlNode& element, ObjectRecord& record);
// A whole element: its kind from the element name, then its children.
ObjectRecord readElement(const XmlNode& element);
// The same for an element whose kind is known already (anything but Link reads as Object).
ObjectRecord readElement(const XmlNode& element, ElementKind kind);

} // namespace ObjectXml
