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

#include <array>
#include <cstdint>

#include "pc/bios_video.h"
#include "pc/machine.h"
#include "platform/text_modes.h"

namespace host {

const int SCREEN_ROWS = pc::TEXT_ROWS;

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

private:
    // What one terminal cell was last sent: character, attribute and whether it was
    // drawn the monochrome way; UNKNOWN when the terminal's content is not known.
    using shown_cell = uint32_t;
    static constexpr shown_cell UNKNOWN = 0xFFFFFFFFu;

    void draw_changed_cells();
    void draw_row(int term_row, const shown_cell* wanted);
    void place_cursor();
    short color_pair(uint8_t fg, uint8_t bg);

    pc::machine& machine_;
    std::array<shown_cell, SCREEN_ROWS * kel::TEXT_COLUMNS> shown_;
    bool bottom_row_shown_ = false;
    uint64_t cells_written_ = 0;
    bool utf8_ = true;  // the terminal's character set; otherwise see narrow_glyphs.h
    // The terminal size the shadow copy was made for.
    int shown_lines_ = 0;
    int shown_cols_ = 0;
    // Colour pairs made so far, by background * 16 + foreground (0: none yet).
    std::array<short, 128> pairs_{};
    short next_pair_ = 1;
    bool colors_ = false;
    bool bright_colors_ = false;  // 16 foreground colours; otherwise bold for bright
    int cursor_visibility_ = -1;  // as last given to curs_set
};

// Why a terminal of this size cannot show the display, or null when it can.
const char* terminal_size_problem(int rows, int cols);

}  // namespace host
