#pragma once

#include <QString>
#include <cstddef>
#include <optional>
#include <pugixml.hpp>
#include <string>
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
// Checks and decodes every node of a subtree; a message on the first fault. With forbidden given,
// it says whether a reference decoded here gave a character XML forbids.
bool checkSubtree(pugi::xml_node top, bool allowNamed, QString& error, bool decodedByParser = false,
                  bool* forbidden = nullptr);
// The parser takes a "<" that ends the input after text as the end of the text.
bool endsWithOpenTag(const char* p, size_t n, pugi::xml_encoding encoding);
bool documentHasDoctype(pugi::xml_node anyNode);
// Declaration values are plain names and numbers.
bool isDeclarationValue(std::string_view v);

// Characters XML 1.0 does not allow anywhere in a document, not even as references. The NUL and
// unpaired surrogates never reach a tree: loading and the setters refuse them.
inline bool isForbidden(char32_t c)
{
    return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xFFFE || c == 0xFFFF;
}
// A vertical tab or form feed is the line break of word processors' copied text.
inline bool isLineBreakLike(char32_t c)
{
    return c == 0x0B || c == 0x0C;
}
// The UTF-8 text without forbidden characters, the line-break-like ones as the given break; null
// when it has none of them, as nearly every text.
std::optional<std::string> withoutForbidden(std::string_view v, std::string_view lineBreak);
// The data of a processing instruction as written: a "?>" that would end it early is parted.
void partInstructionEnds(std::string& data);
// A comment as written: a "-" before another or at the end is followed by a blank.
std::string writtenComment(std::string_view v);
// Whether input in that encoding may hold a forbidden character or a reference to one. False
// for nearly every page: one fast pass over the input spares the tree the walk of dropForbidden.
bool mayHoldForbidden(const char* p, size_t n, pugi::xml_encoding e);
// Makes the subtree (top included) hold what a save writes of it and a load reads back:
// forbidden characters are left out, line-break-like ones become line breaks, and a text left
// empty goes. Reading and writing then agree, so a page read is the page its file will hold.
void dropForbidden(pugi::xml_node top);

} // namespace XmlDetail
