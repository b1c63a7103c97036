// Saving a graphics or 40-column screen before a pop-up switches to text, and putting
// it back afterwards.
#pragma once

#include <stdint.h>

#include "screen/screen_state.h"

namespace kel {

// At installation with GRAPHICS: the save area just past the program's own block,
// kept resident (its paragraphs are added to the installation's extra_paragraphs).
void reserve_graphics_save_area(screen_state& s, install_settings& settings);

// Mode, page, cursor, cursor shape and SCREEN_SAVE_BYTES of video memory; returns 1.
uint16_t save_graphics_screen(screen_state& s);
// Puts it all back, if the mode was changed since the save.
void restore_graphics_screen(screen_state& s);

}  // namespace kel
