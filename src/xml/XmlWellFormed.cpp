#include "XmlWellFormed.h"

#include "XmlEncoding.h"
#include "XmlTree.h"

#include <QSysInfo>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace XmlDetail {

bool isNameChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '_' || c == ':' || c == '.' || c == '-';
}

bool hasAmpersand(const char* s)
{
    for (; *s; ++s)
        if (*s == '&')
            return true;
    return false;
}

// Decodes the references of a raw text or attribute value into out. False on a lone "&", an
// unknown entity (let through as it stands when the document has a DOCTYPE: it is never
// expanded) or a character reference to something that is not a character.
bool decodeReferences(const char* s, bool allowNamed, std::string& out, bool* forbidden = nullptr)
{
    out.clear();
    while (*s) {
        const char* amp = std::strchr(s, '&');
        if (!amp) {
            out.append(s);
            break;
        }
        out.append(s, static_cast<size_t>(amp - s));
        const char* semi = amp + 1;
        while (*semi && *semi != ';' && *semi != '&')
            ++semi;
        if (*semi != ';')
            return false;
        const std::string_view name(amp + 1, static_cast<size_t>(semi - amp - 1));
        if (!name.empty() && name[0] == '#') {
            const bool hex = name.size() > 1 && name[1] == 'x';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            if (digits.empty())
                return false;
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
                if (c > 0x10FFFF)
                    return false;
            }
            if (c == 0 || (c >= 0xD800 && c <= 0xDFFF))
                return false;
            if (forbidden && isForbidden(c))
                *forbidden = true;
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

    bool check(pugi::xml_node n)
    {
        const pugi::xml_node_type type = n.type();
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
            if (v.find("--") != std::string_view::npos || (!v.empty() && v.back() == '-')) {
                m_error = QStringLiteral("A comment may not hold \"--\"");
                return false;
            }
            return true;
        }
        default:
            return true;
        }
    }

private:
    template <class Set> bool decode(const char* value, Set&& set)
    {
        if (!hasAmpersand(value))
            return true;
        if (!decodeReferences(value, m_allowNamed, m_decoded, &m_forbidden)) {
            m_error = QStringLiteral("Invalid character or entity reference");
            return false;
        }
        set(m_decoded.c_str());
        return true;
    }

public:
    // A reference decoded here gave a character XML forbids.
    bool m_forbidden = false;

private:
    bool m_allowNamed;
    bool m_decodedByParser;
    QString& m_error;
    std::string m_decoded;
};

bool checkSubtree(pugi::xml_node top, bool allowNamed, QString& error, bool decodedByParser, bool* forbidden)
{
    NodeChecker checker(allowNamed, error, decodedByParser);
    const bool ok = checker.check(top) && top.traverse(checker);
    if (forbidden)
        *forbidden = checker.m_forbidden;
    return ok;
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
    for (const char c : v)
        if (c <= 0x20 || c >= 0x7F || c == '&' || c == '<' || c == '>' || c == '?' || c == '"' || c == '\'')
            return false;
    return true;
}

