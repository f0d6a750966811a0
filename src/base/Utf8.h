#pragma once

#include <cstddef>

// The character of a well-formed UTF-8 sequence at p, with size bytes readable there, and the
// sequence's length; 0 when there is none (a stray or missing byte, an overlong form, a surrogate,
// a value past U+10FFFF), out then untouched. The bytes are read in order and no further than the
// first one that breaks the sequence, so a text ending in a NUL may pass any size.
inline int utf8Sequence(const char* p, std::size_t size, char32_t& out)
{
    if (size == 0)
        return 0;
    const auto u = [&](std::size_t k) { return static_cast<unsigned char>(p[k]); };
    const unsigned char c = u(0);
    int len = 0;
    char32_t cp = 0;
    if (c < 0x80) {
        out = c;
        return 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (static_cast<std::size_t>(len) > size)
        return 0;
    for (int k = 1; k < len; ++k) {
        const unsigned char t = u(static_cast<std::size_t>(k));
        if ((t & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (t & 0x3F);
    }
    const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    out = cp;
    return len;
}
