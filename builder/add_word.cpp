/*
 * Cleans one raw word inside the caller's buffer and hands what is left to append_word, adding its
 * length to the running byte count.
 */
#include <string.h>

#include "builder/builder_state.h"
#include "builder/word_input.h"
#include "platform/ascii.h"

namespace kel {

namespace {

// Whitespace is 9-13 and 32; a byte of 128 or more is classed as the byte 128 lower.
bool is_white(unsigned char c) {
    c &= 127;
    return c == ' ' || (c >= 9 && c <= 13);
}

void trim_trailing(char* word, uint32_t& length, char c) {
    while (length > 0 && word[length - 1] == c) word[--length] = '\0';
}

}  // namespace

int16_t add_word(builder_state& state, char* word) {
    uint32_t length = uint32_t(strlen(word));
    // The order of the three passes matters: "well- \n" loses the newline, then the blank, then
    // the hyphen, leaving "well".
    trim_trailing(word, length, '\n');
    trim_trailing(word, length, ' ');
    trim_trailing(word, length, '-');
    for (uint32_t i = 0; i < length; ++i) word[i] = ascii_upper(word[i]);
    uint32_t start = 0;
    while (start < length && (is_white((unsigned char)word[start]) || word[start] == '-' || word[start] == '\''))
        ++start;
    // A word of nothing but blanks, hyphens or apostrophes returns 0 with the count and the table
    // untouched.
    if (start == length) return 0;
    state.bytes_read = int32_t(uint32_t(state.bytes_read) + (length - start));
    append_word(state, word + start, length - start);
    return 1;
}

}  // namespace kel
