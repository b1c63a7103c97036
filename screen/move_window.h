// Moving the top window with its contents, repairing the screen it uncovers.
#pragma once

#include <stdint.h>

#include "screen/screen_state.h"

namespace kel {

// Clamped to the screen, the window's last row kept clear of the bottom line.  The
// cursor travels with the window.  Nothing happens for a window that is not movable.
void move_window_to(screen_state& s, int16_t new_row, int16_t new_col);
void move_window_by(screen_state& s, int16_t d_row, int16_t d_col);

}  // namespace kel
