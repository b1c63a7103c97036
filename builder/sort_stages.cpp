// Sorting into dictionary order, then deleting words equal to their successor.
#include <string.h>

#include "builder/builder_state.h"
#include "builder/console_output.h"
#include "builder/sort_table.h"
#include "builder/stages.h"
#include "common/collation_by_eight.h"

namespace kel {

namespace {

const char DELETING_DUPLICATES[] = "Deleting duplicate words --> ";

}  // namespace

void word_sort_stage(builder_state& state) {
    print_out("%s", SORTING_WORDS);
    // The word copies are packed blocks, so the compare may load past their ends.
    sort_table(state.words.entries, state.word_count, word_compare_by_eight, true);
    print_out("\r%s%ld <-- Done\n\n", SORTING_WORDS, as_long(state.word_count));
}

void duplicate_removal_stage(builder_state& state) {
    print_out("%s", DELETING_DUPLICATES);
    state.unique_count = state.word_count;
    char** entries = state.words.entries;
    // Sorting ignores punctuation, this test does not: only identical neighbours go,
    // and of each run of equal words the last one stays.
    for (int32_t i = 0; i < state.word_count - 1; ++i) {
        if (i % 100 == 0 && i > 0) print_step(DELETING_DUPLICATES, i);
        if (strcmp(entries[i], entries[i + 1]) == 0) {
            entries[i] = nullptr;
            --state.unique_count;
        }
    }
    print_out("\r%s%ld <-- Done\n\n", DELETING_DUPLICATES, as_long(state.unique_count));
}

}  // namespace kel
