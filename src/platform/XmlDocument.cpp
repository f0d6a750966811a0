/*
 * Loads, checks, edits and writes XML trees held by pugixml; XmlDocument owns a tree and XmlNode
 * wraps a pointer into it. Loading settles the encoding from the raw bytes, sorts the markup by
 * how much the library may decode, parses, then checks the document level and, where needed, the
 * single nodes. A failed load leaves an empty document and a message. Saving runs the other way:
 * MarkupWriter walks the tree and hands UTF-8 pieces to a sink that converts them. Edits go
 * straight to the shared tree, so a handle is usable only while its document and its node exist.
 */
#include "XmlDocument.h"

#include "ZlError.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QVarLengthArray>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <pugixml.hpp>
#include <string_view>
#include <type_traits>

// Every walk over a tree below is a loop over parent and sibling links: pages come from the web
// and may nest elements hundreds of thousands deep, which would overflow the stack of a recursion.

namespace {

// Escapes are decoded by the wrapper itself (see decodeReferences): the parser would pass a lone
// "&" or an unknown entity through as text. The fragment option keeps text outside the root as
// nodes, so that it can be refused instead of silently dropped.
constexpr unsigned kParseOptions =
    (pugi::parse_full | pugi::parse_ws_pcdata | pugi::parse_fragment) & ~pugi::parse_escapes;

// A pugixml handle is one pointer and trivially copyable; going between it and the pointer by a
// bit copy saves two calls into the library per step, which shows when a page is read in bulk.
static_assert(sizeof(pugi::xml_node) == sizeof(void*) && std::is_trivially_copyable_v<pugi::xml_node>);

// A null pointer turns into the library's null handle, whose reads give empty results. That is why
// methods such as value() and parent() have no null test of their own.
pugi::xml_node toPugi(void* n)
{
    return std::bit_cast<pugi::xml_node>(n);
}

void* raw(pugi::xml_node n)
{
    return std::bit_cast<void*>(n);
}

QString q(const pugi::char_t* s)
{
    return QString::fromUtf8(s);
}

std::string u8(const QString& s)
{
    return s.toStdString();
}

// XML cannot hold a NUL or an unpaired surrogate; the parser's strings would cut or replace them.
const char* unstorable(const QString& s)
{
    // The answer is a literal with the reason, or null when the text may be stored. A high
    // surrogate is passed over together with the low one after it; a high one without a partner,
    // or a low one on its own, falls through to the second test.
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s[i];
        if (c.unicode() == 0)
            return "A NUL character cannot be stored in an XML document";
        if (c.isHighSurrogate() && i + 1 < n && s[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            return "An unpaired surrogate cannot be stored in an XML document";
    }
    return nullptr;
}

// The setters call this before they touch the tree, so a refused text leaves the node unchanged.
void checkStorable(const QString& s)
{
    if (const char* why = unstorable(s))
        throw ZlError(5, QString::fromLatin1(why));
}

// Calls f with a text as NUL-terminated UTF-8 and its length; short texts stay on the stack.
template <class F> void withUtf8(QStringView s, F&& f)
{
    // Three bytes per UTF-16 unit is the worst case, as a surrogate pair takes four bytes for its
    // two units; one more is for the terminator. A text of 170 units needs 511 bytes and fits the
    // stack part, one of 171 moves to the heap. The pointer given to f is dead once this function
    // returns.
    QVarLengthArray<char, 512> buffer(3 * s.size() + 1);
    QStringEncoder encoder(QStringEncoder::Utf8);
    char* end = encoder.appendToBuffer(buffer.data(), s);
    *end = 0;
    f(buffer.data(), static_cast<size_t>(end - buffer.data()));
}

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// ---------------------------------------------------------------------------------------------
// Tree walks

// Calls f for every node of the subtree in document order; stops early when f returns false.
template <class F> bool forEachInSubtree(pugi::xml_node top, F&& f)
{
    // Going down comes first, then sideways, then up until an ancestor has a next sibling. For a
    // top with children a and c, where a holds b, the order is top, a, b, c. The climb ends at
    // top, so its own siblings are not visited. f must not unlink the node it is given, since the
    // next step starts from that node's links.
    pugi::xml_node n = top;
    for (;;) {
        if (!f(n))
            return false;
        if (pugi::xml_node c = n.first_child()) {
            n = c;
            continue;
        }
        while (n != top && !n.next_sibling())
            n = n.parent();
        if (n == top)
            return true;
        n = n.next_sibling();
    }
}

// Removes a node with its subtree leaf by leaf (the parser's own removal recurses).
void removeSubtree(pugi::xml_node node)
{
    // The walk goes down along last children to a leaf, unlinks it and carries on from its parent,
    // so a node is removed only when it has no children left. Handles into the subtree are dead
    // afterwards.
    pugi::xml_node n = node;
    for (;;) {
        while (pugi::xml_node c = n.last_child())
            n = c;
        // The parent is read first, because n cannot be asked for it once it is removed; the
        // comparison after that looks at the handle's pointer only.
        pugi::xml_node p = n.parent();
        p.remove_child(n);
        if (n == node)
            return;
        n = p;
    }
}

// ---------------------------------------------------------------------------------------------
// Encodings

enum class Encoding { Utf8, Utf16Le, Utf16Be, Latin1, Ascii };

char upperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// ASCII case is folded without asking the locale, so "utf-16" equals "UTF-16" under any system
// setting.
bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upperAscii(a[i]) != upperAscii(b[i]))
            return false;
    return true;
}

