// Where each two-letter run of the word area starts: the jumps of the nearest-word
// search, built once when the dictionary is loaded.
//
// A run is the words whose first two significant characters (letters, digits, the
// space) are the same two letters.  Dictionary order compares significant characters
// first, so a run is one stretch of the area.  The table holds, for a key text, the
// first word that sorts at or after it; the keys are, for each letter L in order, L
// alone, L followed by each letter A to Z, and L followed by '[' (just after Z), and
// last '[' alone.  The words starting LA are then those from the key LA up to the key
// LB, and a search that has given up on the prefix LA goes on at the key LB.
#pragma once

#include <stdint.h>

#include "common/dictionary_limits.h"
#include "common/word_area.h"

namespace kel {

const int16_t RUN_KEYS_PER_LETTER = 28;
const int16_t RUN_KEYS = 26 * RUN_KEYS_PER_LETTER + 1;

struct word_runs {
    uint16_t built = 0;           // 0 until build_word_runs has filled `start`
    uint32_t start[RUN_KEYS] = {};  // a word start, or NO_WORD when no word sorts so late
};

// The key of a letter alone (`letter` 'A' to 'Z'), and of two letters.
inline int16_t letter_key(uint8_t letter) { return int16_t((letter - 'A') * RUN_KEYS_PER_LETTER); }
inline int16_t pair_key(uint8_t first, uint8_t second) { return int16_t(letter_key(first) + 1 + (second - 'A')); }

// The key just after every word whose significant text starts with `letter`, and with
// `first` then `second` (both 'A' to 'Z').
inline int16_t key_after_letter(uint8_t letter) { return int16_t(letter_key(letter) + RUN_KEYS_PER_LETTER); }
inline int16_t key_after_pair(uint8_t first, uint8_t second) { return int16_t(pair_key(first, second) + 1); }

// The last key at or before a word whose first two significant characters are c1 and
// c2 (0 where the word has fewer), upper case: -1 when it sorts before every key.
int16_t run_key_of(uint8_t c1, uint8_t c2);

// One pass over the words from first_word on.  In an area out of order the entries
// still name words of the area (each the first word met at or after its key), only
// not the runs' true starts.
void build_word_runs(word_runs& runs, const word_area& area, uint32_t first_word);

// The same table filled as the words are read, word by word in their order, without
// reading the area again: the loader's way.  Each word's text is built as
// expand_next builds it, on the text of the word before; a word that keeps the
// characters its run's key was taken from is in that run, and need not be handed
// over at all (same_run_as_before).
struct run_building {
    int16_t next_unset = 0;
    uint16_t any = 0;  // 1 once a word was handed over
    // The first bytes of the stored words that need no handing over: from skip_from
    // on, `span` more.  None at first; the prefix digits that keep the characters the
    // last key was taken from; every prefix digit once the table is complete, so
    // that whole words (and an empty one) are still handed over; every byte once the
    // walk of build_word_runs would have ended.
    uint16_t skip_from = 0x100;
    uint16_t span = 0;
    char text[WORD_MAX + 2] = {};
};

// Whether the stored word whose first byte this is lies in the run of the last one
// handed over, or beyond the walk: then it needs no handing over.  A whole word is
// always handed over until the walk ends.
inline bool same_run_as_before(const run_building& b, uint8_t first) {
    return uint16_t(first - b.skip_from) <= b.span;
}

// The stored word at `pos`, its `length` bytes (its NUL not counted) at `stored`.
void add_word_run(word_runs& runs, run_building& b, uint32_t pos, const uint8_t* stored, uint16_t length);
// After the last word: the keys no word reached.
void finish_word_runs(word_runs& runs, run_building& b);

}  // namespace kel
