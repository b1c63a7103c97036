// One input list of the builder: the names found for one of the two load questions.
#pragma once

#include <stdint.h>

namespace kel {

struct builder_state;

const int16_t FILE_LIST_MAX = 128;
// A typed name and a full name in the list hold at most this many characters.
const uint32_t NAME_MAX_CHARS = 70;
// A name after its extension rule: the typed name plus at most ".XXXX".
const uint32_t NAME_BUFFER_SIZE = NAME_MAX_CHARS + 5 + 1;
const uint32_t PROMPT_MAX_CHARS = 39;

struct file_list {
    char prompt[PROMPT_MAX_CHARS + 1] = {};
    int16_t count = 0;
    char* names[FILE_LIST_MAX] = {};  // owned copies, sorted once the list is complete
    bool dictionary = false;          // chooses the extension rule and the reader
};

// Asks the list's question (read_field) and fills the list from the answer.
void fill_file_list(builder_state& state, file_list& list);

// Appends every file matching `name` (after its extension rule); returns how many.
int16_t expand_name(builder_state& state, file_list& list, const char* name);

}  // namespace kel
