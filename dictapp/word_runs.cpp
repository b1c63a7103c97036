// The run table is filled in one pass: each word raises the last key it reaches, and
// every key passed on the way gets that word as its start.
#include "dictapp/word_runs.h"

#include "common/char_class.h"
#include "common/word_stepping.h"

namespace kel {

namespace {

bool is_significant(uint8_t c) { return CHAR_CLASS.bits[c] != 0; }

bool is_key_letter(uint8_t c) { return c >= 'A' && c <= 'Z'; }

const int16_t NEVER_KEPT = MAX_SHARED_PREFIX + 1;  // no prefix digit keeps so many

void skip_every_word(run_building& b) {
    b.skip_from = 0;
    b.span = 0xFFFF;
}

// Once the table is complete the coded words need nothing, but the whole ones still
// come by: the loader hands them to the lookup's index there.
void skip_coded_words(run_building& b) {
    b.skip_from = '1';
    b.span = '9' - '1';
}

// The first two significant characters of an expanded word (0 for each it lacks);
// the result is how many leading characters hold both, NEVER_KEPT when it lacks one.
int16_t first_two_significant(const char* text, uint8_t& c1, uint8_t& c2) {
    c1 = 0;
    c2 = 0;
    for (int16_t i = 0; text[i] != 0; ++i) {
        const uint8_t c = uint8_t(text[i]);
        if (!is_significant(c)) continue;
        if (c1 == 0) {
            c1 = c;
        } else {
            c2 = c;
            return int16_t(i + 1);
        }
    }
    return NEVER_KEPT;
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
        (void)first_two_significant(text, c1, c2);
        const int16_t key = run_key_of(c1, c2);
        while (next_unset <= key) runs.start[next_unset++] = steps.step_cursor;
        if (next_unset == RUN_KEYS) break;
    }
    while (next_unset < RUN_KEYS) runs.start[next_unset++] = NO_WORD;
    runs.built = 1;
}

// The text as expand_first and expand_next give it: a first word's own (nothing when
// it is coded, with no word before to share with), a later one's shared characters
// from the text before.  An empty word after the first ends the walk of the stepping.
void add_word_run(word_runs& runs, run_building& b, uint32_t pos, const uint8_t* stored, uint16_t length) {
    const bool first = b.any == 0;
    b.any = 1;
    if (!first && length == 0) {
        skip_every_word(b);  // every later word is beyond the walk
        return;
    }
    if (b.next_unset == RUN_KEYS) return;  // complete
    const int16_t shared = (length > 0 && stored[0] >= '1' && stored[0] <= '9') ? int16_t(stored[0] - '0') : int16_t(0);
    int16_t at = first ? 0 : shared;
    if (!first || shared == 0) {
        for (uint16_t i = shared > 0 ? 1 : 0; i < length && at < WORD_MAX; ++i) b.text[at++] = char(stored[i]);
    }
    b.text[at] = '\0';
    uint8_t c1;
    uint8_t c2;
    const int16_t kept = first_two_significant(b.text, c1, c2);
    // A digit of `kept` or more keeps both characters, so the key.
    b.skip_from = kept <= MAX_SHARED_PREFIX ? uint16_t('0' + kept) : uint16_t(0x100);
    b.span = kept <= MAX_SHARED_PREFIX ? uint16_t(MAX_SHARED_PREFIX - kept) : uint16_t(0);
    const int16_t key = run_key_of(c1, c2);
    while (b.next_unset <= key) runs.start[b.next_unset++] = pos;
    if (b.next_unset == RUN_KEYS) skip_coded_words(b);
}

void finish_word_runs(word_runs& runs, run_building& b) {
    while (b.next_unset < RUN_KEYS) runs.start[b.next_unset++] = NO_WORD;
    runs.built = 1;
}

}  // namespace kel
