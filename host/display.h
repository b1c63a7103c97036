// The emulated PC's text screen shown in the real terminal.
//
// The emulated video memory stays the one source of truth: every refresh compares
// the active page of the mode in force with what the terminal was last sent and
// draws only the cells that differ, then places the terminal cursor where the BIOS
// cursor of the active page is, with the BIOS cursor shape (hidden, underline or
// block).  Cells are drawn through ncurses (wide-character build): the code page 437
// glyph of each byte (never a raw control byte), the 16 foreground and 8 background
// colours with blink in colour modes, underline / bold / reverse / blink in mode 7.
// Graphics modes are not drawn (the screen shows blank).
//
// The display uses the ncurses screen in force (stdscr) and needs 80 columns.  With
// 25 rows or more it shows the whole screen at the top left; with exactly 24 rows it
// shows rows 0-23, or, while `set_bottom_row_shown(true)`, row 24 in place of row 23.
#pragma once

#include <cstdint>

#include "pc/machine.h"

namespace host {

const int SCREEN_ROWS = 25;
const int SCREEN_COLS = 80;

class display {
public:
    explicit display(pc::machine& m);
    // Sets up colours and clears the terminal; the next refresh draws every cell.
    void start();
    // Draws what changed since the last refresh, moves the cursor, and updates the
    // terminal.
    void refresh();
    // Forget what the terminal shows (after a resize or a redraw request).
    void invalidate();
    void set_bottom_row_shown(bool shown);
    // Cells sent to the terminal since start (for measurement).
    uint64_t cells_written() const;
};

// Why a terminal of this size cannot show the display, or null when it can.
const char* terminal_size_problem(int rows, int cols);

}  // namespace host