bool isWellFormedDeclaration(pugi::xml_node n)
{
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
    int elements = 0;
    std::string decoded;
    hasDoctype = false;
    bool first = true;
    for (pugi::xml_node c = doc.first_child(); c;) {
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
    Units(const char* p, size_t n, pugi::xml_encoding e)
        : m_p(reinterpret_cast<const unsigned char*>(p)),
          m_wide(e == pugi::encoding_utf16_le || e == pugi::encoding_utf16_be),
          m_le(e == pugi::encoding_utf16_le), m_size(m_wide ? n / 2 : n)
    {
    }
    size_t size() const { return m_size; }
    char32_t operator[](size_t i) const
    {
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
    size_t m_size;
};

// A reference that the parser and decodeReferences read alike, without a DOCTYPE.
bool isPlainReference(const Units& u, size_t amp)
{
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
        // A reference to a forbidden character is read by the wrapper, which leaves it out.
        return i > start && u[i] == ';' && c != 0 && (c < 0xD800 || c > 0xDFFF) && !isForbidden(c);
    }
    for (const char* name : {"amp;", "lt;", "gt;", "quot;", "apos;"}) {
        size_t k = 0;
        while (name[k] && u[i + k] == char32_t(name[k]))
            ++k;
        if (!name[k])
            return true;
    }
    return false;
}

// Calls f(index, unit) for every unit of the input equal to one of three; stops when f says so.
// The units sought are rare next to the input's size: sixteen bytes are tested at a time where
// the processor can.
template <class Unit, class F>
bool eachOf(const unsigned char* p, size_t units, const Unit (&wanted)[3], F&& f)
{
    const auto unitAt = [&](size_t i) {
        Unit u;
        std::memcpy(&u, p + i * sizeof(Unit), sizeof u);
        return u;
    };
    size_t i = 0;
#if defined(__SSE2__)
    constexpr size_t kStep = 16 / sizeof(Unit);
    const auto splat = [](Unit w) {
        if constexpr (sizeof(Unit) == 1)
            return _mm_set1_epi8(static_cast<char>(w));
        else
            return _mm_set1_epi16(static_cast<short>(w));
    };
    const auto equal = [](__m128i x, __m128i y) {
        if constexpr (sizeof(Unit) == 1)
            return _mm_cmpeq_epi8(x, y);
        else
            return _mm_cmpeq_epi16(x, y);
    };
    const __m128i w0 = splat(wanted[0]), w1 = splat(wanted[1]), w2 = splat(wanted[2]);
    const auto hits = [&](size_t at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at * sizeof(Unit)));
        return _mm_or_si128(_mm_or_si128(equal(v, w0), equal(v, w1)), equal(v, w2));
    };
    const auto visit = [&](size_t at) {
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits(at)));
        while (mask) {
            const int bit = std::countr_zero(mask);
            const size_t k = at + static_cast<size_t>(bit) / sizeof(Unit);
            if (!f(k, unitAt(k)))
                return false;
            // A matching lane sets one mask bit per byte.
            mask &= ~((sizeof(Unit) == 1 ? 1u : 3u) << bit);
        }
        return true;
    };
    // Sixty-four bytes are passed over at once while nothing is found in them.
    for (; i + 4 * kStep <= units; i += 4 * kStep) {
        const __m128i any = _mm_or_si128(_mm_or_si128(hits(i), hits(i + kStep)),
                                         _mm_or_si128(hits(i + 2 * kStep), hits(i + 3 * kStep)));
        if (_mm_movemask_epi8(any) == 0)
            continue;
        for (size_t part = 0; part < 4; ++part)
            if (!visit(i + part * kStep))
                return false;
    }
    for (; i + kStep <= units; i += kStep)
        if (!visit(i))
            return false;
#endif
    for (; i < units; ++i) {
        const Unit u = unitAt(i);
        if ((u == wanted[0] || u == wanted[1] || u == wanted[2]) && !f(i, u))
            return false;
    }
    return true;
}

// The value a unit of the input has when loaded as a host-order integer.
template <class Unit> Unit unitOf(char c, bool wide, bool le)
{
    if (!wide)
        return static_cast<Unit>(static_cast<unsigned char>(c));
    const auto b = static_cast<unsigned char>(c);
    const unsigned char bytes[2] = {le ? b : static_cast<unsigned char>(0),
                                    le ? static_cast<unsigned char>(0) : b};
    Unit u;
    std::memcpy(&u, bytes, sizeof u);
    return u;
}

