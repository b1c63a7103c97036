// The one collation of the dictionary.
#pragma once

#include <stdint.h>

#include "common/char_class.h"

namespace kel {

// Dictionary order of two full NUL-terminated texts: negative when a sorts first,
// zero when equal, positive when a sorts after b.  Only letters, digits and the space
// take part; of two texts equal in those, the shorter one sorts first.
int16_t word_compare(const char* a, const char* b);

}  // namespace kel
