// What the builder's exit status tells: whether the files asked for were written, and
// from everything named.
#pragma once

#include <stdint.h>

namespace kel {

// The outputs asked for were written, with the words of every input named.
const uint8_t EXIT_WRITTEN = 0;
// Nothing was written (no input or no output was given or found), or an error ended
// the run before it was done (every fatal error).
const uint8_t EXIT_NOTHING_WRITTEN = 1;
// The outputs were written, but an input named was missing or could not be read
// whole: its words, or some of them, are not in them.
const uint8_t EXIT_INPUT_UNREAD = 2;

}  // namespace kel