// The encodings this program reads and writes besides UTF-8, by the names a declaration gives.
Encoding encodingForName(std::string_view name)
{
    // Plain "UTF-16" counts as little endian. A name in none of the lists gives UTF-8 in reading
    // and writing alike, so a document with such a name reads back as this code wrote it.
    for (std::string_view n : {"UTF-16", "UTF-16LE", "UTF16", "UCS-2"})
        if (sameName(name, n))
            return Encoding::Utf16Le;
    if (sameName(name, "UTF-16BE"))
        return Encoding::Utf16Be;
    for (std::string_view n : {"ISO-8859-1", "ISO_8859-1", "ISO8859-1", "LATIN1", "LATIN-1", "L1"})
        if (sameName(name, n))
            return Encoding::Latin1;
    for (std::string_view n : {"US-ASCII", "ASCII"})
        if (sameName(name, n))
            return Encoding::Ascii;
    return Encoding::Utf8;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The value of one pseudo-attribute of declaration data ("version='1.0' encoding=\"UTF-8\"").
std::string_view pseudoAttribute(std::string_view data, std::string_view wanted)
{
    // Walks over name, "=" and quoted value, pair after pair. For the data version='1.0'
    // encoding="UTF-8" and the wanted name encoding, the first round reads version and steps over
    // its closing quote, and the second returns UTF-8. The result is a view into data and lives no
    // longer than it. An absent name and an empty value both give an empty view.
    size_t i = 0;
    const size_t n = data.size();
    while (i < n) {
        while (i < n && isSpace(data[i]))
            ++i;
        const size_t nameStart = i;
        while (i < n && !isSpace(data[i]) && data[i] != '=')
            ++i;
        const std::string_view name = data.substr(nameStart, i - nameStart);
        while (i < n && isSpace(data[i]))
            ++i;
        // Anything out of form ends the search, even when a well-formed pair would follow.
        if (name.empty() || i >= n || data[i] != '=')
            return {};
        ++i;
        while (i < n && isSpace(data[i]))
            ++i;
        if (i >= n || (data[i] != '"' && data[i] != '\''))
            return {};
        const char quote = data[i++];
        const size_t valueStart = i;
        while (i < n && data[i] != quote)
            ++i;
        if (i >= n)
            return {};
        if (name == wanted)
            return data.substr(valueStart, i - valueStart);
        ++i;
    }
    return {};
}

// One rule for loading: a byte-order mark, else the declaration's encoding, else UTF-8. A document
// in UTF-16 without a mark shows itself by a zero byte in its first character.
Encoding detectEncoding(const char* p, size_t n, size_t& bomSize)
{
    // Past the end the value is 0x100, which equals no byte, so the tests for a mark simply fail
    // on short input. The zero-byte tests still need n >= 2, because 0x100 also counts as "not
    // zero".
    const auto b = [&](size_t i) { return i < n ? static_cast<unsigned char>(p[i]) : 0x100u; };
    bomSize = 0;
    if (b(0) == 0xEF && b(1) == 0xBB && b(2) == 0xBF) {
        bomSize = 3;
        return Encoding::Utf8;
    }
    if (b(0) == 0xFF && b(1) == 0xFE) {
        bomSize = 2;
        return Encoding::Utf16Le;
    }
    if (b(0) == 0xFE && b(1) == 0xFF) {
        bomSize = 2;
        return Encoding::Utf16Be;
    }
    // A "<" in UTF-16 is 3C 00 in little-endian order and 00 3C in big-endian order, so the place
    // of the zero byte gives the byte order.
    if (n >= 2 && b(0) != 0 && b(1) == 0)
        return Encoding::Utf16Le;
    if (n >= 2 && b(0) == 0 && b(1) != 0)
        return Encoding::Utf16Be;
    // Whitespace ahead of the declaration is skipped because checkDocumentLevel lets it pass too.
    std::string_view text(p, n);
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    // The space after the name keeps out instructions such as xml-stylesheet, whose sixth
    // character from the "<" is a hyphen. The end mark can only be found past offset 5, so end - 5
    // cannot wrap around.
    if (text.size() > 5 && text.substr(0, 5) == "<?xml" && isSpace(text[5])) {
        const size_t end = text.find("?>");
        if (end != std::string_view::npos) {
            const Encoding e = encodingForName(pseudoAttribute(text.substr(5, end - 5), "encoding"));
            // The declaration cannot name UTF-16 for bytes that are not.
            return e == Encoding::Utf16Le || e == Encoding::Utf16Be ? Encoding::Utf8 : e;
        }
    }
    return Encoding::Utf8;
}

pugi::xml_encoding toPugi(Encoding e)
{
    // The library is always told the encoding, which keeps it from guessing one that differs from
    // detectEncoding's. ASCII is a subset of UTF-8 and is read as such.
    switch (e) {
    case Encoding::Utf16Le:
        return pugi::encoding_utf16_le;
    case Encoding::Utf16Be:
        return pugi::encoding_utf16_be;
    case Encoding::Latin1:
        return pugi::encoding_latin1;
    case Encoding::Utf8:
    case Encoding::Ascii:
        break;
    }
    return pugi::encoding_utf8;
}

bool hasNul(const char* p, size_t n, Encoding e)
{
    // In UTF-8 and the single-byte encodings a zero byte is a NUL and nothing else, so a byte
    // search is enough. In UTF-16 each ASCII character holds a zero byte, so whole units have to
    // be tested.
    if (e != Encoding::Utf16Le && e != Encoding::Utf16Be)
        return std::memchr(p, 0, n) != nullptr;
    // A UTF-16 file is whole code units; a cut one is as broken as a NUL.
    if (n % 2)
        return true;
    // Eight bytes at a time: a 16-bit lane that is zero sets its top bit in the test below.
    constexpr std::uint64_t ones = 0x0001000100010001ull;
    // A lane of 0x0000 becomes 0xFFFF by the subtraction and keeps its top bit through the inverse
    // mask. 0x0041 becomes 0x0040 and gives nothing; 0x9000 becomes 0x8FFF, but its inverse has no
    // top bit, so it gives nothing either. A borrow may raise a false bit in the next lane, but
    // only when a zero was found anyway.
    constexpr std::uint64_t highs = 0x8000800080008000ull;
    // A block of words is tested without a branch, which the compiler can vectorise; a borrow
    // only ever starts in a zero lane, so the tests of several words can be or-ed.
    size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        std::uint64_t hit = 0;
        for (size_t k = 0; k < 64; k += 8) {
            std::uint64_t w;
            // Copied instead of read through a cast pointer, since the text may start at an
            // address that is not aligned for eight bytes, for example after a byte-order mark.
            std::memcpy(&w, p + i + k, 8);
            hit |= (w - ones) & ~w & highs;
        }
        if (hit)
            return true;
    }
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        if ((w - ones) & ~w & highs)
            return true;
    }
    // At most three units are left here. n is even, so p[i + 1] is inside the input, and a zero
    // unit is two zero bytes in either byte order.
    for (; i < n; i += 2)
        if (p[i] == 0 && p[i + 1] == 0)
            return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Checks of a parsed tree

