// The dictionary as an application of the resident kernel: its record (name, entries,
// hotkey Alt-P, colours, window place and size, help lines) and its own state.
#pragma once

#include <stdint.h>

#include "dictapp/dict_state.h"
#include "resident/kernel_state.h"

namespace kel {

const int16_t DICT_HELP_COUNT = 30;
extern const char* const dict_help_lines[DICT_HELP_COUNT];

struct dict_app {
    popup_app record;
    dict_state state;
};

// Fills the record as installed: "Scrivlet's Dictionary", dict_init and dict_run,
// Alt-P (1025), bright white on blue and on black, row 0 column 58, 22 x 15, the
// help lines, and the state as its data.
void make_dict_app(dict_app& app);

// The record's entries; `kernel` is the kernel_state, `data` the dict_state.
void dict_init(void* kernel, void* data);
void dict_run(void* kernel, void* data);

}  // namespace kel
