// The one owner of a builder run: answers, counters, the input lists, the word table
// and the output files in progress.
#pragma once

#include <stdint.h>

#include "builder/file_list.h"
#include "builder/output_file.h"
#include "builder/word_table.h"

namespace kel {

// An answer holds at most 80 characters; longer answers are cut.
const uint32_t ANSWER_MAX_CHARS = 80;
const uint32_t ANSWER_SIZE = ANSWER_MAX_CHARS + 1;

struct builder_state {
    char* command_line = nullptr;  // all arguments joined; empty when there are none
    uint32_t line_cursor = 0;      // where the next field begins
    bool line_mode = false;        // the joined line was not empty; never cleared

    // Output names get an extension added, so they have room beyond the answer.
    char dictionary_output[OUTPUT_NAME_SIZE] = {};
    char text_output[OUTPUT_NAME_SIZE] = {};
    bool make_dictionary = false;
    bool make_text = false;

    int32_t word_count = 0;        // entries in the word table, duplicates included
    int32_t unique_count = 0;      // entries left after duplicate removal
    int32_t bytes_read = 0;        // lengths of all words added, terminators not counted
    int32_t compressed_bytes = 0;  // record lengths + 1 over all stored records
    // An input named was not found, or could not be read whole; the run still writes
    // what it has, and says so in its exit status.
    bool input_unread = false;

    file_list dictionary_list;
    file_list text_list;
    word_table words;

    // Outputs being written, removed again if the run ends with an error.
    output_file dictionary_file;
    output_file text_file;
};

}  // namespace kel
