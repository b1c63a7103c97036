// The one owner of the resident program's state.  Kernel and screen operations take
// it by reference, so two kernels can share one emulated machine in a test.
#pragma once

#include "kernel/command_words.h"
#include "kernel/kernel_records.h"
#include "screen/color_state.h"
#include "screen/video_state.h"
#include "screen/window.h"

namespace kel {

struct kernel_state {
    command_words words;
    install_settings settings;
    popup_chain chain;
    app_table apps = {};
    video_state video;
    color_state colors;
    window_stack windows;
};

}  // namespace kel
