// The table of every word read, as pointers to packed copies.
#pragma once

#include <stdint.h>

namespace kel {

struct builder_state;

struct word_table {
    char** entries = nullptr;  // null entries are deleted duplicates
    int32_t capacity = 0;      // the entries in use are builder_state::word_count
};

// Stores an owned copy of `word`, `length` bytes before its NUL, at the end of the
// table; out of memory is fatal.
void append_word(builder_state& state, const char* word, uint32_t length);

}  // namespace kel