void appendUtf8(std::string& out, char32_t c)
{
    // c must already be a valid code point; decodeReferences rules out zero, surrogates and values
    // above 0x10FFFF before it calls. U+20AC falls in the three-byte range: 0xE0 | 2, 0x80 | 2 and
    // 0x80 | 0x2C give E2 82 AC.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isNameChar(char c)
{
    // Bytes from 0x80 up are parts of longer UTF-8 characters and are let through without being
    // decoded.
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '_' || c == ':' || c == '.' || c == '-';
}

// Decodes the references of a raw text or attribute value into out. False on a lone "&", an
// unknown entity (let through as it stands when the document has a DOCTYPE: it is never
// expanded) or a character reference to something that is not a character.
bool hasAmpersand(const char* s)
{
    for (; *s; ++s)
        if (*s == '&')
            return true;
    return false;
}

bool decodeReferences(const char* s, bool allowNamed, std::string& out)
{
    // There is one pass, and what was decoded is not read again: "&amp;lt;" gives "&lt;" and not
    // "<". After a false return, out holds only the part before the fault and must not be used.
    out.clear();
    while (*s) {
        const char* amp = std::strchr(s, '&');
        if (!amp) {
            out.append(s);
            break;
        }
        out.append(s, static_cast<size_t>(amp - s));
        const char* semi = amp + 1;
        // The search also ends at the next "&". In "a & b &lt;" the first one is therefore found
        // to be lone, instead of taking the semicolon that belongs to the second.
        while (*semi && *semi != ';' && *semi != '&')
            ++semi;
        if (*semi != ';')
            return false;
        const std::string_view name(amp + 1, static_cast<size_t>(semi - amp - 1));
        if (!name.empty() && name[0] == '#') {
            // Only a lower-case x marks a hexadecimal reference, as XML has it; "&#X41;" fails
            // because X is no decimal digit.
            const bool hex = name.size() > 1 && name[1] == 'x';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            if (digits.empty())
                return false;
            // For "&#x41;" c is 4 after the first digit and 4 * 16 + 1 = 65 after the second, the
            // letter A.
            char32_t c = 0;
            for (const char d : digits) {
                unsigned v;
                if (d >= '0' && d <= '9')
                    v = static_cast<unsigned>(d - '0');
                else if (hex && d >= 'a' && d <= 'f')
                    v = static_cast<unsigned>(d - 'a' + 10);
                else if (hex && d >= 'A' && d <= 'F')
                    v = static_cast<unsigned>(d - 'A' + 10);
                else
                    return false;
                c = c * (hex ? 16 : 10) + v;
                // Tested after each digit, so c is at most 0x10FFFF before the next multiplication
                // and cannot overflow, however many digits follow.
                if (c > 0x10FFFF)
                    return false;
            }
            if (c == 0 || (c >= 0xD800 && c <= 0xDFFF))
                return false;
            appendUtf8(out, c);
        } else if (name == "amp") {
            out += '&';
        } else if (name == "lt") {
            out += '<';
        } else if (name == "gt") {
            out += '>';
        } else if (name == "quot") {
            out += '"';
        } else if (name == "apos") {
            out += '\'';
        } else {
            // With allowNamed set, "&nbsp;" is copied as its six characters. It must still have
            // the form of a name: a digit, a dot or a hyphen may not come first.
            if (!allowNamed || name.empty() || !isNameChar(name[0]) || (name[0] >= '0' && name[0] <= '9') ||
                name[0] == '.' || name[0] == '-')
                return false;
            for (const char c : name)
                if (!isNameChar(c))
                    return false;
            out.append(amp, static_cast<size_t>(semi - amp + 1));
        }
        s = semi + 1;
    }
    return true;
}

// Checks and decodes every node of a subtree; a message on the first fault.
// Checks and decodes one node. The parser's own walker drives it over a subtree: it is a loop, and
// it saves a call into the library per step, which shows on a page of half a million nodes.
class NodeChecker : public pugi::xml_tree_walker
{
public:
    // With decoded set, the parser has decoded the references already and only comments are left.
    NodeChecker(bool allowNamed, QString& error, bool decoded = false)
        : m_allowNamed(allowNamed), m_decodedByParser(decoded), m_error(error)
    {
    }

    bool for_each(pugi::xml_node& n) override { return check(n); }

    // Looks at one node without going into its children; false stops the walk. Values are replaced
    // in place by their decoded form, so a node must be decoded only once: a second pass would
    // turn "&amp;lt;", by then "&lt;", into "<".
    bool check(pugi::xml_node n)
    {
        const pugi::xml_node_type type = n.type();
        // References have become characters by now, and a decoded "&" would look like a lone one
        // to the code below.
        if (m_decodedByParser && type != pugi::node_comment)
            return true;
        switch (type) {
        case pugi::node_pcdata:
            return decode(n.value(), [&](const char* v) { n.set_value(v); });
        case pugi::node_element:
            for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
                if (!decode(a.value(), [&](const char* v) { a.set_value(v); }))
                    return false;
            return true;
        case pugi::node_comment: {
            const std::string_view v = n.value();
            // A hyphen at the end is refused as well, since it would stand directly before the
            // closing hyphens and form a run of three.
            if (v.find("--") != std::string_view::npos || (!v.empty() && v.back() == '-')) {
                m_error = QStringLiteral("A comment may not hold \"--\"");
                return false;
            }
            return true;
        }
        // CDATA and processing instructions hold no references, so a "&" in them is plain text and
        // stays.
        default:
            return true;
        }
    }

private:
    // Writes a value back through set only when it had something to decode. The decoded text holds
    // no NUL, as a reference to zero is refused, so handing it on as a C string cuts nothing off.
    template <class Set> bool decode(const char* value, Set&& set)
    {
        if (!hasAmpersand(value))
            return true;
        if (!decodeReferences(value, m_allowNamed, m_decoded)) {
            m_error = QStringLiteral("Invalid character or entity reference");
            return false;
        }
        set(m_decoded.c_str());
        return true;
    }

    bool m_allowNamed;
    bool m_decodedByParser;
    // Belongs to the caller and must outlive the checker; it is written only on a fault.
    QString& m_error;
    // Scratch space that a walk uses again for each value it decodes.
    std::string m_decoded;
};

// Checks and decodes every node of a subtree; a message on the first fault.
bool checkSubtree(pugi::xml_node top, bool allowNamed, QString& error, bool decodedByParser = false)
{
    // traverse starts at the children of top, so top itself is checked first. The checks change
    // values but no links, which the running walk depends on.
    NodeChecker checker(allowNamed, error, decodedByParser);
    return checker.check(top) && top.traverse(checker);
}

bool isBlank(const char* s)
{
    for (; *s; ++s)
        if (!isSpace(*s))
            return false;
    return true;
}

// Declaration values are plain names and numbers: the encoding is read from the bytes before
// parsing, and that reading must see exactly what the parsed declaration holds.
bool isDeclarationValue(std::string_view v)
{
    // A byte from 0x80 up fails whether char is signed or not: as a negative number it is below
    // 0x20, as a positive one above 0x7F. An empty value passes.
    for (const char c : v)
        if (c <= 0x20 || c >= 0x7F || c == '&' || c == '<' || c == '>' || c == '?' || c == '"' || c == '\'')
            return false;
    return true;
}

bool isWellFormedDeclaration(pugi::xml_node n)
{
    // The comparison is exact, so a declaration spelt "XML" is refused.
    if (std::strcmp(n.name(), "xml") != 0)
        return false;
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
        if (!isDeclarationValue(a.value()))
            return false;
    return true;
}

// The document level: an optional declaration first, at most one DOCTYPE before the one root
// element, comments and processing instructions; whitespace between them is dropped.
bool checkDocumentLevel(pugi::xml_document& doc, bool& hasDoctype, QString& error)
{
    // hasDoctype is filled in for the later check of the nodes, which decides by it whether
    // unknown entities may stay. It can be relied on only after a true return, when the whole
    // level has been seen.
    int elements = 0;
    std::string decoded;
    hasDoctype = false;
    bool first = true;
    for (pugi::xml_node c = doc.first_child(); c;) {
        // Taken before the switch, because c may be removed there.
        const pugi::xml_node next = c.next_sibling();
        switch (c.type()) {
        case pugi::node_pcdata:
            // Read as the parser's own decoding reads it, so both ways of loading agree.
            if (!(hasAmpersand(c.value())
                      ? decodeReferences(c.value(), false, decoded) && isBlank(decoded.c_str())
                      : isBlank(c.value()))) {
                error = QStringLiteral("Text is only allowed inside the root element");
                return false;
            }
            // The continue leaves first as it is, so whitespace may stand ahead of an XML
            // declaration, while a comment in that place makes the declaration come too late.
            doc.remove_child(c);
            c = next;
            continue;
        case pugi::node_cdata:
            error = QStringLiteral("Text is only allowed inside the root element");
            return false;
        case pugi::node_declaration:
            if (!first) {
                error = QStringLiteral("An XML declaration is only allowed at the start of the document");
                return false;
            }
            if (!isWellFormedDeclaration(c)) {
                error = QStringLiteral("The XML declaration is malformed");
                return false;
            }
            break;
        case pugi::node_doctype:
            if (hasDoctype || elements) {
                error = QStringLiteral("A DOCTYPE is only allowed once, before the root element");
                return false;
            }
            hasDoctype = true;
            break;
        case pugi::node_element:
            if (++elements > 1) {
                error = QStringLiteral("A document has only one root element");
                return false;
            }
            break;
        default:
            break;
        }
        first = false;
        c = next;
    }
    if (!elements) {
        error = QStringLiteral("The document has no root element");
        return false;
    }
    return true;
}

// The parser takes a "<" that ends the input after text as the end of the text.
bool endsWithOpenTag(const char* p, size_t n, pugi::xml_encoding encoding)
{
    // Only the raw input shows this, since the parsed tree looks complete. The "<" is matched as a
    // whole code unit: in little-endian UTF-16 the last two bytes must be 3C 00.
    switch (encoding) {
    case pugi::encoding_utf16_le:
        return n >= 2 && p[n - 2] == '<' && p[n - 1] == 0;
    case pugi::encoding_utf16_be:
        return n >= 2 && p[n - 2] == 0 && p[n - 1] == '<';
    default:
        return n >= 1 && p[n - 1] == '<';
    }
}

// The code units of the input, whatever its encoding.
class Units
{
public:
    // The bytes are borrowed, not copied, and must outlive this object. An odd byte at the end of
    // UTF-16 input is not counted.
    Units(const char* p, size_t n, pugi::xml_encoding e)
        : m_p(reinterpret_cast<const unsigned char*>(p)),
          m_wide(e == pugi::encoding_utf16_le || e == pugi::encoding_utf16_be),
          m_le(e == pugi::encoding_utf16_le), m_size(m_wide ? n / 2 : n)
    {
    }
    size_t size() const { return m_size; }
    char32_t operator[](size_t i) const
    {
        // Zero past the end lets callers look ahead without a length check, as it matches none of
        // the characters they compare with.
        if (i >= m_size)
            return 0;
        if (!m_wide)
            return m_p[i];
        const unsigned a = m_p[2 * i], b = m_p[2 * i + 1];
        return m_le ? a | (b << 8) : (a << 8) | b;
    }
    // Calls f with the index of every unit that is the ASCII character c; stops when f says so.
    template <class F> bool each(char c, F&& f) const
    {
        const size_t bytes = m_wide ? 2 * m_size : m_size;
        for (const unsigned char* at = m_p; at < m_p + bytes;) {
            at = static_cast<const unsigned char*>(std::memchr(at, c, static_cast<size_t>(m_p + bytes - at)));
            if (!at)
                return true;
            const auto offset = static_cast<size_t>(at - m_p);
            ++at;
            // memchr finds bytes, not units. For the hyphen, 2D, the character U+2D00 is 00 2D in
            // little-endian order: the byte stands at an odd offset and is passed over. U+012D is
            // 2D 01: the offset fits, but the whole unit is not 0x2D.
            if (m_wide && (offset % 2 != (m_le ? 0 : 1) || (*this)[offset / 2] != char32_t(c)))
                continue;
            if (!f(m_wide ? offset / 2 : offset))
                return false;
        }
        return true;
    }

private:
    const unsigned char* m_p;
    bool m_wide;
    bool m_le;
    // Counted in code units, which is half the bytes for UTF-16.
    size_t m_size;
};

// A reference that the parser and decodeReferences read alike, without a DOCTYPE.
bool isPlainReference(const Units& u, size_t amp)
{
    // amp is the index of the "&". A false answer is no verdict on the document: it only means
    // that decodeReferences has to decide after parsing.
    size_t i = amp + 1;
    if (u[i] == '#') {
        const bool hex = u[++i] == 'x';
        if (hex)
            ++i;
        const size_t start = i;
        char32_t c = 0;
        for (;; ++i) {
            const char32_t d = u[i];
            unsigned v;
            if (d >= '0' && d <= '9')
                v = d - '0';
            else if (hex && d >= 'a' && d <= 'f')
                v = d - 'a' + 10;
            else if (hex && d >= 'A' && d <= 'F')
                v = d - 'A' + 10;
            else
                break;
            c = c * (hex ? 16 : 10) + v;
            if (c > 0x10FFFF)
                return false;
        }
        // i > start asks for at least one digit, so "&#;" and "&#x;" are not plain.
        return i > start && u[i] == ';' && c != 0 && (c < 0xD800 || c > 0xDFFF);
    }
    // The semicolon is part of each pattern, so "&ltx;" matches none of them. Running past the end
    // of the input reads 0, which ends the comparison.
    for (const char* name : {"amp;", "lt;", "gt;", "quot;", "apos;"}) {
        size_t k = 0;
        while (name[k] && u[i + k] == char32_t(name[k]))
            ++k;
        if (!name[k])
            return true;
    }
    return false;
}

// How much of the checking the parser can be left: Plain when every "&" starts a plain reference
// (the parser's own decoding then gives what the wrapper's would) and no "--" stands outside the
// delimiters of a comment; PlainReferences when only the comments need a look; else Checked.
enum class Markup { Plain, PlainReferences, Checked };

Markup classifyMarkup(const char* p, size_t n, pugi::xml_encoding e)
{
    const Units u(p, n, e);
    // A declaration holds no references; the encoding was read from its raw bytes.
    size_t firstTagEnd = u.size();
    // The first ">" closes the declaration if there is one. Otherwise it closes some other markup,
    // and a reference before it just leads to the slower Checked way. With no ">" at all the bound
    // stays at the end of the input, so any "&" gives Checked.
    u.each('>', [&](size_t i) {
        firstTagEnd = i;
        return false;
    });
    if (!u.each('&', [&](size_t i) { return i > firstTagEnd && isPlainReference(u, i); }))
        return Markup::Checked;
    // Each "<!--" must be followed first by "-->"; any other "--" may stand in a comment, a text
    // or an attribute value, which only the parsed tree tells.
    bool inComment = false;
    // Hyphens before this index belong to a delimiter already read. In "<!--->" the second and
    // third hyphen would otherwise pass for the closing pair.
    size_t next = 0;
    // In "<!-- a -->" the pair at index 2 follows "<!" and opens the comment; the pair at index 7
    // is followed by ">" and closes it. Stopping early is no error, it only asks for a look at the
    // parsed comments. A comment still open at the end is left for the parser to refuse.
    const bool plainComments = u.each('-', [&](size_t i) {
        if (i < next || u[i + 1] != '-')
            return true;
        if (!inComment) {
            if (i < 2 || u[i - 2] != '<' || u[i - 1] != '!')
                return false;
            inComment = true;
            next = i + 2;
            return true;
        }
        if (u[i + 2] != '>')
            return false;
        inComment = false;
        next = i + 3;
        return true;
    });
    return plainComments ? Markup::Plain : Markup::PlainReferences;
}

bool parseDocument(pugi::xml_document& doc, const char* data, size_t size, pugi::xml_encoding encoding,
                   QString& error)
{
    // The order matters: the class of the markup decides the parse options, and checkDocumentLevel
    // must run before checkSubtree because it finds the DOCTYPE that lets named entities stay.
    // Plain documents skip the walk over the nodes, but not the check of the document level.
    const Markup markup = classifyMarkup(data, size, encoding);
    const bool parserDecodes = markup != Markup::Checked;
    const pugi::xml_parse_result r = doc.load_buffer(
        data, size, parserDecodes ? kParseOptions | pugi::parse_escapes : kParseOptions, encoding);
    bool hasDoctype = false;
    bool ok = false;
    if (r && endsWithOpenTag(data, size, encoding))
        error = QStringLiteral("The document ends inside a tag");
    else if (!r)
        error = QStringLiteral("%1 at offset %2").arg(QString::fromUtf8(r.description())).arg(r.offset);
    else if (checkDocumentLevel(doc, hasDoctype, error))
        ok = markup == Markup::Plain || checkSubtree(doc, hasDoctype, error, parserDecodes);
    // On failure the partly built tree is thrown away, so callers find either a checked document
    // and no message, or an empty document and a message.
    if (ok)
        error.clear();
    else
        doc.reset();
    return ok;
}

bool documentHasDoctype(pugi::xml_node anyNode)
{
    // Any node of the tree will do as a start, as root() leads from it to the document node. A
    // DOCTYPE is looked for among the direct children there.
    for (pugi::xml_node c = anyNode.root().first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_doctype)
            return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Writing

// Decodes one UTF-8 character and moves past it; a broken sequence counts as U+FFFD of one byte.
char32_t decodeUtf8(const char*& s)
{
    // The text must end in a zero byte. That is no continuation byte, so a sequence cut off at the
    // end stops there and nothing beyond it is read.
    const auto b = [&](int i) { return static_cast<unsigned char>(s[i]); };
    const unsigned c = b(0);
    int len = 0;
    char32_t cp = 0;
    if (c < 0x80) {
        ++s;
        return c;
    } else if (c >= 0xC2 && c <= 0xDF) {
        // Lead bytes C0 and C1 could only start overlong forms, so this range begins at C2. The
        // range for four bytes ends at F4, because F5 would lead past 0x10FFFF.
        len = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        cp = c & 0x07;
    } else {
        ++s;
        return 0xFFFD;
    }
    // For E2 82 AC cp starts as 2, becomes 2 * 64 + 2 = 130 and then 130 * 64 + 44 = 8364, which
    // is U+20AC.
    for (int i = 1; i < len; ++i) {
        if ((b(i) & 0xC0) != 0x80) {
            ++s;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b(i) & 0x3F);
    }
    const char32_t min = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
    // Catches what the lead byte does not show: E0 80 AF yields 0x2F, below the 0x800 that three
    // bytes must reach. s moves by one byte only, so the bytes that follow get a reading of their
    // own.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++s;
        return 0xFFFD;
    }
    s += len;
    return cp;
}

// Bytes of a text or attribute value that the writer must look at; 0 ends the value.
struct EscapeTable
{
    bool special[256] = {};
    // narrow marks the bytes from 0x80 up, so that the writer stops at such characters and holds
    // them against its limit; otherwise they are copied with the run around them. In text ">" is
    // escaped, which keeps "]]>" out of it, while the double quote matters only inside an
    // attribute value.
    constexpr EscapeTable(bool attribute, bool narrow)
    {
        special[0] = special[static_cast<unsigned char>('&')] = special[static_cast<unsigned char>('<')] =
            true;
        special[static_cast<unsigned char>(attribute ? '"' : '>')] = true;
        // A CR is written as a reference so that CR LF is not folded into LF on reading;
        // attribute values keep their tabs and line breaks the same way.
        for (int c = 1; c < 0x20; ++c)
            special[c] = attribute || (c != '\t' && c != '\n');
        for (int c = 0x80; c < 0x100; ++c)
            special[c] = narrow;
    }
};

// The first index is attribute, the second narrow.
constexpr EscapeTable kEscapes[2][2] = {{EscapeTable(false, false), EscapeTable(false, true)},
                                        {EscapeTable(true, false), EscapeTable(true, true)}};

// Writes markup as UTF-8 into a buffer that is handed on in pieces of whole nodes. Characters
// above the limit in text and attribute values become character references, so that a save in a
// narrower encoding loses nothing.
template <class Sink> class MarkupWriter
{
public:
    // The sink is kept by reference and must outlive the writer, whose destructor hands over the
    // last piece. What the sink holds is complete only after that.
    explicit MarkupWriter(Sink& sink, char32_t limit = 0x10FFFF) : m_sink(sink), m_limit(limit)
    {
        m_out.reserve(kChunk + 4096);
    }
    ~MarkupWriter() { flush(); }

    void writeSubtree(pugi::xml_node top)
    {
        // Start tags are written on the way down and end tags on the climb. An element without
        // children is written as an empty tag and is not climbed out of, so it gets no end tag.
        pugi::xml_node n = top;
        for (;;) {
            open(n);
            if (pugi::xml_node c = n.first_child()) {
                n = c;
                continue;
            }
            while (n != top && !n.next_sibling()) {
                n = n.parent();
                close(n);
            }
            // This point lies between whole tags and texts, which is what keeps a character of
            // several bytes from being split over two pieces. A descent does not pass here, so
            // deep nesting can make the buffer grow beyond kChunk.
            if (m_out.size() >= kChunk)
                flush();
            if (n == top)
                return;
            n = n.next_sibling();
        }
    }

    void flush()
    {
        if (!m_out.empty())
            m_sink.put(m_out);
        m_out.clear();
    }

private:
    static constexpr size_t kChunk = 1 << 16;

    void open(pugi::xml_node n)
    {
        switch (n.type()) {
        case pugi::node_element:
            m_out += '<';
            m_out += n.name();
            writeAttributes(n);
            m_out += n.first_child() ? ">" : "/>";
            break;
        case pugi::node_pcdata:
            writeEscaped(n.value(), false);
            break;
        case pugi::node_cdata:
            writeCData(n.value());
            break;
        case pugi::node_comment:
            writeComment(n.value());
            break;
        case pugi::node_pi:
            m_out += "<?";
            m_out += n.name();
            if (*n.value()) {
                m_out += ' ';
                m_out += n.value();
            }
            m_out += "?>";
            break;
        case pugi::node_declaration:
            m_out += "<?";
            m_out += n.name();
            writeAttributes(n);
            m_out += "?>";
            break;
        case pugi::node_doctype:
            m_out += "<!DOCTYPE";
            if (*n.value()) {
                m_out += ' ';
                m_out += n.value();
            }
            m_out += '>';
            break;
        case pugi::node_document:
        case pugi::node_null:
            break;
        }
    }

    void close(pugi::xml_node n)
    {
        if (n.type() == pugi::node_element) {
            m_out += "</";
            m_out += n.name();
            m_out += '>';
        }
    }

    void writeAttributes(pugi::xml_node n)
    {
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
            m_out += ' ';
            m_out += a.name();
            m_out += "=\"";
            writeEscaped(a.value(), true);
            m_out += '"';
        }
    }

    void writeCharRef(unsigned c, bool twoDigits)
    {
        char buf[16];
        // Control characters get at least two digits: a tab is written as "&#09;", a CR as
        // "&#13;".
        const int len = std::snprintf(buf, sizeof buf, twoDigits ? "&#%02u;" : "&#%u;", c);
        m_out.append(buf, static_cast<size_t>(len));
    }

    void writeEscaped(const char* s, bool attribute)
    {
        // The second index is 1 only for a limit below the full range. With the full range,
        // characters beyond ASCII stay inside the copied runs and are not decoded here.
        const bool* special = kEscapes[attribute][m_limit < 0x10FFFF].special;
        for (;;) {
            const char* run = s;
            // The terminator is marked in each of the tables, so this loop needs no other end
            // test.
            while (!special[static_cast<unsigned char>(*s)])
                ++s;
            m_out.append(run, static_cast<size_t>(s - run));
            const auto c = static_cast<unsigned char>(*s);
            switch (c) {
            case 0:
                return;
            case '&':
                m_out += "&amp;";
                break;
            case '<':
                m_out += "&lt;";
                break;
            case '>':
                m_out += "&gt;";
                break;
            case '"':
                m_out += "&quot;";
                break;
            default:
                if (c < 0x20) {
                    writeCharRef(c, true);
                } else {
                    // Only the narrow tables lead here. With a limit of 0x7F, U+00E9 becomes
                    // "&#233;"; with 0xFF its two bytes are copied, and the sink turns them into
                    // one.
                    const char* start = s;
                    const char32_t cp = decodeUtf8(s);
                    if (cp > m_limit)
                        writeCharRef(static_cast<unsigned>(cp), false);
                    else
                        m_out.append(start, static_cast<size_t>(s - start));
                    // decodeUtf8 has already moved s past the character, so the step at the end of
                    // the loop has to be left out.
                    continue;
                }
            }
            ++s;
        }
    }

    void writeCData(std::string_view v)
    {
        m_out += "<![CDATA[";
        // A section cannot hold its own end mark, so the text is split inside the mark: "a]]>b"
        // goes out as one section with "a]]" and another with ">b". XmlNode::text joins the two
        // again.
        for (size_t at; (at = v.find("]]>")) != std::string_view::npos; v.remove_prefix(at + 2)) {
            m_out.append(v.substr(0, at + 2));
            m_out += "]]><![CDATA[";
        }
        m_out.append(v);
        m_out += "]]>";
    }

    void writeComment(std::string_view v)
    {
        m_out += "<!--";
        // A space goes in after a hyphen that is followed by another or by the end: "a--b" is
        // written as "a- -b", and "a-" gets a space after it. The markup stays well formed at the
        // price of a slightly changed comment.
        for (size_t i = 0; i < v.size(); ++i) {
            m_out += v[i];
            if (v[i] == '-' && (i + 1 == v.size() || v[i + 1] == '-'))
                m_out += ' ';
        }
        m_out += "-->";
    }

    Sink& m_sink;
    // The highest code point that text and attribute values may hold without becoming a reference.
    char32_t m_limit;
    std::string m_out;
};

