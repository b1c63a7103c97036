// The eleven-row word list around the current word, the closest-match lookup, the
// list moves and the display case.
#pragma once

#include <stdint.h>

#include "dictapp/dict_state.h"

namespace kel {

void clear_list(word_list& list);
// Rebuilds the list with `target` (NO_WORD: the first word) in CURRENT_ROW.
void fill_list(dict_state& d, uint32_t target);

// The first word between lo and hi (word starts, lo not after hi) that sorts at or
// after `target` (upper case), or the last word when target sorts after them all.
// Through the dictionary's index when it has one, with the bisection's very word.
uint32_t find_closest(dictionary& d, const char* target, uint32_t lo, uint32_t hi);

// The same by bisecting the word area by byte position, which defines the word: of
// words equal to the target, the one its probes meet first.
uint32_t bisect_closest(dictionary& d, const char* target, uint32_t lo, uint32_t hi);

void word_up(dict_state& d);
void word_down(dict_state& d);
void page_up(dict_state& d);
void page_down(dict_state& d);
void go_first(dict_state& d);
void go_last(dict_state& d);

// The list's case (display_upper) over a NUL-terminated text, in place, by the
// dictionary's letter classes.
void display_case_in_place(const word_list& list, char* text);

// Sets display_upper and converts the list texts and the input line.
void set_display_case(word_list& list, uint16_t upper);

}  // namespace kel
