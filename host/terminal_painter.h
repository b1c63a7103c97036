// Drawing over the real terminal while the program underneath is paused: PC cells of
// a pop-up, the program's own cells again at full fidelity, and the terminal's state
// handed back as the program left it.  Cursor motion, colours and renditions of PC
// cells use the terminal's terminfo capabilities; what terminfo has no capability
// for (the program's own SGR pen, origin mode, character set designations, cursor
// visibility without side effects) is written as the control sequences the program
// itself used.
//
// Output collects here until it is taken.  Needs setupterm for the terminal first.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "host/child_screen.h"
#include "host/narrow_glyphs.h"
#include "host/sgr_pen.h"

namespace host {

class terminal_painter {
public:
    // `utf8`: the terminal takes UTF-8 (else PC glyphs go as ASCII look-alikes).
    explicit terminal_painter(bool utf8);

    // Takes the terminal over from the program for drawing: origin and insert mode
    // off, the ASCII character set in use.
    void begin(const child_screen& program);
    // PC cells at terminal row `row` from column `col`.
    void pc_cells(int row, int col, const uint16_t* words, int count, bool mono);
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
    // `count` line feeds at the last of `rows` rows: what the terminal shows above
    // goes into its scrollback.
    void scroll_into_history(int rows, int count);
    // A line of plain text over row `row`, the rest of the row cleared.
    void notice(int row, const char* text);
    void place_cursor(int row, int col, bool visible);
    // Whether the terminal has an alternate screen to draw on (terminfo's smcup).
    static bool has_alternate_screen();
    // Onto the terminal's alternate screen and back to its main screen, by a form that
    // keeps the cursor save slot the program may use: 1047, or where it puts the
    // cursor back as it was (`restoring_cursor`, see alternate_screen_restores_cursor)
    // 1049.  The main screen comes back as the terminal kept it.
    void enter_alternate_screen(bool restoring_cursor);
    void leave_alternate_screen(bool restoring_cursor);
    // The terminal's state back as the program has it: pen, character sets, modes,
    // cursor place and visibility.  The cursor goes to `at` (where the terminal said
    // it was, row and column from 0; a column past the last means it waited to wrap)
    // when given, else where the model has it; it stays where it is when
    // `cursor_in_place` (unless origin mode, which homes it, or a wait to wrap).
    void hand_back(const child_screen& program, const VTermPos* at = nullptr, bool cursor_in_place = false);

    // What collected, and the same taken out to be written.
    const std::string& pending() const { return out_; }
    std::string take_pending() { return std::exchange(out_, std::string()); }

private:
    static bool can_run_on(const child_screen& program, int row);
    int run_on(const child_screen& program, int row);
    void capability(const char* name);
    void capability(const char* name, int a);
    void move(int row, int col);
    void move_in_origin_mode(const child_screen& program, int row, int col);
    void program_pen(const sgr_pen& pen);
    void g0_line_drawing(bool on);
    void narrow(uint8_t cp437);
    char alternate_char(line_drawing line) const;
    void glyphs(const child_screen& program, const screen_cell& cell);
    void blanks(const child_screen& program, const screen_cell& cell, int count, bool to_row_end);
    void wait_over_blank(const child_screen& program, const screen_cell& cell);

    bool utf8_;
    int colors_;
    // The terminal's pen and G0 set while drawing.
    bool pen_known_ = false;
    sgr_pen pen_;
    bool g0_line_drawing_ = false;
    bool alternate_charset_ = false;  // smacs in force while drawing PC cells
    bool alternate_charset_enabled_ = false;  // enacs sent: G1 to be given back
    std::string out_;
};

// Whether the terminal's 1049 saves the cursor in a slot of its own (tmux), apart
// from the program's ESC 7: entering the alternate screen by it then puts the cursor
// back exactly when it leaves.
bool alternate_screen_restores_cursor(terminal_flavour flavour);

// Loads the terminfo entry of terminal type `type` for painting, without a terminal
// (a session's terminal loads its own); false when there is none.
bool use_terminal_type(const char* type);

}  // namespace host
