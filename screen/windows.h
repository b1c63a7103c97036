// Windows: rectangles of the screen whose former contents are saved when they open
// and put back when they close, on a stack with the top window current.
#pragma once

#include <stdint.h>

#include "screen/screen_state.h"

namespace kel {

// A closed window at (row, col), clamped to the screen (its top row clear of the
// bottom line), with its save buffers; null when memory or the geometry cannot be had.
window* create_window(screen_state& s, int16_t row, int16_t col, int16_t width, int16_t height);

// Pushes w and saves the cells it covers, row 24 and the cursor.  Nothing is drawn.
void open_window(screen_state& s, window* w);
// Restores what the top window covered, row 24 and the cursor, and pops it.  When
// no window is left open, the platform learns that row 24 is free again.
void close_window(screen_state& s);
// Closes top windows down to and including w; nothing when w is not on the stack.
void close_windows_to(screen_state& s, window* w);
uint16_t window_visible(const screen_state& s);

// The text before the interrupted program's cursor on its row, as the program left
// it beneath the open windows and the bottom line: each cell from the save of the
// lowest open window that covers it (the one that saved the program's own cell; every
// window saves row 24), else from the screen, up to the cursor the lowest window found
// when it opened.  Its last `room` characters into `text`; how many (none without an
// open window).
int16_t text_beneath_windows(screen_state& s, uint8_t* text, int16_t room);

// Relative to the top window; each does nothing unless a window is visible.
void window_goto(screen_state& s, int16_t rel_row, int16_t rel_col);
void fill_window(screen_state& s, uint8_t ch);
void frame_window(screen_state& s, const uint8_t* style);

}  // namespace kel
