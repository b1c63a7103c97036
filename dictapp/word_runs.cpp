// The run table is filled in one pass: each word raises the last key it reaches, and
// every key passed on the way gets that word as its start.
#include "dictapp/word_runs.h"

#include "common/char_class.h"
#include "common/word_stepping.h"

namespace kel {

namespace {

bool is_significant(uint8_t c) { return CHAR_CLASS.bits[c] != 0; }

bool is_key_letter(uint8_t c) { return c >= 'A' && c <= 'Z'; }

// The first two significant characters of an expanded word (0 for each it lacks).
void first_two_significant(const char* text, uint8_t& c1, uint8_t& c2) {
    c1 = 0;
    c2 = 0;
    for (int16_t i = 0; text[i] != 0; ++i) {
        const uint8_t c = uint8_t(text[i]);
        if (!is_significant(c)) continue;
        if (c1 == 0) {
            c1 = c;
        } else {
            c2 = c;
            return;
        }
    }
}

}  // namespace

// Digits and the space sort before the letters, and every other significant byte
// after them (upper-cased, they all lie above '[').
int16_t run_key_of(uint8_t c1, uint8_t c2) {
    if (c1 == 0 || c1 < 'A') return -1;
    if (!is_key_letter(c1)) return int16_t(RUN_KEYS - 1);
    if (c2 == 0 || c2 < 'A') return letter_key(c1);
    if (!is_key_letter(c2)) return int16_t(letter_key(c1) + RUN_KEYS_PER_LETTER - 1);
    return pair_key(c1, c2);
}

void build_word_runs(word_runs& runs, const word_area& area, uint32_t first_word) {
    // A stepping state of its own, so the list's expansion buffers stay as they are.
    word_stepping steps;
    steps.area = area;
    int16_t next_unset = 0;
    for (const char* text = expand_first(steps, first_word); text != nullptr; text = expand_next(steps)) {
        uint8_t c1;
        uint8_t c2;
        first_two_significant(text, c1, c2);
        const int16_t key = run_key_of(c1, c2);
        while (next_unset <= key) runs.start[next_unset++] = steps.step_cursor;
        if (next_unset == RUN_KEYS) break;
    }
    while (next_unset < RUN_KEYS) runs.start[next_unset++] = NO_WORD;
    runs.built = 1;
}

}  // namespace kel
