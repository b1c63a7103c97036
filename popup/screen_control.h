// The screen-control menu: moving the top window and changing the main and highlight
// colours of the application in front, each with its own bottom line.
#pragma once

#include <stdint.h>

#include "resident/kernel_state.h"

namespace kel {

// The menu over the top window; nothing while it is already open or when that window
// may not be moved.  ESC leaves one level at a time.  Called by the key reader only.
void screen_control(kernel_state& k);

// One key of a colour menu for app's main (which 0) or highlight (which 1) record:
// the arrow keys and keypad digits step the foreground (up, down) or background
// (right, left), and the top window and the bottom line follow at once.  On a
// monochrome display every such key swaps normal and reverse video instead.
void change_color(screen_state& s, popup_app* app, int16_t key, int16_t which);

// Cells of the rectangle showing old_attr (blink aside) get new_attr, keeping their
// blink; the cursor ends at (row, col).
void recolor_cells(screen_state& s, int16_t row, int16_t col, int16_t width, int16_t height,
                   uint8_t old_attr, uint8_t new_attr);

// Monochrome only: normal and reverse video swapped between app's two records, and on
// the top window and the bottom line.
void toggle_mono_colors(screen_state& s, popup_app* app);

// Monochrome only: each cell of the rectangle turned between normal and reverse
// video, its intensity and blink kept; the cursor ends at (row, col).
void invert_mono_cells(screen_state& s, int16_t row, int16_t col, int16_t width, int16_t height);

}  // namespace kel
