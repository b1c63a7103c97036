// Keyword and option lookups over the command-line words (words 1 and up).
#pragma once

#include <stdint.h>

#include "kernel/command_words.h"

namespace kel {

// Index of the first word equal to the keyword taken in upper case, or 0.  The
// keyword itself is left as it is, so a constant text can be passed.
int16_t find_option(const command_words& words, const char* keyword);

// The value of option /<letter>: the rest of the first word "/<letter>..." that has
// one, or for a bare "/<letter>" the word after it.  Null when no word gives a
// non-empty value.  `letter` is upper case.
const char* option_text(const command_words& words, char letter);

// Sets `variable` from the leading hexadecimal digits of option_text(letter), kept
// in 16 bits; left alone when there is no digit or the value is 0.
void option_hex(const command_words& words, char letter, uint16_t& variable);

}  // namespace kel
