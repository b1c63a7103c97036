/*
 * Runs a dictionary build from banner to exit status. One state object passes through the whole
 * run: the answers fill its input lists and output names, then the stages read, sort and thin out
 * its word table and write the results. Answers come in a fixed order, both inputs before both
 * outputs, because they share one cursor on the command line. Having no inputs or no outputs ends
 * the run early with a status, while a fatal error ends the program without returning here.
 */
#include "builder/builder_main.h"

#include <string.h>

#include "builder/answers.h"
#include "builder/builder_state.h"
#include "builder/console_output.h"
#include "builder/exit_status.h"
#include "builder/fatal_error.h"
#include "builder/file_names.h"
#include "builder/stages.h"
#include "common/dictionary_limits.h"
#include "platform/pc_services.h"
#include "platform/platform.h"

namespace kel {

const char BUILDER_VERSION[] = "1.01";

namespace {

void print_banner() {
    print_out("\nKELBUILD - Kelvane Dictionary Builder\n");
    print_out("Version %s\n", BUILDER_VERSION);
    print_out("Copyright (C) 2026 The Kelvane Project. All rights reserved.\n\n");
}

void check_dos_version(builder_state& state) {
    regs r;
    r.set_ah(DOS_GET_VERSION);
    r.set_al(0);
    int86(DOS_SERVICE, r);
    // DOS 1 does not know the call and leaves AL 0.
    uint8_t major = r.al() == 0 ? 1 : r.al();
    // With AL 3 the major version is 3 and the run goes on; with AL 0 it counts as 1 and the
    // program ends here.
    if (major < 2) fatal_error(state, "BUILDER requires DOS 2.0 or greater");
}

void set_up_lists(builder_state& state) {
    strcpy(state.dictionary_list.prompt, "Dictionary files to load: ");
    state.dictionary_list.dictionary = true;
    strcpy(state.text_list.prompt, "Text files to load: ");
    state.text_list.dictionary = false;
}

void ask_output_names(builder_state& state) {
    read_field(state, "Dictionary file to create: ", state.dictionary_output);
    // An empty answer means this output is not wanted. It must be tested before the extension
    // rule, which could otherwise turn the empty name into a file name.
    state.make_dictionary = state.dictionary_output[0] != '\0';
    if (state.make_dictionary) apply_extension_rule(state.dictionary_output, OUTPUT_NAME_SIZE, true);
    read_field(state, "Text file to create: ", state.text_output);
    state.make_text = state.text_output[0] != '\0';
    if (state.make_text) apply_extension_rule(state.text_output, OUTPUT_NAME_SIZE, false);
}

// After everything else the run prints: a dictionary too large for conventional
// memory loads only where there is extended memory.
void warn_of_size(const builder_state& state) {
    // Without a dictionary output the compression stage is skipped and the byte count stays 0. A
    // size exactly at the limit gives no warning.
    if (!state.make_dictionary || state.compressed_bytes <= CONVENTIONAL_BYTE_SIZE_MAX) return;
    stream_flush(std_out());
    print_err("\nWarning: %s has %ld bytes of words; keldict holds at most %ld in conventional memory,\n"
              "so it loads only into extended memory (an XMS driver, and no NOXMS)\n",
              state.dictionary_output, as_long(state.compressed_bytes), as_long(CONVENTIONAL_BYTE_SIZE_MAX));
}

int run(builder_state& state, int argc, const char* const* argv) {
    print_banner();
    check_dos_version(state);
    join_command_line(state, argc, argv);
    set_up_lists(state);
    fill_file_list(state, state.dictionary_list);
    fill_file_list(state, state.text_list);
    if (state.dictionary_list.count == 0 && state.text_list.count == 0) {
        print_out("\nNo input files specified\n");
        return EXIT_NOTHING_WRITTEN;
    }
    ask_output_names(state);
    if (!state.make_dictionary && !state.make_text) {
        print_err("\nNo output files specified\n");
        return EXIT_NOTHING_WRITTEN;
    }
    reading_stage(state);
    word_sort_stage(state);
    duplicate_removal_stage(state);
    // Front coding overwrites the words in the table, so sorting and duplicate removal must come
    // first.
    if (state.make_dictionary) compression_stage(state);
    writing_stage(state);
    warn_of_size(state);
    return state.input_unread ? EXIT_INPUT_UNREAD : EXIT_WRITTEN;
}

}  // namespace

int builder_main(int argc, const char* const* argv) {
    builder_state state;
    int code = run(state, argc, argv);
    // A normal return bypasses end_program, which flushes both streams on the fatal path, so they
    // are flushed here.
    stream_flush(std_out());
    stream_flush(std_err());
    return code;
}

}  // namespace kel
