// Windows: rectangles of the screen whose former contents are saved when they open
// and put back when they close, on a stack with the top window current.
#pragma once

#include <stdint.h>

#include "kernel/kernel_state.h"

namespace kel {

// A closed window at (row, col), clamped to the screen (its top row clear of the
// bottom line), with its save buffers; null when memory or the geometry cannot be had.
window* create_window(kernel_state& k, int16_t row, int16_t col, int16_t width, int16_t height);

// Pushes w and saves the cells it covers, row 24 and the cursor.  Nothing is drawn.
void open_window(kernel_state& k, window* w);
// Restores what the top window covered, row 24 and the cursor, and pops it.
void close_window(kernel_state& k);
// Closes top windows down to and including w; nothing when w is not on the stack.
void close_windows_to(kernel_state& k, window* w);
uint16_t window_visible(const kernel_state& k);

// Relative to the top window; each does nothing unless a window is visible.
void window_goto(kernel_state& k, int16_t rel_row, int16_t rel_col);
void fill_window(kernel_state& k, uint8_t ch);
void frame_window(kernel_state& k, const uint8_t* style);

}  // namespace kel
