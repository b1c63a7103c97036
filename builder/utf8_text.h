// Text files in UTF-8 (the reader itself is in word_input.h).  A text file that is valid UTF-8 throughout is read by its
// characters: Latin letters with diacritics stand for their base letters (é for E,
// æ, œ and ß for AE, OE and SS), the typographic apostrophes (U+2018, U+2019, U+02BC)
// for the apostrophe and the typographic hyphens (U+2010, U+2011) for the hyphen;
// every other character outside ASCII separates words.  Any other file keeps the
// 8-bit rule: each byte read as its low 7 bits.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace kel {

// Checks bytes for UTF-8 as they come: well-formed sequences only (platform/utf8.h).
class utf8_check {
public:
    void feed(uint8_t byte);
    // True when every byte fed formed whole characters, and at least one was not ASCII
    // (an ASCII file reads the same either way).
    bool is_utf8() const { return valid_ && needed_ == 0 && beyond_ascii_; }

private:
    bool valid_ = true;
    bool beyond_ascii_ = false;
    uint8_t lead_ = 0;
    uint8_t seen_ = 0;    // bytes of the current sequence so far
    uint8_t needed_ = 0;  // bytes still to come
};

// Decodes well-formed UTF-8 a byte at a time.
class utf8_decoder {
public:
    // True when `byte` completes a character, then in `code_point`.
    bool feed(uint8_t byte, uint32_t& code_point);

private:
    uint32_t partial_ = 0;
    uint8_t needed_ = 0;
};

// The word characters a character stands for, upper case, in `out` (at most 2);
// 0 when it separates words.
size_t word_chars_of(uint32_t code_point, char out[2]);

}  // namespace kel
