// The one collation of the dictionary.
#pragma once

#include <stdint.h>

#include "common/char_class.h"

namespace kel {

// Dictionary order of two full NUL-terminated texts: negative when a sorts first,
// zero when equal, positive when a sorts after b.  Only letters, digits and the space
// take part; of two texts equal in those, the shorter one sorts first.
int16_t word_compare(const char* a, const char* b);

// The same result as word_compare, found eight bytes at a time where the texts run
// equal.  Each text must be followed by at least PACKED_READ_SLACK readable bytes
// after its NUL (as texts in packed memory blocks are); those bytes never change the
// result.
int16_t word_compare_by_eight(const char* a, const char* b);

}  // namespace kel
