// The installation settings, which the resident kernel fixes while it reads the
// options and the machine, and which its screen layer reads.
#pragma once

#include <stdint.h>

#include "platform/pc_memory.h"

namespace kel {

enum display_choices : uint16_t { DISPLAY_AUTO = 0, DISPLAY_MONO = 1, DISPLAY_COLOR = 2 };

// Fixed at installation by the options and the machine detection.
struct install_settings {
    uint16_t bios_mode = 0;
    uint16_t display_choice = DISPLAY_AUTO;
    uint16_t retrace_wait = 0;
    uint16_t graphics_option = 0;
    uint16_t mono_segment = MONO_TEXT_SEGMENT;
    uint16_t color_segment = COLOR_TEXT_SEGMENT;
    uint16_t machine_morvo = 0;
    uint16_t machine_tandon = 0;
    uint16_t extra_paragraphs = 0;
};

}  // namespace kel
