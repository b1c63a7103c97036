// The cell primitives every drawing ends in.  Each goes through the BIOS, straight to
// video memory, or straight to video memory with a retrace wait before every byte,
// as the installation settings say.
#pragma once

#include <stdint.h>

#include "screen/screen_state.h"

namespace kel {

struct screen_cell {
    uint8_t ch;
    uint8_t attr;
};

// n cells from the cursor on: character and _vidattr, the character only, or _vidattr
// only.  The cursor advances n.  A count of 0 (or less) writes nothing and only sets
// the cursor again.
void put_cell(screen_state& s, uint8_t ch, int16_t n);
void put_char(screen_state& s, uint8_t ch, int16_t n);
void put_attr(screen_state& s, int16_t n);

// The cell under the cursor; the cursor advances one column.
screen_cell get_cell(screen_state& s);

// n cells (2n bytes: character, attribute) from (row, col) on, into or out of a
// buffer.  The cursor is left at (row, col).
void read_cells(screen_state& s, int16_t row, int16_t col, uint8_t* buffer, int16_t n);
void write_cells(screen_state& s, int16_t row, int16_t col, const uint8_t* buffer, int16_t n);
// Either of the two: onto the screen from the buffer, or from the screen into it.
void copy_cells(screen_state& s, int16_t row, int16_t col, uint8_t* buffer, int16_t n, bool to_screen);

}  // namespace kel
