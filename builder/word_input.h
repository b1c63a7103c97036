// Words as the readers take them: from text files, and cleaned before they are kept.
#pragma once

#include <stdint.h>

#include "common/dictionary_limits.h"
#include "platform/platform.h"

namespace kel {

struct builder_state;

// A word holds at most 20 characters; the buffers hold it and its terminator.
const uint32_t WORD_MAX_CHARS = uint32_t(WORD_MAX);
const uint32_t WORD_BUFFER_SIZE = WORD_MAX_CHARS + 1;

// The next run of letters, hyphens and apostrophes (bytes read as their low 7 bits),
// its first 20 characters kept.  1 with a word in `word`, -1 when none is left.
int16_t read_text_word(dos_stream* stream, char* word);

// The same from a text file in UTF-8 (see utf8_text.h): letters with diacritics as
// their base letters, typographic apostrophes and hyphens as ' and -, any other
// character outside ASCII a separator.
int16_t read_utf8_text_word(dos_stream* stream, char* word);

// Whether the file `name` is UTF-8 throughout, read once through before its words.
bool is_utf8_text_file(const char* name);

// Trims and upper-cases `word` in place and appends it to the word table.  1 when
// appended, 0 when nothing was left.
int16_t add_word(builder_state& state, char* word);

}  // namespace kel
