// The one collation of the dictionary.
#pragma once

#include <stdint.h>

#include "common/char_class.h"

namespace kel {

// Dictionary order of two full NUL-terminated texts: negative when a sorts first,
// zero when equal, positive when a sorts after b.  Only letters, digits and the space
// take part; of two texts equal in those, the shorter one sorts first.
int16_t word_compare(const char* a, const char* b);

// word_compare's result, and in `settled_at` the offset in b (a text of a word's
// length) of the byte that settled it: the significant byte that differed from a's,
// or b's NUL.  Any text that begins with b's first settled_at + 1 bytes compares with
// a the same way, so a scan over front-coded words may pass over the words that share
// that many with b.
int16_t word_compare_settled(const char* a, const char* b, int16_t& settled_at);

}  // namespace kel
