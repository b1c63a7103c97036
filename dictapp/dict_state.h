// The dictionary application's state: the loaded dictionary, the word list on show
// and the typed-input line.  One instance lives for the resident life; it keeps its
// values between activations, so the window reopens where it was left.
#pragma once

#include <stdint.h>

#include "common/dictionary_limits.h"
#include "common/word_stepping.h"
#include "dictapp/record_index.h"
#include "dictapp/word_runs.h"

namespace kel {

// The dictionary as loaded: the word area (two NULs, the stored words each with its
// NUL, upper-cased, one closing NUL) in one huge block of byte_size + 3 bytes.
struct dictionary {
    int32_t word_count = 0;
    int32_t byte_size = 0;
    word_stepping steps;  // the word area and the expansion buffers over it
    uint32_t first_word = 2;
    uint32_t last_word = 2;
    uint32_t end_limit = 2;
    word_runs runs;  // where each two-letter run starts, for the nearest-word search
    record_index index;  // whole records some bytes apart, for the closest-match lookup
};

const int16_t LIST_ROWS = 11;
const int16_t CURRENT_ROW = 5;
const int16_t INPUT_MAX = 19;  // typed characters kept

struct word_list {
    uint32_t list_word[LIST_ROWS] = {NO_WORD, NO_WORD, NO_WORD, NO_WORD, NO_WORD, NO_WORD,
                                     NO_WORD, NO_WORD, NO_WORD, NO_WORD, NO_WORD};
    char list_text[LIST_ROWS][WORD_MAX + 1] = {};
    uint16_t display_upper = 0;
    char input_text[WORD_MAX + 1] = {};
    int16_t input_len = 0;
    uint16_t input_fresh = 0;
};

// The working rows of one nearest-word search (F2).  They live here rather than on
// the stack, which inside the keyboard service is the program's small own one.
struct nearest_search {
    uint8_t typed[WORD_MAX + 1] = {};        // the typed text's significant characters
    int16_t typed_len = 0;
    uint8_t insert_cost[WORD_MAX + 1] = {};  // [j]: typed character j - 1 as one too many
    // rows[r][j]: the distance between the word's first r significant characters
    // and the typed text's first j; row_min[r] the least of row r.
    uint8_t rows[WORD_MAX + 1][WORD_MAX + 1] = {};
    uint8_t row_min[WORD_MAX + 1] = {};
    // The word in hand: its text, its significant characters and, for each place in
    // the text, how many of them lie before it.
    uint8_t text[WORD_MAX + 1] = {};
    uint8_t sig[WORD_MAX + 1] = {};
    uint8_t sig_before[WORD_MAX + 1] = {};
    uint8_t fine_rows[3][WORD_MAX + 1] = {};  // the tie-break's distance, three rows at a time
};

// Where F3 took the typed text from, for Alt-R: how many characters before the
// program's cursor it erases to type the chosen word in their place (0: the text was
// typed, and Alt-R is Alt-E), and how many of them came after the word (a space,
// typed again after the new one).  It holds for one activation, while the program's
// screen stays as it was read.
struct taken_text {
    int16_t erase = 0;
    int16_t after = 0;
};

struct dict_state {
    dictionary dict;
    word_list list;
    nearest_search nearest;
    taken_text taken;
};

}  // namespace kel
