// Stepping over the stored words of a word area and expanding front-coded ones.
//
// A stored word whose first byte is a digit 1 to 9 shares that many leading
// characters with the expanded word before it; any other stored word is its own text.
#pragma once

#include <stdint.h>

#include "common/dictionary_limits.h"
#include "common/word_area.h"

namespace kel {

// The module state: one instance in the resident program.  Both buffers are
// overwritten by the next call that fills them; callers copy what they keep.
struct word_stepping {
    word_area area;
    char expand_buffer[WORD_MAX + 2] = {};  // result of expand_word
    char step_buffer[WORD_MAX + 2] = {};    // expanded text of the word at step_cursor
    uint32_t step_cursor = NO_WORD;
};

// The start of the stored word that contains `pos` or ends at it (pos on its NUL).
uint32_t word_start(const word_area& area, uint32_t pos);
// The stored word after / before the one at `pos`; NO_WORD past either end.
uint32_t next_word(const word_area& area, uint32_t pos);
uint32_t prev_word(const word_area& area, uint32_t pos);
// Each of the three gives NO_WORD for NO_WORD.

// The full text of the stored word containing `pos`, in expand_buffer (null for
// NO_WORD).  Leaves step_cursor and step_buffer alone.
const char* expand_word(word_stepping& state, uint32_t pos);

// The full text of the word containing `pos`, in step_buffer; step_cursor becomes
// its start.  Null (and step_cursor NO_WORD) for NO_WORD.
const char* expand_first(word_stepping& state, uint32_t pos);

// Moves step_cursor to the next word and returns its full text in step_buffer,
// built on the previous word's text still there; null (step_cursor NO_WORD) after
// the last word and from then on.
const char* expand_next(word_stepping& state);

}  // namespace kel
