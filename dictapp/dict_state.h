// The dictionary application's state: the loaded dictionary, the word list on show
// and the typed-input line.  One instance lives for the resident life; it keeps its
// values between activations, so the window reopens where it was left.
#pragma once

#include <stdint.h>

#include "common/dictionary_limits.h"
#include "common/word_stepping.h"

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

struct dict_state {
    dictionary dict;
    word_list list;
};

}  // namespace kel
