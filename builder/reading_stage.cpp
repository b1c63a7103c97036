// The first stage: every dictionary file, then every text file, into the word table.
#include <string.h>

#include "builder/builder_state.h"
#include "builder/console_output.h"
#include "builder/stages.h"
#include "builder/word_input.h"
#include "common/front_coding.h"
#include "common/header_field.h"
#include "common/record_reader.h"
#include "platform/platform.h"

namespace kel {

namespace {

// One console line per file, rewritten as the count grows; `kind` names the reader.
void reading_progress(const char* kind, const char* name, int32_t n) {
    print_text("\rReading ");
    print_text(kind);
    print_text(" file ");
    print_text(name);
    print_text(" -->");
    if (n > 0) print_count(n, 5);
}

// An input not read whole is reported and the run goes on; its exit status tells.
void report_end_of_file(builder_state& state) {
    print_err("%s\n", "Unexpected End-of-file");
    state.input_unread = true;
}

// The header and the records; returns the number of records read.  The decoder is
// shared by all dictionary files of the run, as a well-formed file begins whole.
int32_t read_dictionary_words(builder_state& state, dos_stream* stream, word_decoder& coder, const char* name) {
    char record[WORD_BUFFER_SIZE];
    if (read_record(stream, record) < 0) {
        report_end_of_file(state);
        return 0;
    }
    int32_t count = read_header_field(record);
    if (count < 1) {
        print_err("Bad word count (%ld)\n", as_long(count));
        state.input_unread = true;
        return 0;
    }
    if (read_record(stream, record) < 0) {
        report_end_of_file(state);
        return 0;
    }
    int32_t i = 0;
    while (i < count) {
        if (i % 100 == 0) reading_progress("dictionary", name, i);
        if (read_record(stream, record) < 0) {
            report_end_of_file(state);
            break;
        }
        // add_word trims in place; it works on a copy so that the decoder's previous
        // word stays the word as stored.
        char word[WORD_BUFFER_SIZE];
        strncpy(word, decode_word(coder, record), WORD_MAX_CHARS);
        word[WORD_MAX_CHARS] = '\0';
        add_word(state, word);
        ++i;
    }
    return i;
}

// The words of a text file; returns how many were added.
int32_t read_text_words(builder_state& state, dos_stream* stream, const char* name, bool utf8) {
    int32_t n = 0;
    char word[WORD_BUFFER_SIZE];
    while ((utf8 ? read_utf8_text_word(stream, word) : read_text_word(stream, word)) > 0) {
        n += add_word(state, word);
        if (n % 100 == 0) reading_progress("text", name, n);
    }
    return n;
}

// Reads one file of `list` with the reader its dictionary flag chooses.
void read_file(builder_state& state, const file_list& list, const char* name, word_decoder& coder) {
    const char* kind = list.dictionary ? "dictionary" : "text";
    reading_progress(kind, name, 0);
    bool utf8 = !list.dictionary && is_utf8_text_file(name);
    dos_stream* stream = stream_open(name, list.dictionary ? read_binary : read_text);
    if (!stream) {
        print_err("%s\n", "File not found");
        state.input_unread = true;
        return;
    }
    int32_t n = list.dictionary ? read_dictionary_words(state, stream, coder, name)
                                : read_text_words(state, stream, name, utf8);
    stream_close(stream);
    reading_progress(kind, name, n);
    print_out(" <-- Done\n");
}

}  // namespace

void reading_stage(builder_state& state) {
    state.word_count = 0;
    state.bytes_read = 0;
    state.compressed_bytes = 0;
    word_decoder coder{};
    const file_list* const lists[] = {&state.dictionary_list, &state.text_list};
    for (const file_list* list : lists) {
        if (list->count > 0) print_out("\n");
        for (int16_t i = 0; i < list->count; ++i) read_file(state, *list, list->names[i], coder);
    }
    print_out("\nTotals: %ld words in %ld bytes\n\n", as_long(state.word_count), as_long(state.bytes_read));
}

}  // namespace kel
