// The video mode and display page in force, the screen geometry that follows from
// the mode, and the test of whether a pop-up may open over the mode.
#pragma once

#include <stdint.h>

#include "kernel/kernel_state.h"

namespace kel {

uint16_t query_video_mode(kernel_state& k);
void set_video_mode(kernel_state& k, uint16_t mode);
uint16_t query_display_page(kernel_state& k);
void set_display_page(kernel_state& k, uint16_t page);

// 1 when a pop-up must not open over the mode now in force.
uint16_t video_mode_refused(kernel_state& k);

// The 80-column text modes a pop-up draws in as they are: 2, 3 and 7.
bool is_popup_text_mode(uint16_t mode);

}  // namespace kel
