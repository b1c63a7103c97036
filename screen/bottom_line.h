// Screen row 24 during a pop-up: the standard bottom line with the key labels and the
// banner, and the bottom line of the help pages.
#pragma once

#include <stdint.h>

#include "screen/screen_state.h"

namespace kel {

// Blanks row 24 for a bottom line, and tells the platform that the row is in use by
// a pop-up (the last window's close gives it back).
void clear_bottom_line(screen_state& s);
void bottom_line_goto(screen_state& s, int16_t col);
// The standard line, or the help line while the help pages show, in the colours of
// the chain's current application, whose colour selection is as it was before.
void draw_status_line(screen_state& s, const popup_chain& chain);
void draw_help_line(screen_state& s, const popup_chain& chain);

}  // namespace kel