// Pieces are whole nodes, so no character is split between two of them.
struct Utf8Sink
{
    QByteArray out;
    void put(std::string_view s) { out.append(s.data(), static_cast<qsizetype>(s.size())); }
};

// UTF-16 in memory order, for a QString or the bytes of a UTF-16 LE save.
template <class Buffer> struct Utf16Sink
{
    Buffer out;
    // Keeps nothing between two pieces, which works because each piece ends on a whole character.
    QStringDecoder decoder{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
    void put(std::string_view s)
    {
        // Buffer elements per UTF-16 unit: two for a QByteArray, one for a QString.
        constexpr qsizetype unit = sizeof(typename Buffer::value_type) == 1 ? 2 : 1;
        const qsizetype used = out.size();
        // UTF-8 has at least as many bytes as UTF-16 has units, since one byte gives one unit and
        // four bytes give two. The room is therefore enough, and the surplus is cut off below.
        out.resize(used + unit * static_cast<qsizetype>(s.size()));
        auto* at = reinterpret_cast<QChar*>(out.data() + used);
        const QChar* end =
            decoder.appendToBuffer(at, QByteArrayView(s.data(), static_cast<qsizetype>(s.size())));
        out.truncate(used + unit * (end - at));
    }
};

// A single-byte encoding; a character above the limit (outside values) makes the save fail.
struct NarrowSink
{
    QByteArray out;
    char32_t limit;
    // The first character that did not fit, or zero while there was none. Writing goes on after
    // it, and toBytes then drops the result.
    char32_t refused = 0;
    void put(std::string_view s)
    {
        out.reserve(out.size() + static_cast<qsizetype>(s.size()));
        for (const char* p = s.data(); p < s.data() + s.size();) {
            // decodeUtf8 relies on a terminator. The writer's pieces come from a std::string, so
            // there is one right after the last byte.
            const char32_t c = decodeUtf8(p);
            if (c > limit && !refused)
                refused = c;
            // Code points up to 0xFF equal their Latin-1 bytes, so the cast is the whole
            // conversion.
            out.append(static_cast<char>(c));
        }
    }
};

QString markupOf(pugi::xml_node n, bool childrenOnly)
{
    Utf16Sink<QString> sink;
    {
        // The inner block ends the writer's life before sink.out is returned. Its destructor
        // flushes; without the block the last piece would be missing from the result.
        MarkupWriter w(sink);
        if (!childrenOnly)
            w.writeSubtree(n);
        else
            for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
                w.writeSubtree(c);
    }
    return sink.out;
}

} // namespace

