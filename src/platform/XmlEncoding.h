#pragma once

#include <QByteArray>

#include <cstddef>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

// The encodings of XML bytes: which one a document is in, and the UTF-8 the parser works in.
namespace XmlDetail {

enum class Encoding { Utf8, Utf16Le, Utf16Be, Latin1, Ascii };

// Equal names in ASCII, in any letter case.
bool sameName(std::string_view a, std::string_view b);
// The encodings this program reads and writes besides UTF-8, by the names a declaration gives.
Encoding encodingForName(std::string_view name);
bool isSpace(char c);
// The value of one pseudo-attribute of declaration data ("version='1.0' encoding=\"UTF-8\"").
std::string_view pseudoAttribute(std::string_view data, std::string_view wanted);
// One rule for loading: a byte-order mark, else the declaration's encoding, else UTF-8.
Encoding detectEncoding(const char* p, size_t n, size_t& bomSize);
pugi::xml_encoding toPugi(Encoding e);
// A NUL character in the bytes, or a cut code unit of UTF-16.
bool hasNul(const char* p, size_t n, Encoding e);
// UTF-16 in the host's byte order as UTF-8, for the parser to read directly: the library's own
// conversion is several times slower. Nothing when the input is in another encoding or holds a
// surrogate, whose unpaired forms the parser reads its own way.
std::optional<QByteArray> hostUtf16AsUtf8(const char* p, size_t n, pugi::xml_encoding e);
void appendUtf8(std::string& out, char32_t c);
// Decodes one UTF-8 character and moves past it; a broken sequence counts as U+FFFD of one byte.
char32_t decodeUtf8(const char*& s);

} // namespace XmlDetail
