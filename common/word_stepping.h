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
    char expand_buffer[WORD_MAX + 2];  // result of expand_word
    char step_buffer[WORD_MAX + 2];    // expanded text of the word at step_cursor
    uint32_t step_cursor = NO_WORD;
    // While remembering (see remember_expansions): two words expand_word gave, by
    // start and full text, the latest one and the nearest one before it.
    uint16_t remembering = 0;
    uint32_t known_word[2] = {NO_WORD, NO_WORD};
    char known_text[2][WORD_MAX + 1];
};

// The start of the stored word that contains `pos` or ends at it (pos on its NUL).
uint32_t word_start(const word_area& area, uint32_t pos);
// The stored word after / before the one at `pos`; NO_WORD past either end.
uint32_t next_word(const word_area& area, uint32_t pos);
uint32_t prev_word(const word_area& area, uint32_t pos);
// Each of the three gives NO_WORD for NO_WORD.

// The first stored word after the one at `pos` that does not share `count` (1 to 10)
// or more leading characters with the word before it: a whole word, or a coded one
// whose digit is below count (any word for 10); NO_WORD past the last (and for
// NO_WORD).  The words passed over all start as the one at `pos` does, so a search
// that has given up on that many characters goes on here; it reads eight bytes at a
// time, not word by word.
uint32_t next_word_sharing_less(const word_area& area, uint32_t pos, int16_t count);

// The full text of the stored word containing `pos`, in expand_buffer (null for
// NO_WORD).  Leaves step_cursor and step_buffer alone.
const char* expand_word(word_stepping& state, uint32_t pos);

// Turns remembering on (1) or off (0), forgetting what was remembered either way.
// While it is on, expand_word keeps its latest results and may end its walk back at
// a word it expanded before, which pays when the words asked for lie close together,
// as a bisection's last probes do.  The area must not change while it is on.
void remember_expansions(word_stepping& state, uint16_t on);

// The full text of the word containing `pos`, in step_buffer; step_cursor becomes
// its start.  Null (and step_cursor NO_WORD) for NO_WORD.
const char* expand_first(word_stepping& state, uint32_t pos);

// Lays the text of the stored word starting at `pos` into `text` (WORD_MAX + 1
// bytes), which holds the text of the word before it: the characters the word shares
// with that one stay, the rest is copied, cut after WORD_MAX in all.  A whole word is
// copied whole.  Gives the text's length.
int16_t lay_word(const word_area& area, uint32_t pos, char* text);

// Moves step_cursor to the next word and returns its full text in step_buffer,
// built on the previous word's text still there; null (step_cursor NO_WORD) after
// the last word and from then on.
const char* expand_next(word_stepping& state);

}  // namespace kel