bool isXmlName(const QString& name)
{
    if (name.isEmpty())
        return false;
    // The name is judged one UTF-16 unit at a time and surrogates are refused, so characters above
    // U+FFFF cannot be part of it. Digits, the dot, the hyphen and U+00B7 may follow but not lead:
    // "a1" passes, "1a" does not. MarkupWriter writes names unescaped and depends on this test
    // having been made.
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool start = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' || c == u':' ||
                           (c >= 0x00C0 && c <= 0xFFFD && (c < 0xD800 || c > 0xDFFF));
        if (start)
            continue;
        const bool rest = (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == 0x00B7;
        if (i == 0 || !rest)
            return false;
    }
    return true;
}

XmlNode::Kind XmlNode::kind() const
{
    switch (toPugi(m_node).type()) {
    case pugi::node_null:
        return Kind::Null;
    case pugi::node_document:
        return Kind::Document;
    case pugi::node_element:
        return Kind::Element;
    case pugi::node_pcdata:
        return Kind::Text;
    case pugi::node_cdata:
        return Kind::CData;
    case pugi::node_comment:
        return Kind::Comment;
    case pugi::node_pi:
        return Kind::ProcessingInstruction;
    case pugi::node_declaration:
        return Kind::Declaration;
    case pugi::node_doctype:
        return Kind::Doctype;
    }
    return Kind::Null;
}

