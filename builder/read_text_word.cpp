#include "builder/word_input.h"

namespace kel {

namespace {

// Word characters among the bytes after their top bit is taken off, one load each.
struct word_char_table {
    bool is[128];
};

constexpr word_char_table make_word_chars() {
    word_char_table t{};
    for (int c = 0; c < 128; ++c)
        t.is[c] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '\'';
    return t;
}

constexpr word_char_table WORD_CHARS = make_word_chars();

bool is_word_char(int c) { return WORD_CHARS.is[c]; }

int next_byte(dos_stream* stream) {
    int c = stream_getc(stream);
    return c < 0 ? c : (c & 127);
}

}  // namespace

int16_t read_text_word(dos_stream* stream, char* word) {
    uint32_t kept = 0;
    int c = next_byte(stream);
    while (c >= 0 && !is_word_char(c)) c = next_byte(stream);
    // A longer run is read to its end; only its first characters are kept.  The byte
    // that ends the run is consumed with it.
    while (c >= 0 && is_word_char(c)) {
        if (kept < WORD_MAX_CHARS) word[kept++] = char(c);
        c = next_byte(stream);
    }
    word[kept] = '\0';
    return kept > 0 ? 1 : -1;
}

}  // namespace kel
