// The text before the program's cursor, as the model of its screen has it: what F3
// in a pop-up reads, at any size of the terminal and wherever the cursor stands, also
// outside the PC's 80 x 25 view onto the screen.
//
// The characters of the cursor's line up to the cursor, as each cell's code page 437
// look-alike (the right half of a wide character is no character of its own).  The
// line goes back over rows whose text ran on into the next (a line of input longer
// than the terminal is wide); a cursor waiting to wrap after the last column has the
// row's last glyph before it.
#pragma once

#include <cstdint>
#include <functional>

#include "host/session/child_screen.h"

namespace host {

// Row r's cells, `cols` of them.
using row_cells = std::function<const screen_cell*(int r)>;

// The last `room` characters before `at` (whose column may be `cols`: after the last
// one) into `text`, the one just before it last; how many.
int text_before(const row_cells& rows, int cols, VTermPos at, uint8_t* text, int room);

// The same on the program's screen, before its cursor.
int text_before_cursor(const child_screen& screen, uint8_t* text, int room);

}  // namespace host
