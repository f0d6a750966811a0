#pragma once

#include <QString>
#include <cstddef>
#include <pugixml.hpp>
#include <string_view>

// Well-formedness: what the parser lets through is checked here, and references are decoded by
// the wrapper where the parser would read them otherwise.
namespace XmlDetail {

// Escapes are decoded by the wrapper itself (see decodeReferences): the parser would pass a lone
// "&" or an unknown entity through as text. The fragment option keeps text outside the root as
// nodes, so that it can be refused instead of silently dropped.
inline constexpr unsigned kParseOptions =
    (pugi::parse_full | pugi::parse_ws_pcdata | pugi::parse_fragment) & ~pugi::parse_escapes;

// How much of the checking the parser can be left: Plain when every "&" starts a plain reference
// (the parser's own decoding then gives what the wrapper's would) and no "--" stands outside the
// delimiters of a comment; PlainReferences when only the comments need a look; else Checked.
enum class Markup { Plain, PlainReferences, Checked };

// One pass over the input before parsing. With nul given, it says whether the input holds a NUL
// character or a cut UTF-16 code unit (the markup is then Checked).
Markup classifyMarkup(const char* p, size_t n, pugi::xml_encoding e, bool* nul);

// Parses bytes into the document and checks it: one root, nothing but blanks outside it, sound
// references and comments. On failure the document is empty and error says why.
bool parseDocument(pugi::xml_document& doc, const char* data, size_t size, pugi::xml_encoding encoding,
                   QString& error);
// The same with the markup already classified.
bool parseDocument(pugi::xml_document& doc, const char* data, size_t size, pugi::xml_encoding encoding,
                   Markup markup, QString& error);
// Checks and decodes every node of a subtree; a message on the first fault.
bool checkSubtree(pugi::xml_node top, bool allowNamed, QString& error, bool decodedByParser = false);
// The parser takes a "<" that ends the input after text as the end of the text.
bool endsWithOpenTag(const char* p, size_t n, pugi::xml_encoding encoding);
bool documentHasDoctype(pugi::xml_node anyNode);
// Declaration values are plain names and numbers.
bool isDeclarationValue(std::string_view v);

} // namespace XmlDetail
