// The program's own screen drawn over the real terminal while the program is paused,
// at full fidelity, and the terminal's state handed back as the program left it.
// Cursor motion goes through terminfo (terminal_painter); the program's SGR pen,
// origin mode and character set designations are written as the control sequences
// the program itself used.
#pragma once

#include "host/session/child_screen.h"
#include "host/terminal/terminal_painter.h"

namespace host {

class program_painter : public terminal_painter {
public:
    using terminal_painter::terminal_painter;

    // Takes the terminal over from the program for drawing: origin and insert mode
    // off, the ASCII character set in use.
    void begin(const child_screen& program);
    // The program's cells [col, col + count) of its row `row`; a wide character cut
    // at either end is drawn whole where `whole_at_start`/`whole_at_end` allow it,
    // else blank.
    void program_cells(const child_screen& program, int row, int col, int count, bool whole_at_start,
                       bool whole_at_end);
    // The program's row `row` drawn again whole: erased, then its cells up to the
    // last it drew (a terminal then keeps the row as the program left it).  A row
    // that ran on into the next, or that the row above ran on into, is marked so again
    // where `wraps_again` (the glyphs on either side of the row end are drawn again).
    void program_row(const child_screen& program, int row, bool wraps_again = false);
    // Every cell of the program's screen.
    void program_screen(const child_screen& program);
    // The terminal's state back as the program has it: pen, character sets, modes,
    // cursor place and visibility.  The cursor goes to `at` (where the terminal said
    // it was, row and column from 0; a column past the last means it waited to wrap)
    // when given, else where the model has it; it stays where it is when
    // `cursor_in_place` (unless origin mode, which homes it, or a wait to wrap).
    void hand_back(const child_screen& program, const VTermPos* at = nullptr, bool cursor_in_place = false);

private:
    static bool can_run_on(const child_screen& program, int row);
    void written_as_before(const child_screen& program, int row);
    int run_on(const child_screen& program, int row);
    int run_on_wrapping(const child_screen& program, int row);
    void move_in_origin_mode(const child_screen& program, int row, int col);
    void glyphs(const child_screen& program, const screen_cell& cell);
    void blanks(const child_screen& program, const screen_cell& cell, int count, bool to_row_end);
    void wait_over_blank(const child_screen& program, VTermPos at);

    bool row_erased_ = false;  // the row being drawn was erased whole, in the plain pen
};

}  // namespace host
