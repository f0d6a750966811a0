/*
 * Finds the encoding of XML bytes and turns UTF-16 or single code points into UTF-8. For
 * detection, a byte-order mark or zero-byte pattern decides first; otherwise the declaration is
 * picked apart as raw bytes and its encoding name looked up, and the result can then be mapped to
 * the parser's own constant. Converting UTF-16 takes two calls in a fixed order: the first
 * measures and rejects surrogates, the second fills a buffer of that size. The functions share no
 * state, and the vector paths give the same results as the plain loops that finish the tail.
 */
#include "XmlEncoding.h"

#include "base/Utf8.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace XmlDetail {

// Independent of the locale; bytes outside a to z, those of multi-byte UTF-8 among them, come back
// unchanged.
char upperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upperAscii(a[i]) != upperAscii(b[i]))
            return false;
    return true;
}

// A name without a byte order, such as "utf-16", counts as little-endian. An empty or unknown name
// falls through to UTF-8, so the caller cannot tell it from a declared UTF-8.
Encoding encodingForName(std::string_view name)
{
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

// Each round reads a name, "=" and a quoted value. The result is a view into data and lives no
// longer than it. Empty can mean absent, malformed or an empty value, and a malformed part hides
// everything after it. Names are compared with regard to case.
std::string_view pseudoAttribute(std::string_view data, std::string_view wanted)
{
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
        if (name.empty() || i >= n || data[i] != '=')
            return {};
        ++i;
        while (i < n && isSpace(data[i]))
            ++i;
        if (i >= n || (data[i] != '"' && data[i] != '\''))
            return {};
        // Only the same quote character closes the value, so the other kind may stand inside it.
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
    // A position past the end reads as 0x100, which equals no byte, so the mark tests need no
    // length check.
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
    // A "<" is 3C 00 in little-endian and 00 3C in big-endian. The length check matters because a
    // missing byte also counts as non-zero here: a lone 00 would otherwise pass for big-endian.
    if (n >= 2 && b(0) != 0 && b(1) == 0)
        return Encoding::Utf16Le;
    if (n >= 2 && b(0) == 0 && b(1) != 0)
        return Encoding::Utf16Be;
    std::string_view text(p, n);
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    // The blank after the target keeps out instructions whose name merely begins with xml, such as
    // xml-stylesheet.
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

// ASCII has no case of its own because its bytes mean the same in UTF-8.
pugi::xml_encoding toPugi(Encoding e)
{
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

namespace {

// Copied rather than dereferenced, since p may be unaligned.
std::uint16_t unitAt(const char* p, size_t i)
{
    std::uint16_t u;
    std::memcpy(&u, p + 2 * i, 2);
    return u;
}

} // namespace

// Starts from one byte per unit and adds the rest: U+00E9 adds one, U+20AC adds two. Surrogates
// end the count, so no unit needs more than three bytes.
std::optional<size_t> utf8SizeOfUtf16(const char* p, size_t units)
{
    size_t size = units;
    size_t i = 0;
#if defined(__SSE2__)
    // A unit masked with 0xFF80 is zero just below U+0080, and with 0xF800 just below U+0800; the
    // second mask also turns the whole range D800 to DFFF into D800.
    const __m128i notAscii = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i notTwoBytes = _mm_set1_epi16(static_cast<short>(0xF800));
    const __m128i surrogate = _mm_set1_epi16(static_cast<short>(0xD800));
    const __m128i zero = _mm_setzero_si128();
    const auto load = [p](size_t at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2 * at));
    };
    for (; i + 32 <= units; i += 32) {
        const __m128i v[4] = {load(i), load(i + 8), load(i + 16), load(i + 24)};
        const __m128i any = _mm_or_si128(_mm_or_si128(v[0], v[1]), _mm_or_si128(v[2], v[3]));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(any, notAscii), zero)) == 0xFFFF)
            continue; // ASCII only: a byte each
        for (const __m128i& x : v) {
            const __m128i high = _mm_and_si128(x, notTwoBytes);
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, surrogate)))
                return std::nullopt;
            // Each lane sets two mask bits: one more byte from U+0080, another from U+0800.
            const int ascii = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(x, notAscii), zero));
            // Counts ASCII lanes too, as they are also below U+0800.
            const int twoBytes = _mm_movemask_epi8(_mm_cmpeq_epi16(high, zero));
            // With five ASCII units, one of two bytes and two of three, the masks have 10 and 12
            // bits: (32 - 10 - 12) / 2 = 5 extra bytes, which is 1 + 2 * 2.
            size += (32 - std::popcount(static_cast<unsigned>(ascii)) -
                     std::popcount(static_cast<unsigned>(twoBytes))) /
                    2;
        }
    }