QString XmlNode::name() const
{
    // Kinds without a name of their own get the fixed names known from the DOM. For a DOCTYPE the
    // result is the library's stored value, which is the text after the keyword.
    switch (kind()) {
    case Kind::Element:
    case Kind::ProcessingInstruction:
    case Kind::Declaration:
        return q(toPugi(m_node).name());
    case Kind::Text:
        return QStringLiteral("#text");
    case Kind::CData:
        return QStringLiteral("#cdata-section");
    case Kind::Comment:
        return QStringLiteral("#comment");
    case Kind::Document:
        return QStringLiteral("#document");
    case Kind::Doctype:
        return q(toPugi(m_node).value());
    case Kind::Null:
        break;
    }
    return {};
}

QString XmlNode::value() const
{
    return q(toPugi(m_node).value());
}

QString XmlNode::text() const
{
    const pugi::xml_node n = toPugi(m_node);
    // A text or CDATA node gives its own value. Any other node gives the texts and CDATA sections
    // below it, joined in document order, with comments and instructions left out.
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
        return q(n.value());
    if (!n)
        return {};
    std::string out;
    forEachInSubtree(n, [&](pugi::xml_node c) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            out += c.value();
        return true;
    });
    return QString::fromStdString(out);
}

void XmlNode::setText(const QString& text)
{
    checkStorable(text);
    pugi::xml_node n = toPugi(m_node);
    // Children of any kind go, elements included. An empty text then adds no node, so the element
    // ends up without children.
    while (pugi::xml_node c = n.first_child())
        removeSubtree(c);
    if (!text.isEmpty())
        withUtf8(text,
                 [&](const char* v, size_t size) { n.append_child(pugi::node_pcdata).set_value(v, size); });
}

void XmlNode::setTextNumber(qint64 value)
{
    // The longest value, the smallest qint64, takes 20 characters with its sign. to_chars writes
    // no terminator, so the length has to be passed on. Digits need no test by checkStorable.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    pugi::xml_node n = toPugi(m_node);
    while (pugi::xml_node c = n.first_child())
        removeSubtree(c);
    n.append_child(pugi::node_pcdata).set_value(digits, static_cast<size_t>(end - digits));
}

QUtf8StringView XmlNode::nameView() const
{
    // The view points at the tree's own UTF-8 bytes and must not be used after the node is renamed
    // or removed. Kinds that name() answers with a "#" name, and a DOCTYPE, give an empty view
    // here.
    const pugi::xml_node n = toPugi(m_node);
    switch (n.type()) {
    case pugi::node_element:
    case pugi::node_pi:
    case pugi::node_declaration:
        return QUtf8StringView(n.name());
    default:
        return {};
    }
}

QUtf8StringView XmlNode::valueView() const
{
    return QUtf8StringView(toPugi(m_node).value());
}

bool XmlNode::nameIs(QLatin1StringView name, Qt::CaseSensitivity cs) const
{
    // Bytes are compared directly as long as both names are ASCII. "tab" against "table" runs out
    // at index 3 without a difference and is told apart by length. At the first byte beyond ASCII,
    // or for a node without an own name, the comparison falls back to name(), so a text node
    // matches "#text".
    const QUtf8StringView own = nameView();
    if (!own.isEmpty()) {
        // While both sides are ASCII, a position in bytes is one in characters, and an ASCII
        // character only folds onto ASCII ones; anything else is compared as text.
        const char* a = own.data();
        const qsizetype n = own.size();
        qsizetype i = 0;
        for (; i < n && i < name.size(); ++i) {
            const char x = a[i];
            const char y = name[i].toLatin1();
            if ((x & 0x80) || (y & 0x80))
                break;
            if (x != y && (cs == Qt::CaseSensitive || lowerAscii(x) != lowerAscii(y)))
                return false;
        }
        if (i == n || i == name.size()) {
            if (i == n && i == name.size())
                return true;
            // One side ended while all was ASCII: the other has more characters.
            return false;
        }
    }
    return this->name().compare(name, cs) == 0;
}

const char* XmlNode::elementName() const
{
    const pugi::xml_node n = toPugi(m_node);
    // The pointer belongs to the tree; null means that the node is no element.
    return n.type() == pugi::node_element ? n.name() : nullptr;
}

const char* XmlNode::simpleText() const
{
    const pugi::xml_node n = toPugi(m_node);
    if (n.type() != pugi::node_element)
        return nullptr;
    const pugi::xml_node c = n.first_child();
    // There are three results: an empty string for an element without children, the value of a
    // single text or CDATA child, and null for any other content, for which text() has to do the
    // collecting.
    if (!c)
        return "";
    const pugi::xml_node_type type = c.type();
    if ((type != pugi::node_pcdata && type != pugi::node_cdata) || c.next_sibling())
        return nullptr;
    return c.value();
}

