#pragma once

#include "xml/XmlDocument.h"

#include <QString>

// The custom XML of an object: the inner markup of its `Custom` element, kept as text in the
// record. Markup is written as markup and plain text as character data, so that reading can tell
// the two apart and give back exactly what was stored.
namespace CustomXml {

// Appends the `Custom` element for a non-empty custom text as the last child of element.
void write(XmlNode element, const QString& custom);
// The custom text of a `Custom` element.
QString read(const XmlNode& custom);

} // namespace CustomXml
