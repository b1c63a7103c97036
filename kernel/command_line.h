// The words of the command line: how the start-up code forms them and how the
// installation makes them case-insensitive.
#pragma once

#include <stdint.h>

#include "kernel/command_words.h"

namespace kel {

// True for the characters that separate words: tab to carriage return, and the space.
bool is_word_separator(char c);

// Splits the command tail into words after `program_name`, which becomes word 0.  A
// "/" directly after a non-blank ends the word before it and begins a new one, so
// KEEP/MB000 gives KEEP and /MB000.  At most MAX_COMMAND_WORDS words are taken, word
// 0 included; the rest of the tail is ignored.  Each word is copied into platform
// memory.  False when memory ran out (the words copied so far stay counted).
bool split_command_tail(command_words& words, const char* program_name, const char* tail);

// Upper-cases every word, word 0 included; only the letters a to z change.
void upper_case_words(command_words& words);

}  // namespace kel
