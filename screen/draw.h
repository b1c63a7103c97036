// Screen-absolute drawing.  Each operation is one update bracket and ends by moving
// the cursor to its stated place: (row, col) unless noted.
#pragma once

#include <stdint.h>

#include "screen/screen_state.h"

namespace kel {

void draw_hline(screen_state& s, int16_t row, int16_t col, int16_t n, uint8_t ch);
// Cursor afterwards: (row + n, col).
void draw_vline(screen_state& s, int16_t row, int16_t col, int16_t n, uint8_t ch);
void fill_rect(screen_state& s, int16_t row, int16_t col, int16_t width, int16_t height,
               uint8_t ch);
// Corners and edges in the current attribute; the inside is not touched.
void draw_frame(screen_state& s, int16_t row, int16_t col, int16_t width, int16_t height,
                const uint8_t* style);
// width × height cells, row by row, 2 bytes each.
void read_rect(screen_state& s, int16_t row, int16_t col, int16_t width, int16_t height,
               uint8_t* buffer);
void write_rect(screen_state& s, int16_t row, int16_t col, int16_t width, int16_t height,
                const uint8_t* buffer);
// Every byte of the text as a cell, from the cursor on, wrapping at the end of a row;
// the cursor ends just past the last character.  The _chars form keeps attributes.
void write_string(screen_state& s, const char* text);
void write_string_chars(screen_state& s, const char* text);

}  // namespace kel