bool XmlNode::attributeView(QLatin1StringView name, QUtf8StringView* value) const
{
    // name is Latin-1 while the tree holds UTF-8. The two agree for ASCII, so the caller's bytes
    // serve as the key, and a converted copy is made only when a byte from 0x80 up turns up.
    std::string converted;
    const char* key = name.data();
    auto size = static_cast<size_t>(name.size());
    for (const char c : name)
        if (c & 0x80) {
            converted = QString(name).toStdString();
            key = converted.c_str();
            size = converted.size();
            break;
        }
    for (pugi::xml_attribute a = toPugi(m_node).first_attribute(); a; a = a.next_attribute()) {
        const char* own = a.name();
        // The key may lack a terminator, so its length bounds the comparison. The test of
        // own[size] then rejects longer names, such as "href2" when "href" is wanted.
        if (std::strncmp(own, key, size) == 0 && own[size] == 0) {
            *value = QUtf8StringView(a.value());
            return true;
        }
    }
    return false;
}

bool XmlNode::hasAttribute(const QString& name) const
{
    return !toPugi(m_node).attribute(u8(name).c_str()).empty();
}

QString XmlNode::attribute(const QString& name) const
{
    // A missing attribute and an empty one both give the empty text; hasAttribute tells them
    // apart.
    return q(toPugi(m_node).attribute(u8(name).c_str()).value());
}

void XmlNode::setAttribute(const QString& name, const QString& value)
{
    if (!isXmlName(name))
        throw ZlError(5, QStringLiteral("Invalid attribute name: ") + name);
    checkStorable(value);
    pugi::xml_node n = toPugi(m_node);
    const std::string key = u8(name);
    // An attribute that exists keeps its place and gets the new value; a new one goes to the end
    // of the list.
    pugi::xml_attribute a = n.attribute(key.c_str());
    if (!a)
        a = n.append_attribute(key.c_str());
    withUtf8(value, [&](const char* v, size_t size) { a.set_value(v, size); });
}

void XmlNode::setKnownAttribute(const char* name, int value)
{
    // The assertion is gone in release builds, so it is up to the caller to pass a valid ASCII
    // name.
    Q_ASSERT(isXmlName(QString::fromLatin1(name)));
    pugi::xml_node n = toPugi(m_node);
    pugi::xml_attribute a = n.attribute(name);
    if (!a)
        a = n.append_attribute(name);
    a.set_value(value);
}

XmlNode XmlNode::parent() const
{
    // At the edge of the tree the library returns its null handle, here and in the steps to
    // children and siblings. It becomes an XmlNode of kind Null, on which a loop can end.
    return XmlNode(raw(toPugi(m_node).parent()));
}

XmlNode XmlNode::firstChild() const
{
    return XmlNode(raw(toPugi(m_node).first_child()));
}

XmlNode XmlNode::lastChild() const
{
    return XmlNode(raw(toPugi(m_node).last_child()));
}

XmlNode XmlNode::nextSibling() const
{
    return XmlNode(raw(toPugi(m_node).next_sibling()));
}

XmlNode XmlNode::previousSibling() const
{
    return XmlNode(raw(toPugi(m_node).previous_sibling()));
}

std::vector<XmlNode> XmlNode::children() const
{
    // The list is a snapshot, so a caller may add or remove children while going through it, as
    // long as the handle of a removed node is not used again.
    std::vector<XmlNode> out;
    for (pugi::xml_node c = toPugi(m_node).first_child(); c; c = c.next_sibling())
        out.push_back(XmlNode(raw(c)));
    return out;
}

XmlNode XmlNode::firstChildElement(const QString& name) const
{
    const std::string key = u8(name);
    // An empty name accepts any element. Text and comments in between are passed over, and the
    // search does not go below the direct children.
    for (pugi::xml_node c = toPugi(m_node).first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && (key.empty() || key == c.name()))
            return XmlNode(raw(c));
    return {};
}

XmlNode XmlNode::appendElement(const QString& name)
{
    // The name is tested before the node is made, so a refused one leaves no nameless element
    // behind.
    if (!isXmlName(name))
        throw ZlError(5, QStringLiteral("Invalid element name: ") + name);
    pugi::xml_node c = toPugi(m_node).append_child(pugi::node_element);
    withUtf8(name, [&](const char* v, size_t) { c.set_name(v); });
    return XmlNode(raw(c));
}

XmlNode XmlNode::appendKnownElement(const char* name)
{
    Q_ASSERT(isXmlName(QString::fromLatin1(name)));
    pugi::xml_node c = toPugi(m_node).append_child(pugi::node_element);
    c.set_name(name);
    return XmlNode(raw(c));
}

XmlNode XmlNode::appendText(const QString& text)
{
    checkStorable(text);
    pugi::xml_node c = toPugi(m_node).append_child(pugi::node_pcdata);
    withUtf8(text, [&](const char* v, size_t size) { c.set_value(v, size); });
    return XmlNode(raw(c));
}

XmlNode XmlNode::appendCData(const QString& text)
{
    checkStorable(text);
    pugi::xml_node c = toPugi(m_node).append_child(pugi::node_cdata);
    withUtf8(text, [&](const char* v, size_t size) { c.set_value(v, size); });
    return XmlNode(raw(c));
}

XmlNode XmlNode::appendCopy(const XmlNode& node)
{
    // The whole subtree is duplicated and the source stays where it is; the returned handle is the
    // copy.
    return XmlNode(raw(toPugi(m_node).append_copy(toPugi(node.m_node))));
}

bool XmlNode::appendFragment(const QString& xml)
{
    pugi::xml_node self = toPugi(m_node);
    // A fragment turned down at this point has not touched the tree.
    if (self.type() != pugi::node_element || unstorable(xml))
        return false;
    const std::string bytes = u8(xml);
    // The library puts the parsed nodes after the present children, so remembering the last of
    // these is how new nodes are told from old ones.
    const pugi::xml_node before = self.last_child();
    const pugi::xml_parse_result r =
        self.append_buffer(bytes.data(), bytes.size(), kParseOptions, pugi::encoding_utf8);
    const pugi::xml_node first = before ? before.next_sibling() : self.first_child();
    bool ok = r && !endsWithOpenTag(bytes.data(), bytes.size(), pugi::encoding_utf8);
    QString error;
    // The parse options leave references undecoded, so checkSubtree has to decode them in the new
    // nodes. Unknown entities stay only when the surrounding document has a DOCTYPE.
    const bool allowNamed = ok && first && documentHasDoctype(self);
    for (pugi::xml_node c = first; ok && c; c = c.next_sibling())
        ok = checkSubtree(c, allowNamed, error);
    // A parse error can leave the nodes read so far in the tree. They are taken away from the back
    // until before is met. If there were no children, before is null, no child equals it, and the
    // loop empties the element.
    if (!ok) {
        // Nothing of a broken fragment stays.
        while (pugi::xml_node last = self.last_child()) {
            if (last == before)
                break;
            removeSubtree(last);
        }
    }
    return ok;
}

XmlNode XmlNode::insertProcessingInstructionBefore(const QString& target, const QString& data)
{
    if (!isXmlName(target))
        throw ZlError(5, QStringLiteral("Invalid processing instruction target: ") + target);
    checkStorable(data);
    // The first "?>" would end the instruction when the markup is read again, and the rest of the
    // data would turn into text.
    if (data.contains(QLatin1String("?>")))
        throw ZlError(5, QStringLiteral("A processing instruction cannot hold \"?>\""));
    pugi::xml_node self = toPugi(m_node);
    // The instruction becomes a sibling right before this node, so this node needs a parent.
    pugi::xml_node pi = self.parent().insert_child_before(pugi::node_pi, self);
    pi.set_name(u8(target).c_str());
    pi.set_value(u8(data).c_str());
    return XmlNode(raw(pi));
}

bool XmlNode::removeChild(const XmlNode& child)
{
    const pugi::xml_node c = toPugi(child.m_node);
    // Only direct children are taken. A null handle, a deeper descendant or a node of another tree
    // gives false and changes nothing.
    if (!c || c.parent() != toPugi(m_node))
        return false;
    removeSubtree(c);
    return true;
}