Markup classifyMarkup(const char* p, size_t n, pugi::xml_encoding e, bool* nul)
{
    const bool wide = e == pugi::encoding_utf16_le || e == pugi::encoding_utf16_be;
    const bool le = e == pugi::encoding_utf16_le;
    if (nul)
        *nul = false;
    // A UTF-16 input is whole code units; a cut one is as broken as a NUL.
    if (wide && n % 2) {
        if (nul)
            *nul = true;
        return Markup::Checked;
    }
    const Units u(p, n, e);
    // A declaration holds no references; the encoding was read from its raw bytes.
    size_t firstTagEnd = u.size();
    u.each('>', [&](size_t i) {
        firstTagEnd = i;
        return false;
    });
    // One pass finds a NUL, every "&" and whether there is a "!" at all.
    bool checked = false;
    bool bang = false;
    bool zero = false;
    size_t stop = 0;
    const auto visit = [&](size_t i, auto unit) {
        if (unit == decltype(unit)(0)) {
            zero = true;
            return false;
        }
        if (unit == unitOf<decltype(unit)>('!', wide, le)) {
            bang = true;
            return true;
        }
        if (i > firstTagEnd && isPlainReference(u, i))
            return true;
        checked = true;
        stop = i + 1;
        return false;
    };
    const auto* bytes = reinterpret_cast<const unsigned char*>(p);
    if (wide) {
        const std::uint16_t wanted[3] = {0, unitOf<std::uint16_t>('&', true, le),
                                         unitOf<std::uint16_t>('!', true, le)};
        eachOf(bytes, u.size(), wanted, visit);
    } else {
        const unsigned char wanted[3] = {0, '&', '!'};
        eachOf(bytes, u.size(), wanted, visit);
    }
    // Past a reference that needs the wrapper's reading, only a NUL is still looked for.
    if (checked && !zero)
        zero = hasNul(p + stop * (wide ? 2 : 1), n - stop * (wide ? 2 : 1),
                      wide ? (le ? Encoding::Utf16Le : Encoding::Utf16Be) : Encoding::Utf8);
    if (nul)
        *nul = zero;
    if (checked || zero)
        return Markup::Checked;
    // Without a "!" there is no comment to look at (most pages: their dashes need no look).
    if (!bang)
        return Markup::Plain;
    // Each "<!--" must be followed first by "-->"; any other "--" may stand in a comment, a text
    // or an attribute value, which only the parsed tree tells.
    bool inComment = false;
    size_t next = 0;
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

namespace {

// Parses UTF-16 in the host's byte order as its UTF-8 form, converted straight into the buffer the
// document keeps: the parser's own conversion takes as long as the parse. False, with nothing
// done, for other input.
bool loadHostUtf16(pugi::xml_document& doc, const char* p, size_t n, pugi::xml_encoding e, unsigned options,
                   pugi::xml_parse_result& result)
{
    constexpr pugi::xml_encoding host =
        QSysInfo::ByteOrder == QSysInfo::LittleEndian ? pugi::encoding_utf16_le : pugi::encoding_utf16_be;
    if (e != host || n % 2)
        return false;
    const std::optional<size_t> size = utf8SizeOfUtf16(p, n / 2);
    if (!size)
        return false;
    // Allocated as the parser allocates, since the document frees it.
    auto* out = static_cast<char*>(pugi::get_memory_allocation_function()(std::max<size_t>(*size, 1)));
    if (!out)
        return false;
    writeUtf8OfUtf16(p, n / 2, out);
    result = doc.load_buffer_inplace_own(out, *size, options, pugi::encoding_utf8);
    return true;
}

} // namespace

bool parseDocument(pugi::xml_document& doc, const char* data, size_t size, pugi::xml_encoding encoding,
                   QString& error)
{
    return parseDocument(doc, data, size, encoding, classifyMarkup(data, size, encoding, nullptr), error);
}

bool parseDocument(pugi::xml_document& doc, const char* data, size_t size, pugi::xml_encoding encoding,
                   Markup markup, QString& error)
{
    const bool parserDecodes = markup != Markup::Checked;
    const unsigned options = parserDecodes ? kParseOptions | pugi::parse_escapes : kParseOptions;
    pugi::xml_parse_result r;
    if (!loadHostUtf16(doc, data, size, encoding, options, r))
        r = doc.load_buffer(data, size, options, encoding);
    bool hasDoctype = false;
    bool ok = false;
    bool forbiddenReference = false;
    if (r && endsWithOpenTag(data, size, encoding))
        error = QStringLiteral("The document ends inside a tag");
    else if (!r)
        error = QStringLiteral("%1 at offset %2").arg(QString::fromUtf8(r.description())).arg(r.offset);
    else if (checkDocumentLevel(doc, hasDoctype, error))
        ok = markup == Markup::Plain ||
             checkSubtree(doc, hasDoctype, error, parserDecodes, &forbiddenReference);
    // References the parser decodes never give a forbidden character (those are left to the
    // wrapper); the input itself is looked at in one fast pass.
    if (ok && (forbiddenReference || mayHoldForbidden(data, size, encoding)))
        dropForbidden(doc);
    if (ok)
        error.clear();
    else
        doc.reset();
    return ok;
}

std::optional<std::string> withoutForbidden(std::string_view v, std::string_view lineBreak)
{
    // A control character, or the lead byte of U+FFFE and U+FFFF.
    const auto bad = [](unsigned char b) {
        return (b < 0x20 && b != '\t' && b != '\n' && b != '\r') || b == 0xEF;
    };
    if (std::none_of(v.begin(), v.end(), [&](char b) { return bad(static_cast<unsigned char>(b)); }))
        return std::nullopt;
    // Byte by byte: a control character is a single byte, and U+FFFE and U+FFFF are the bytes
    // EF BF BE and EF BF BF wherever they stand, since EF never continues another character.
    // Stray bytes of text that is not UTF-8 can join into those once something between them is
    // left out, so the end of the text is looked at after every byte kept.
    std::string out;
    out.reserve(v.size());
    bool changed = false;
    for (const char ch : v) {
        const auto b = static_cast<unsigned char>(ch);
        if (isLineBreakLike(b)) {
            out.append(lineBreak);
            changed = true;
            continue;
        }
        if (isForbidden(b)) {
            changed = true;
            continue;
        }
        out += ch;
        const size_t n = out.size();
        if (n >= 3 && static_cast<unsigned char>(out[n - 3]) == 0xEF &&
            static_cast<unsigned char>(out[n - 2]) == 0xBF &&
            (static_cast<unsigned char>(out[n - 1]) | 1) == 0xBF) {
            out.resize(n - 3);
            changed = true;
        }
    }
    if (!changed)
        return std::nullopt;
    return out;
}

void partInstructionEnds(std::string& data)
{
    for (size_t at; (at = data.find("?>")) != std::string::npos;)
        data.insert(at + 1, 1, ' ');
}

std::string writtenComment(std::string_view v)
{
    std::string out;
    out.reserve(v.size() + 2);
    for (size_t i = 0; i < v.size(); ++i) {
        out += v[i];
        if (v[i] == '-' && (i + 1 == v.size() || v[i + 1] == '-'))
            out += ' ';
    }
    return out;
}

namespace {

#if defined(__SSE2__)
// The lanes of sixteen bytes that hold a control character other than a tab or line end.
__m128i controlLanes8(__m128i v)
{
    const __m128i low =
        _mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(static_cast<char>(0xE0))), _mm_setzero_si128());
    const __m128i allowed = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))),
        _mm_cmpeq_epi8(v, _mm_set1_epi8('\r')));
    return _mm_andnot_si128(allowed, low);
}

