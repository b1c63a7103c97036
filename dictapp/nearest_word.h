// The nearest-word search behind F2: the dictionary word nearest a typed text by an
// edit distance, for a user who does not know the spelling.
//
// The distance runs over the significant characters (letters, digits, the space) of
// both texts, as dictionary order does, so DONT is as near DON'T as DONT itself.  An
// edit (a letter changed, dropped or added, two neighbours swapped) costs 2; dropping
// one of a doubled letter or doubling one costs 1, so common is that slip.  A word
// counts only within the cut-off: one edit for texts of up to 4 characters, two for 5
// to 8, three for longer.  Of words equally near, one with the typed first letter
// wins, then the likelier slip by the finer tie distance, then one of the typed
// length, then the one first in dictionary order.
#pragma once

#include <stdint.h>

#include "common/dictionary_limits.h"
#include "dictapp/dict_state.h"

namespace kel {

const uint8_t NORMAL_EDIT = 2;
const uint8_t CHEAP_EDIT = 1;

// The cut-off for a typed text of `length` significant characters.
uint8_t distance_cutoff(int16_t length);

// The distance between two texts (NUL-terminated, upper case), for whoever must know
// one word's distance; the search itself never calls it.
uint8_t word_distance(nearest_search& s, const char* word, const char* typed);

// The finer distance that settles ties between words equally near, on a scale where
// an edit costs 4 (see nearest_word.cpp), between the same two texts.
uint8_t tie_distance(nearest_search& s, const char* word, const char* typed);

// The word nearest `typed` (upper case), or NO_WORD when no word lies within the
// cut-off or the text has no significant character.  The words on show in `shown`
// are weighed first, so the search starts from the best of them.  Reads the area
// only through its accessor and only inside it, also when the area is damaged.
uint32_t nearest_word(dictionary& d, nearest_search& s, const char* typed, const word_list& shown);

}  // namespace kel
