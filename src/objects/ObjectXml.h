#pragma once

#include "ObjectTypes.h"

#include "xml/XmlDocument.h"

// One object as an `Object` or `Link` element of a page document or clipboard fragment.
namespace ObjectXml {

// Writes a live record as the last child of parent; other records write nothing.
void writeElement(XmlDocument& doc, XmlNode parent, const ObjectRecord& record, bool writeIndex);
enum class ElementKind { None, Object, Link };
// Object or Link for an element of that name in any letter case.
ElementKind elementKind(const XmlNode& node);
// Fills a record from an element's children, over the starting values that belong to its kind.
// Throws ZlError when a number does not convert.
void readChildren(const XmlNode& element, ObjectRecord& record);
// A whole element of the given kind (anything but Link reads as Object): the starting values of
// its kind, then its children.
ObjectRecord readElement(const XmlNode& element, ElementKind kind);
// An object's text as a page gives it back: every line end, a lone CR or LF too, as CR LF.
QString textAsRead(const QString& text);

} // namespace ObjectXml
