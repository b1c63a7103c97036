// Text files in UTF-8: the check, the decoder and the letters a character stands for.
#include "builder/utf8_text.h"

#include "builder/word_input.h"
#include "platform/utf8.h"

namespace kel {

namespace {

// U+00C0 to U+017F (Latin-1 and Latin Extended-A): the base letters, upper case; ""
// for the two signs among them (multiplication and division).
const uint32_t LATIN_FIRST = 0xC0;
// Indexed by code point minus LATIN_FIRST, so order and count matter: U+00C9 takes entry 9, "E".
// Twelve rows of 16 put LATIN_END at 0x180, and a dropped entry would shift every letter after it.
const char* const LATIN_LETTERS[] = {
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",  // U+00C0
    "D", "N", "O", "O", "O", "O", "O", "", "O", "U", "U", "U", "U", "Y", "TH", "SS",  // U+00D0
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",  // U+00E0
    "D", "N", "O", "O", "O", "O", "O", "", "O", "U", "U", "U", "U", "Y", "TH", "Y",  // U+00F0
    "A", "A", "A", "A", "A", "A", "C", "C", "C", "C", "C", "C", "C", "C", "D", "D",  // U+0100
    "D", "D", "E", "E", "E", "E", "E", "E", "E", "E", "E", "E", "G", "G", "G", "G",  // U+0110
    "G", "G", "G", "G", "H", "H", "H", "H", "I", "I", "I", "I", "I", "I", "I", "I",  // U+0120
    "I", "I", "IJ", "IJ", "J", "J", "K", "K", "K", "L", "L", "L", "L", "L", "L", "L",  // U+0130
    "L", "L", "L", "N", "N", "N", "N", "N", "N", "N", "N", "N", "O", "O", "O", "O",  // U+0140
    "O", "O", "OE", "OE", "R", "R", "R", "R", "R", "R", "S", "S", "S", "S", "S", "S",  // U+0150
    "S", "S", "T", "T", "T", "T", "T", "T", "U", "U", "U", "U", "U", "U", "U", "U",  // U+0160
    "U", "U", "U", "U", "W", "W", "Y", "Y", "Y", "Z", "Z", "Z", "Z", "Z", "Z", "S",  // U+0170
};
const uint32_t LATIN_END = LATIN_FIRST + sizeof LATIN_LETTERS / sizeof LATIN_LETTERS[0];

}  // namespace

// needed_ is 0 between characters. The first bad byte clears valid_ for good, and later bytes are
// then ignored.
void utf8_check::feed(uint8_t byte) {
    if (!valid_) return;
    if (needed_ == 0) {
        if (byte < 0x80) return;
        beyond_ascii_ = true;
        lead_ = byte;
        seen_ = 1;
        const uint8_t length = utf8_length(byte);
        // No sequence starts with this byte, for instance a stray continuation byte.
        if (length == 0) valid_ = false;
        needed_ = length > 0 ? uint8_t(length - 1) : 0;
        return;
    }
    // The lead and the position are both passed because UTF-8 narrows the second byte after some
    // leads, such as 0xE0.
    if (!utf8_follows(lead_, seen_, byte)) {
        valid_ = false;
        return;
    }
    ++seen_;
    --needed_;
}

// code_point is set only when the result is true. For é, 0xC3 leaves 3 in partial_ with one byte
// needed, then 0xA9 completes 3 * 64 + 0x29 = 0xE9.
bool utf8_decoder::feed(uint8_t byte, uint32_t& code_point) {
    if (needed_ == 0) {
        if (byte < 0x80) {
            code_point = byte;
            return true;
        }
        // Only well-formed text comes here, so the lead starts a sequence.
        const uint8_t length = utf8_length(byte);
        // A length of 0 would wrap to 255 in the subtraction, so at least one more byte is
        // expected.
        needed_ = length > 1 ? uint8_t(length - 1) : 1;
        partial_ = utf8_lead_bits(byte, uint8_t(needed_ + 1));
        return false;
    }
    partial_ = utf8_add_byte(partial_, byte);
    if (--needed_ > 0) return false;
    code_point = partial_;
    return true;
}

// `out` gets no terminator; the caller uses the returned count. U+00DF is entry 31, "SS", and
// returns 2.
size_t word_chars_of(uint32_t cp, char out[2]) {
    if (cp < 0x80) {
        char c = char(cp);
        if (c >= 'a' && c <= 'z') c = char(c - 32);
        bool word = (c >= 'A' && c <= 'Z') || c == '-' || c == '\'';
        if (word) out[0] = c;
        return word ? 1 : 0;
    }
    if (cp == 0x2018 || cp == 0x2019 || cp == 0x02BC) {
        out[0] = '\'';
        return 1;
    }
    if (cp == 0x2010 || cp == 0x2011) {
        out[0] = '-';
        return 1;
    }
    // Tested before the unsigned subtraction below, which would wrap for a smaller code point.
    if (cp < LATIN_FIRST || cp >= LATIN_END) return 0;
    const char* letters = LATIN_LETTERS[cp - LATIN_FIRST];
    size_t n = 0;
    for (; n < 2 && letters[n] != 0; ++n) out[n] = letters[n];
    return n;
}

int16_t read_utf8_text_word(dos_stream* stream, char* word) {
    // A word ends only after a whole character, so no sequence is left half read.
    utf8_decoder decoder;
    // in_word is set by the first letter, so leading separators are skipped and the next one ends
    // the word.
    uint32_t kept = 0;
    bool in_word = false;
    for (int c; (c = stream_getc(stream)) >= 0;) {
        uint32_t cp = 0;
        if (!decoder.feed(uint8_t(c), cp)) continue;
        char chars[2];
        size_t n = word_chars_of(cp, chars);
        if (n == 0) {
            if (in_word) break;
            continue;
        }
        in_word = true;
        // Past the limit, letters are still consumed but dropped; with 19 kept, Æ adds only its A.
        for (size_t i = 0; i < n && kept < WORD_MAX_CHARS; ++i) word[kept++] = chars[i];
    }
    word[kept] = '\0';
    return kept > 0 ? 1 : -1;
}

// Uses a stream of its own, so read_file opens the file afresh afterwards. A file that cannot be
// opened gives false, and read_file's own open then reports it.
bool is_utf8_text_file(const char* name) {
    dos_stream* stream = stream_open(name, read_binary);
    if (!stream) return false;
    utf8_check check;
    for (int c; (c = stream_getc(stream)) >= 0;) check.feed(uint8_t(c));
    stream_close(stream);
    return check.is_utf8();
}

}  // namespace kel
