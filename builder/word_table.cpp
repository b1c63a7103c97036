/*
 * Appends words to an array of pointers that grows on demand, each word in its own allocated
 * block. Growth moves only the pointers, so the word copies stay where they are.
 */
#include "builder/word_table.h"

#include <string.h>

#include "builder/builder_state.h"
#include "builder/fatal_error.h"
#include "platform/platform.h"

namespace kel {

namespace {

// The array doubles when full: 1, 2, 4, 8, ... entries.
void grow(builder_state& state) {
    word_table& table = state.words;
    int32_t capacity = table.capacity > 0 ? table.capacity * 2 : 1;
    if (table.capacity >= (int32_t(1) << 30) ||
        uint64_t(capacity) * sizeof(char*) > uint64_t(UINT32_MAX))
        fatal_error(state, "Out of memory");
    char** entries = static_cast<char**>(mem_alloc(uint32_t(uint64_t(capacity) * sizeof(char*))));
    if (!entries) fatal_error(state, "Out of memory");
    // Only the entries in use are copied, and before the old array is released; the rest of the
    // new one stays unset.
    if (state.word_count > 0) memcpy(entries, table.entries, size_t(state.word_count) * sizeof(char*));
    if (table.entries) mem_release(table.entries);
    table.entries = entries;
    table.capacity = capacity;
}

}  // namespace

void append_word(builder_state& state, const char* word, uint32_t length) {
    if (state.word_count >= state.words.capacity) grow(state);
    // The NUL is copied along with the word, so word[length] must be that NUL: CAT, length 3,
    // takes 4 bytes.
    const uint32_t size = length + 1;
    char* copy = mem_alloc_bytes(size);
    if (!copy) fatal_error(state, "Out of memory");
    memcpy(copy, word, size);
    state.words.entries[state.word_count++] = copy;
}

}  // namespace kel
