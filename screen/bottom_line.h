// Screen row 24 during a pop-up: the standard bottom line with the key labels and the
// banner, and the bottom line of the help pages.
#pragma once

#include <stdint.h>

#include "kernel/kernel_state.h"

namespace kel {

void clear_bottom_line(kernel_state& k);
void bottom_line_goto(kernel_state& k, int16_t col);
// The standard line, or the help line while the help pages show.  The colour
// selection of the current application is as it was before.
void draw_status_line(kernel_state& k);
void draw_help_line(kernel_state& k);

}  // namespace kel
