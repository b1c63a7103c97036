// The dictionary's character classes and case rule.
//
// Bytes 128 and above belong to the class of the byte 128 lower for letters and
// digits (so 193-218 are upper-case letters); the space class is byte 32 alone.
// Changing case subtracts or adds 32 within those classes.
#pragma once

#include <stdint.h>

namespace kel {

enum char_class_bits : uint8_t {
    CLASS_UPPER = 1,
    CLASS_LOWER = 2,
    CLASS_DIGIT = 4,
    CLASS_SPACE = 8,
};

constexpr uint8_t class_of_byte(int byte) {
    if (byte == 32) return CLASS_SPACE;
    const int c = byte & 0x7F;
    if (c >= 'A' && c <= 'Z') return CLASS_UPPER;
    if (c >= 'a' && c <= 'z') return CLASS_LOWER;
    if (c >= '0' && c <= '9') return CLASS_DIGIT;
    return 0;
}

// Class bits of every byte value, fixed at compile time so a class test is one load.
struct char_class_table {
    uint8_t bits[256];
};

constexpr char_class_table make_char_class_table() {
    char_class_table t{};
    for (int i = 0; i < 256; ++i) t.bits[i] = class_of_byte(i);
    return t;
}

inline constexpr char_class_table CHAR_CLASS = make_char_class_table();

inline bool is_upper_class(uint8_t c) { return (CHAR_CLASS.bits[c] & CLASS_UPPER) != 0; }
inline bool is_lower_class(uint8_t c) { return (CHAR_CLASS.bits[c] & CLASS_LOWER) != 0; }
inline bool is_digit_class(uint8_t c) { return (CHAR_CLASS.bits[c] & CLASS_DIGIT) != 0; }
inline bool is_space_class(uint8_t c) { return c == 32; }

// A lower-case-class byte loses 32, an upper-case-class byte gains 32; others stay.
inline uint8_t upper_case(uint8_t c) { return is_lower_class(c) ? uint8_t(c - 32) : c; }
inline uint8_t lower_case(uint8_t c) { return is_upper_class(c) ? uint8_t(c + 32) : c; }

// The same, in place over a NUL-terminated word.
inline void upper_case_word(char* word) {
    for (; *word != 0; ++word) *word = char(upper_case(uint8_t(*word)));
}
inline void lower_case_word(char* word) {
    for (; *word != 0; ++word) *word = char(lower_case(uint8_t(*word)));
}

}  // namespace kel
