// The video mode and display page in force, the screen geometry that follows from
// the mode, and the test of whether a pop-up may open over the mode.
#pragma once

#include <stdint.h>

#include "screen/screen_state.h"

namespace kel {

uint16_t query_video_mode(screen_state& s);
void set_video_mode(screen_state& s, uint16_t mode);
uint16_t query_display_page(screen_state& s);
void set_display_page(screen_state& s, uint16_t page);

// 1 when a pop-up must not open over the mode now in force.
uint16_t video_mode_refused(screen_state& s);

}  // namespace kel
