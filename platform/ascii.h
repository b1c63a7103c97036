// Plain ASCII character rules: white space as the command line and the C library
// know it, decimal and hexadecimal digits, case changes of a to z only, and the
// length of a text.  Bytes
// of 128 and above are never letters, digits or white space here (the dictionary's
// own letter classes are in common/char_class.h).
#pragma once

#include <stdint.h>

namespace kel {

// Tab, line feed, vertical tab, form feed, carriage return and the space.
inline bool is_ascii_space(char c) { return c == ' ' || (c >= 9 && c <= 13); }

inline bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// 0-15 for a hexadecimal digit (either case), -1 for any other character.
inline int16_t hex_digit_value(char c) {
    if (c >= '0' && c <= '9') return int16_t(c - '0');
    if (c >= 'A' && c <= 'F') return int16_t(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return int16_t(c - 'a' + 10);
    return -1;
}

inline char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

// The length of a NUL-terminated text, counting no more than `limit` bytes.
inline uint32_t text_length(const char* text, uint32_t limit = UINT32_MAX) {
    uint32_t n = 0;
    while (n < limit && text[n] != 0) ++n;
    return n;
}

// Upper-cases a NUL-terminated text in place; only a to z change.
inline void ascii_upper_text(char* text) {
    for (; *text != 0; ++text) *text = ascii_upper(*text);
}

}  // namespace kel
