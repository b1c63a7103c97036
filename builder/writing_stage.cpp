// The last stage: the dictionary file and/or the text word list, in one sweep over
// the table.  Each output is written to a temporary file that replaces the target
// only once it is complete and closed.
#include <string.h>

#include "builder/builder_state.h"
#include "builder/console_output.h"
#include "builder/exit_status.h"
#include "builder/fatal_error.h"
#include "builder/stages.h"
#include "builder/word_input.h"
#include "builder/writers.h"
#include "common/front_coding.h"
#include "common/header_field.h"
#include "platform/platform.h"

namespace kel {

namespace {

void writing_progress(const builder_state& state, int32_t n) {
    print_text("\rWriting new file");
    if (state.make_dictionary && state.make_text) {
        print_text("s ");
        print_text(state.dictionary_output);
        print_text(" and ");
        print_text(state.text_output);
    } else {
        print_text(" ");
        print_text(state.make_dictionary ? state.dictionary_output : state.text_output);
    }
    print_text(" -->");
    if (n > 0) {
        print_text(" ");
        print_count(n, 0);
    }
}

[[noreturn]] void cannot_open(builder_state& state, const char* name) {
    print_err("\n\nCan't open file %s\n", name);
    end_program(state, EXIT_NOTHING_WRITTEN);
}

void open_output(builder_state& state, output_file& file, const char* name, stream_mode mode, char tag) {
    if (!output_open(file, name, mode, tag)) cannot_open(state, name);
}

// A header field, written as the readers of both programs read it back.
void put_count(builder_state& state, dos_stream* stream, int32_t value) {
    char digits[HEADER_FIELD_SIZE];
    format_header_field(value, digits);
    put_string(state, digits, stream, '\0');
}

// Both outputs are closed first, so neither replaces its target unless both were
// written completely.
void finish_outputs(builder_state& state) {
    if (!output_close(state.dictionary_file) || !output_close(state.text_file))
        fatal_error(state, "Disk is full");
    const char* names[2] = {state.dictionary_output, state.text_output};
    output_file* files[2] = {&state.dictionary_file, &state.text_file};
    for (int k = 0; k < 2; ++k)
        if (!output_replace(*files[k], names[k])) cannot_open(state, names[k]);
}

// put_string of a text whose length is known.  A word and its terminator go out in
// one write.
void put_text(builder_state& state, const char* text, uint32_t length, dos_stream* stream, char terminator) {
    bool ok;
    if (terminator == '\0') {
        ok = stream_write(stream, text, length + 1);
    } else if (length <= WORD_MAX_CHARS) {
        char line[WORD_BUFFER_SIZE + 1];
        memcpy(line, text, length);
        line[length] = terminator;
        ok = stream_write(stream, line, length + 1);
    } else {
        ok = stream_write(stream, text, length) && stream_putc(stream, uint8_t(terminator));
    }
    if (!ok) fatal_error(state, "Disk is full");
}

}  // namespace

void put_string(builder_state& state, const char* text, dos_stream* stream, char terminator) {
    if (!text) return;
    put_text(state, text, uint32_t(strlen(text)), stream, terminator);
}

void writing_stage(builder_state& state) {
    writing_progress(state, 0);
    if (state.make_dictionary) open_output(state, state.dictionary_file, state.dictionary_output, write_binary, 'D');
    if (state.make_text) open_output(state, state.text_file, state.text_output, write_text, 'T');
    dos_stream* dictionary = state.dictionary_file.stream;
    dos_stream* text = state.text_file.stream;
    if (dictionary) {
        put_count(state, dictionary, state.unique_count);
        put_count(state, dictionary, state.compressed_bytes);
    }
    word_decoder coder{};
    char** entries = state.words.entries;
    for (int32_t i = 0; i < state.word_count; ++i) {
        if (i % 100 == 0 && i > 0) writing_progress(state, i);
        if (!entries[i]) continue;
        if (dictionary) put_string(state, entries[i], dictionary, '\0');
        if (text) {
            const char* word = decode_word(coder, entries[i]);
            put_text(state, word, uint32_t(coder.length), text, '\n');
        }
    }
    finish_outputs(state);
    writing_progress(state, state.unique_count);
    print_out(" <-- Done\n\n");
}

}  // namespace kel
