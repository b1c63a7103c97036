// The words of the command line: how the start-up code forms them and how the
// installation makes them case-insensitive.
#pragma once

#include <stdint.h>

namespace kel {

struct kernel_state;

// True for the characters that separate words: tab to carriage return, and the space.
bool is_word_separator(char c);

// Splits the command tail into the words of k after `program_name`, which becomes word 0.  A
// "/" directly after a non-blank ends the word before it and begins a new one, so
// KEEP/MB000 gives KEEP and /MB000.  At most MAX_COMMAND_WORDS words are taken, word
// 0 included; the rest of the tail is ignored.  Each word is copied into platform
// memory.  False when memory ran out (the words copied so far stay counted).
bool split_command_tail(kernel_state& k, const char* program_name, const char* tail);

// Upper-cases a text in place; only the letters a to z change.
void upper_case_text(char* text);

// Upper-cases every word, word 0 included.
void upper_case_words(kernel_state& k);

}  // namespace kel
