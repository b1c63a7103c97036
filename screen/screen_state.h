// The screen layer's own state: the installation settings (set while the options are
// read; they never change afterwards), the video state in force, the colours and the
// windows.  The resident program's state holds one, and its settings are these.
#pragma once

#include "kernel/kernel_records.h"
#include "screen/popup_records.h"
#include "screen/color_state.h"
#include "screen/video_state.h"
#include "screen/window.h"

namespace kel {

struct screen_state {
    install_settings settings;
    video_state video;
    color_state colors;
    window_stack windows;
};

}  // namespace kel