#endif
    for (; i < units; ++i) {
        const std::uint16_t u = unitAt(p, i);
        if ((u & 0xF800) == 0xD800)
            return std::nullopt;
        size += (u >= 0x80) + (u >= 0x800);
    }
    return size;
}

// Needs room for the size utf8SizeOfUtf16 gave for the same units, and must not run when that gave
// nothing: a surrogate would be written as three bytes of its own. No NUL is added at the end.
void writeUtf8OfUtf16(const char* p, size_t units, char* out)
{
    size_t i = 0;
    while (i < units) {
#if defined(__SSE2__)
        // Sixteen ASCII units are sixteen bytes: the store never reaches past the exact size.
        if (i + 16 <= units) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2 * i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2 * i + 16));
            const __m128i high =
                _mm_and_si128(_mm_or_si128(a, b), _mm_set1_epi16(static_cast<short>(0xFF80)));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) == 0xFFFF) {
                // The pack saturates, which leaves values up to 0x7F as they are.
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(a, b));
                out += 16;
                i += 16;
                continue;
            }
        }
#endif
        // At most sixteen units go one by one before the fast path is tried again, so a single
        // accented letter does not slow down the rest of the text.
        for (const size_t end = std::min(units, i + 16); i < end; ++i) {
            const std::uint16_t u = unitAt(p, i);
            if (u < 0x80) {
                *out++ = static_cast<char>(u);
            } else if (u < 0x800) {
                *out++ = static_cast<char>(0xC0 | (u >> 6));
                *out++ = static_cast<char>(0x80 | (u & 0x3F));
            } else {
                *out++ = static_cast<char>(0xE0 | (u >> 12));
                *out++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
                *out++ = static_cast<char>(0x80 | (u & 0x3F));
            }
        }
    }
}

bool hasNul(const char* p, size_t n, Encoding e)
{
    // Zero bytes are ordinary halves of UTF-16 units, so a plain byte search only suits the other
    // encodings.
    if (e != Encoding::Utf16Le && e != Encoding::Utf16Be)
        return std::memchr(p, 0, n) != nullptr;
    // A UTF-16 file is whole code units; a cut one is as broken as a NUL.
    if (n % 2)
        return true;
    // Eight bytes at a time: a 16-bit lane that is zero sets its top bit in the test below.
    constexpr std::uint64_t ones = 0x0001000100010001ull;
    constexpr std::uint64_t highs = 0x8000800080008000ull;
    // A block of words is tested without a branch, which the compiler can vectorise; a borrow
    // only ever starts in a zero lane, so the tests of several words can be or-ed.
    size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        std::uint64_t hit = 0;
        for (size_t k = 0; k < 64; k += 8) {
            std::uint64_t w;
            std::memcpy(&w, p + i + k, 8);
            // A lane of 0x0000 becomes 0xFFFF and keeps its top bit; 0x0041 becomes 0x0040 and has
            // none; 0x8001 becomes 0x8000, but ~w clears that.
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
    // n is even here, so p[i + 1] stays in range.
    for (; i < n; i += 2)
        if (p[i] == 0 && p[i + 1] == 0)
            return true;
    return false;
}

// Does not check c: decodeReferences, for one, refuses surrogates and values above 0x10FFFF before
// it calls this. U+20AC gives E2 82 AC.
void appendUtf8(std::string& out, char32_t c)
{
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

// Moves at least one byte even on a broken sequence, so a loop over it ends, but the caller must
// stop at the NUL itself or s runs past the text.
char32_t decodeUtf8(const char*& s)
{
    // The texts end in a NUL, which breaks any sequence: no size is needed.
    char32_t cp = 0;
    const int len = utf8Sequence(s, std::numeric_limits<std::size_t>::max(), cp);
    s += len > 0 ? len : 1;
    return len > 0 ? cp : 0xFFFD;
}

} // namespace XmlDetail
