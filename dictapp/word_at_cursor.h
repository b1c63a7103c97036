// The word the interrupted program shows just before its cursor, which F3 takes into
// the window: a run of letters, apostrophes and hyphens with a letter among them,
// ending at the cursor or at one space before it, on the cursor's line.
#pragma once

#include <stdint.h>

#include "resident/kernel_state.h"

namespace kel {

// The characters read before the cursor: a PC's row.
const int16_t TEXT_BEFORE_CURSOR_MAX = 80;

// Where the word lies in text[0..n), the characters before the cursor (the one just
// before it last): its first character, its length (0: there is none) and how many
// characters lie from its start to the cursor (the word, and the space after it).
struct word_place {
    int16_t start;
    int16_t length;
    int16_t to_cursor;
};
word_place word_before_cursor(const uint8_t* text, int16_t n);

// The text before the interrupted program's cursor on its line, how many characters:
// from the host where it shows the program a screen of its own, else from the PC's
// screen as the program left it (its display page, beneath the windows).  Over a
// graphics screen the pop-up saved there is none: it opened in a text mode it cleared.
int16_t text_before_cursor(kernel_state& k, uint8_t (&text)[TEXT_BEFORE_CURSOR_MAX]);

}  // namespace kel