// The same for eight UTF-16 code units in the host's order, with U+FFFE and U+FFFF.
__m128i forbiddenLanes16(__m128i v)
{
    const __m128i low =
        _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(static_cast<short>(0xFFE0))), _mm_setzero_si128());
    const __m128i allowed = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('\t')), _mm_cmpeq_epi16(v, _mm_set1_epi16('\n'))),
        _mm_cmpeq_epi16(v, _mm_set1_epi16('\r')));
    const __m128i nonChar =
        _mm_cmpeq_epi16(_mm_or_si128(v, _mm_set1_epi16(1)), _mm_set1_epi16(static_cast<short>(0xFFFF)));
    return _mm_or_si128(_mm_andnot_si128(allowed, low), nonChar);
}
#endif

bool isUtf8NonChar(const unsigned char* p, size_t i, size_t n)
{
    return i + 2 < n && p[i] == 0xEF && p[i + 1] == 0xBF && (p[i + 2] | 1) == 0xBF;
}

} // namespace

bool mayHoldForbidden(const char* data, size_t n, pugi::xml_encoding e)
{
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    const bool wide = e == pugi::encoding_utf16_le || e == pugi::encoding_utf16_be;
    size_t i = 0;
    if (wide) {
        const bool swap = (e == pugi::encoding_utf16_be) == (QSysInfo::ByteOrder == QSysInfo::LittleEndian);
        const size_t units = n / 2;
#if defined(__SSE2__)
        for (; i + 8 <= units; i += 8) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2 * i));
            if (swap)
                v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
            if (_mm_movemask_epi8(forbiddenLanes16(v)))
                return true;
        }