QString XmlNode::xml() const
{
    if (!m_node)
        return {};
    return markupOf(toPugi(m_node), false);
}

QString XmlNode::innerXml() const
{
    // A null node has no children, so the loop in markupOf ends at once and the result is empty.
    return markupOf(toPugi(m_node), true);
}

// The tree lives on the heap, so a move hands it over at the same address and XmlNode handles into
// it stay valid. The object moved from has no tree left: it may be assigned to or destroyed, but
// its other methods must not be called.
XmlDocument::XmlDocument() : m_doc(std::make_unique<pugi::xml_document>()) {}
XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

bool XmlDocument::loadBytes(const QByteArray& bytes)
{
    const char* p = bytes.constData();
    const auto n = static_cast<size_t>(bytes.size());
    size_t bom = 0;
    // The mark is cut off before parsing. The NUL search and the parse use the same encoding, so
    // both see the same characters.
    const Encoding e = detectEncoding(p, n, bom);
    if (hasNul(p + bom, n - bom, e)) {
        m_doc->reset();
        m_error = QStringLiteral("The document holds a NUL character");
        return false;
    }
    return parseDocument(*m_doc, p + bom, n - bom, toPugi(e), m_error);
}

bool XmlDocument::loadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        // A file that cannot be opened empties the document too, so the earlier contents do not
        // outlast a failed load.
        m_error = f.errorString();
        m_doc->reset();
        return false;
    }
    return loadBytes(f.readAll());
}

bool XmlDocument::loadXml(const QString& text)
{
    if (const char* why = unstorable(text)) {
        m_doc->reset();
        m_error = QString::fromLatin1(why);
        return false;
    }
    // The text is Unicode already, so an encoding named in its declaration plays no part in
    // reading, though it still counts for a save. load_buffer works on a copy of its input, so
    // bytes may go when this function returns.
    const std::string bytes = u8(text);
    return parseDocument(*m_doc, bytes.data(), bytes.size(), pugi::encoding_utf8, m_error);
}

void XmlDocument::clear()
{
    m_doc->reset();
    m_error.clear();
}

XmlNode XmlDocument::node() const
{
    return XmlNode(m_doc->internal_object());
}

XmlNode XmlDocument::documentElement() const
{
    return XmlNode(raw(m_doc->document_element()));
}

bool XmlDocument::isEmpty() const
{
    return !m_doc->first_child();
}

QString XmlDocument::declaredEncoding() const
{
    // A declaration is either a node of its own kind or, when it was added with
    // insertProcessingInstructionBefore, an instruction named "xml" whose attributes are still raw
    // text. Without a declaration or an encoding in it the answer is UTF-8. Names come back in
    // upper case.
    const pugi::xml_node first = m_doc->first_child();
    std::string_view enc;
    if (first.type() == pugi::node_declaration)
        enc = first.attribute("encoding").value();
    else if (first.type() == pugi::node_pi && sameName(first.name(), "xml"))
        enc = pseudoAttribute(first.value(), "encoding");
    const QString name =
        QString::fromUtf8(enc.data(), static_cast<qsizetype>(enc.size())).trimmed().toUpper();
    return name.isEmpty() ? QStringLiteral("UTF-8") : name;
}

void XmlDocument::setDeclaredEncoding(const QString& encoding)
{
    // This is the rule that loading applies to declaration values, so a name accepted here does
    // not make the saved declaration malformed.
    if (!isDeclarationValue(u8(encoding)))
        throw ZlError(5, QStringLiteral("Invalid encoding name: ") + encoding);
    pugi::xml_node first = m_doc->first_child();
    const std::string enc = u8(encoding);
    if (first.type() == pugi::node_pi && sameName(first.name(), "xml")) {
        // A declaration written as an instruction: rebuild it as a declaration node.
        const std::string data = first.value();
        // The views point into data, the copy made above, and not into the instruction, which is
        // removed further down.
        const std::string_view version = pseudoAttribute(data, "version");
        const std::string_view standalone = pseudoAttribute(data, "standalone");
        pugi::xml_node decl = m_doc->insert_child_before(pugi::node_declaration, first);
        decl.append_attribute("version").set_value(version.empty() ? "1.0" : std::string(version).c_str());
        decl.append_attribute("encoding").set_value(enc.c_str());
        if (!standalone.empty())
            decl.append_attribute("standalone").set_value(std::string(standalone).c_str());
        m_doc->remove_child(first);
        return;
    }
    // A new declaration goes ahead of all other nodes, since it is only allowed at the start of
    // the document.
    if (first.type() != pugi::node_declaration) {
        first = m_doc->prepend_child(pugi::node_declaration);
        first.append_attribute("version").set_value("1.0");
    }
    pugi::xml_attribute a = first.attribute("encoding");
    if (!a) {
        // XML fixes the order version, encoding, standalone, so a new encoding has to be put
        // before a standalone that is already there.
        const pugi::xml_attribute standalone = first.attribute("standalone");
        a = standalone ? first.insert_attribute_before("encoding", standalone)
                       : first.append_attribute("encoding");
    }
    a.set_value(enc.c_str());
}

QString XmlDocument::xml() const
{
    return XmlNode(m_doc->internal_object()).innerXml();
}

QByteArray XmlDocument::toBytes(QString* error) const
{
    // The declared name alone picks the encoding of the output; how the document was loaded plays
    // no part.
    const QByteArray encName = declaredEncoding().toLatin1();
    const Encoding e =
        encodingForName(std::string_view(encName.constData(), static_cast<size_t>(encName.size())));
    if (e == Encoding::Utf8) {
        Utf8Sink sink;
        MarkupWriter(sink).writeSubtree(*m_doc);
        return sink.out;
    }
    if (e == Encoding::Utf16Le || e == Encoding::Utf16Be) {
        Utf16Sink<QByteArray> sink;
        // The mark must be in place before the writer appends to the buffer. detectEncoding looks
        // at it before anything else, so the byte order is known on reading whichever UTF-16 name
        // is declared.
        sink.out = QByteArray("\xFF\xFE", 2);
        MarkupWriter(sink).writeSubtree(*m_doc);
        // The sink stores units in the machine's own byte order. On a big-endian machine the pairs
        // after the mark are swapped, so that they agree with the mark there too.
        if (QSysInfo::ByteOrder == QSysInfo::BigEndian)
            for (qsizetype i = 2; i + 1 < sink.out.size(); i += 2)
                std::swap(sink.out[i], sink.out[i + 1]);
        return sink.out;
    }
    NarrowSink sink;
    // Writer and sink share this limit. The writer turns larger characters in text and attribute
    // values into references, so one that still reaches the sink comes from a name, a comment,
    // CDATA or the like.
    sink.limit = e == Encoding::Latin1 ? 0xFF : 0x7F;
    MarkupWriter(sink, sink.limit).writeSubtree(*m_doc);
    // The temporary writer is gone by now and has flushed, so refused speaks for the whole
    // document.
    if (sink.refused) {
        if (error)
            *error =
                QStringLiteral("The character U+%1 cannot be written in %2 outside text and attribute values")
                    .arg(static_cast<uint>(sink.refused), 4, 16, QLatin1Char('0'))
                    .arg(QString::fromLatin1(encName));
        return {};
    }
    return sink.out;
}

bool XmlDocument::save(const QString& path, QString* error) const
{
    QString why;
    // The bytes are made before the file is opened, so a document that cannot be encoded does not
    // touch the target. An empty result alone is no failure: an empty document gives one too,
    // without a reason.
    const QByteArray bytes = toBytes(&why);
    if (bytes.isEmpty() && !why.isEmpty()) {
        if (error)
            *error = why;
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // write leaves the old file in place.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    if (f.write(bytes) != bytes.size() || !f.commit()) {
        if (error)
            *error = f.errorString();
        f.cancelWriting();
        return false;
    }
    return true;
}
