// Saving a graphics or 40-column screen before a pop-up switches to text, and putting
// it back afterwards.
#pragma once

#include <stdint.h>

#include "kernel/kernel_state.h"

namespace kel {

// At installation with GRAPHICS: the save area just past the program's own block,
// kept resident.
void reserve_graphics_save_area(kernel_state& k);

// Mode, page, cursor, cursor shape and SCREEN_SAVE_BYTES of video memory; returns 1.
uint16_t save_graphics_screen(kernel_state& k);
// Puts it all back, if the mode was changed since the save.
void restore_graphics_screen(kernel_state& k);

}  // namespace kel