#endif
        for (; i < units; ++i) {
            const unsigned a = p[2 * i], b = p[2 * i + 1];
            const unsigned u = (e == pugi::encoding_utf16_le) ? a | (b << 8) : (a << 8) | b;
            if (isForbidden(u))
                return true;
        }
        return false;
    }
    // Only UTF-8 spells U+FFFE and U+FFFF; the single-byte encodings cannot hold them.
    const bool utf8 = e != pugi::encoding_latin1;
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        if (_mm_movemask_epi8(controlLanes8(v)))
            return true;
        if (!utf8)
            continue;
        auto lead = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xEF)))));
        for (; lead; lead &= lead - 1)
            if (isUtf8NonChar(p, i + static_cast<size_t>(std::countr_zero(lead)), n))
                return true;
    }
#endif
    for (; i < n; ++i)
        if ((p[i] < 0x20 && p[i] != '\t' && p[i] != '\n' && p[i] != '\r') || (utf8 && isUtf8NonChar(p, i, n)))
            return true;
    return false;
}

void dropForbidden(pugi::xml_node top)
{
    std::vector<pugi::xml_node> emptied;
    const auto set = [](auto& target, const std::string& v) { target.set_value(v.c_str(), v.size()); };
    forEachInSubtree(top, [&](pugi::xml_node n) {
        switch (n.type()) {
        case pugi::node_pcdata:
            // As written: the CR of a line break as a reference, read back as CR LF.
            if (const std::optional<std::string> clean = withoutForbidden(n.value(), "\r\n")) {
                if (clean->empty())
                    emptied.push_back(n);
                else
                    set(n, *clean);
            }
            break;
        case pugi::node_element:
            for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
                if (const std::optional<std::string> clean = withoutForbidden(a.value(), "\r\n"))
                    set(a, *clean);
            break;
        case pugi::node_cdata:
            if (const std::optional<std::string> clean = withoutForbidden(n.value(), "\n"))
                set(n, *clean);
            break;
        case pugi::node_comment:
            if (const std::optional<std::string> clean = withoutForbidden(n.value(), "\n"))
                set(n, writtenComment(*clean));
            break;
        case pugi::node_pi:
            if (std::optional<std::string> clean = withoutForbidden(n.value(), "\n")) {
                partInstructionEnds(*clean);
                // The parser skips the blanks between the target and the data.
                const size_t start = std::min(clean->size(), clean->find_first_not_of(" \t\n\r"));
                set(n, clean->substr(start));
            }
            break;
        default:
            break;
        }
        return true;
    });
    for (pugi::xml_node n : emptied)
        n.parent().remove_child(n);
}

bool documentHasDoctype(pugi::xml_node anyNode)
{
    for (pugi::xml_node c = anyNode.root().first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_doctype)
            return true;
    return false;
}

} // namespace XmlDetail
