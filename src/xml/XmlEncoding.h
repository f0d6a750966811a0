#pragma once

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
// The UTF-8 form of UTF-16 code units (host byte order): its size, nothing when a surrogate is
// among them (the parser reads the unpaired ones its own way); then the bytes themselves.
std::optional<size_t> utf8SizeOfUtf16(const char* p, size_t units);
void writeUtf8OfUtf16(const char* p, size_t units, char* out);
void appendUtf8(std::string& out, char32_t c);
// Decodes one UTF-8 character and moves past it; a broken sequence counts as U+FFFD of one byte.
char32_t decodeUtf8(const char*& s);

} // namespace XmlDetail
