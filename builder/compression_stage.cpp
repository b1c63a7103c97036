// Front-codes the sorted table in place and counts the bytes its records take, so
// the header can be written before the records in one pass.
#include <string.h>

#include "builder/builder_state.h"
#include "builder/console_output.h"
#include "builder/stages.h"
#include "common/front_coding.h"

namespace kel {

namespace {

const char COMPRESSING_WORDS[] = "Compressing words --> ";

}  // namespace

void compression_stage(builder_state& state) {
    print_out("%s", COMPRESSING_WORDS);
    word_encoder coder{};
    state.compressed_bytes = 0;
    char** entries = state.words.entries;
    for (int32_t i = 0; i < state.word_count; ++i) {
        if (i % 100 == 0 && i > 0) print_step(COMPRESSING_WORDS, i);
        if (!entries[i]) continue;
        // A record is never longer than its word, so it fits in the word's own copy.
        const char* record = encode_word(coder, entries[i]);
        const uint32_t size = uint32_t(coder.record_length) + 1;
        memcpy(entries[i], record, size);
        state.compressed_bytes = int32_t(uint32_t(state.compressed_bytes) + size);
    }
    print_out("\r%s%ld <-- Done\n\n", COMPRESSING_WORDS, as_long(state.unique_count));
    print_out("%ld total bytes in compressed dictionary\n\n", as_long(state.compressed_bytes));
}

}  // namespace kel
