// The one owner of the resident program's state.  Kernel operations take it by
// reference, so two kernels can share one emulated machine in a test; the screen
// layer is handed its own part (`screen`) and, where it draws for a pop-up, the chain.
#pragma once

#include "kernel/command_words.h"
#include "kernel/kernel_records.h"
#include "screen/screen_state.h"

namespace kel {

struct kernel_state {
    command_words words;
    install_settings settings;
    popup_chain chain;
    app_table apps = {};
    screen_state screen;
};

}  // namespace kel
