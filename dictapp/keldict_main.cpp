// keldict's start-up code, as a DOS runtime's would be: the command tail is the
// arguments joined by blanks, cut at DOS's 127 characters.
#include "dictapp/keldict_main.h"

#include "dictapp/dict_app.h"
#include "kernel/command_line.h"
#include "kernel/console.h"
#include "platform/program_arguments.h"
#include "resident/installation.h"

namespace kel {

namespace {

const int16_t COMMAND_TAIL_MAX = 127;

void join_tail(int argc, const char* const* argv, char tail[COMMAND_TAIL_MAX + 1]) {
    int16_t n = 0;
    for (int i = 1; i < argc && !is_end_of_program_arguments(argv[i]); ++i) {
        if (n > 0 && n < COMMAND_TAIL_MAX) tail[n++] = ' ';
        for (const char* p = argv[i]; *p != 0 && n < COMMAND_TAIL_MAX; ++p) tail[n++] = *p;
    }
    tail[n] = 0;
}

}  // namespace

int keldict_start(kernel_state& k, dict_app& dictionary, int argc, const char* const* argv,
                  uint16_t kernel_id) {
    char tail[COMMAND_TAIL_MAX + 1];
    join_tail(argc, argv, tail);
    if (!split_command_tail(k.words, "KELDICT", tail)) out_of_memory_report();
    make_dict_app(dictionary);
    k.apps.apps[0] = &dictionary.record;
    k.apps.app_count = 1;
    install(k, kernel_id);
    return 0;
}

int keldict_main(int argc, const char* const* argv) {
    // The program's state lives here for its whole life: keep-process never returns,
    // so this frame stays while the program is resident.
    kernel_state k;
    dict_app dictionary;
    return keldict_start(k, dictionary, argc, argv, KERNEL_ID);
}

}  // namespace kel
