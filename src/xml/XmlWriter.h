#pragma once

#include "XmlEncoding.h"

#include <QByteArray>
#include <QString>
#include <pugixml.hpp>

// Writes a tree as markup, without added whitespace.
namespace XmlDetail {

// The markup of a node, or of its children only, as text.
QString markupOf(pugi::xml_node n, bool childrenOnly);
// The bytes of a whole document in an encoding: UTF-16 LE with BOM, a single-byte encoding
// (characters it cannot hold become references in text and attribute values) or UTF-8. Empty,
// with the reason in error, when such a character stands where no reference is possible.
QByteArray documentBytes(const pugi::xml_document& doc, Encoding e, const QByteArray& encodingName,
                         QString* error);

} // namespace XmlDetail
