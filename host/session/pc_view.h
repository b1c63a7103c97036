// The emulated PC's 80 × 25 text screen as a view onto the program's screen, anchored
// to the terminal's bottom-right corner: PC column 0 is terminal column W - 80 and PC
// row 0 terminal row H - 25, so a pop-up's window opens at the right side and its
// bottom line lies on the terminal's last row.  On a terminal of 24 rows the view
// starts at the top and its last row shows PC row 23, or PC row 24 while a pop-up's
// bottom line is in use.
//
// Before a pop-up can run, the view is filled from the program's screen with code
// page 437 look-alikes (copy_to), and what was put there is remembered, so that
// while a pop-up is open the cells it changed are known.
#pragma once

#include <array>
#include <cstdint>

#include "host/session/child_screen.h"
#include "pc/bios_video.h"
#include "pc/machine.h"
#include "platform/text_modes.h"

namespace host {

const int VIEW_ROWS = pc::TEXT_ROWS;
const int VIEW_MIN_ROWS = 24;

struct view_geometry {
    int term_rows = 0;
    int term_cols = 0;
    int top = 0;   // terminal row of PC row 0
    int left = 0;  // terminal column of PC column 0
    bool bottom_row_shown = false;

    bool operator==(const view_geometry&) const = default;
    // The terminal can show a pop-up: 80 × 24 or more.
    bool fits() const { return term_rows >= VIEW_MIN_ROWS && term_cols >= kel::TEXT_COLUMNS; }
    // Terminal rows the view covers, from `top`.
    int rows() const { return term_rows >= VIEW_ROWS ? VIEW_ROWS : term_rows; }
    // The PC row terminal row top + r shows (r < rows()).
    int pc_row(int r) const { return term_rows == VIEW_MIN_ROWS && r == VIEW_MIN_ROWS - 1 && bottom_row_shown ? VIEW_ROWS - 1 : r; }
};

view_geometry view_on(int term_rows, int term_cols, bool bottom_row_shown);

using view_cells = std::array<uint16_t, VIEW_ROWS * kel::TEXT_COLUMNS>;

class pc_view {
public:
    // Copies what changed on `screen` (all of it after a change of geometry) into
    // m's page 0, and the program's cursor into the BIOS cursor.
    void copy_to(pc::machine& m, child_screen& screen, const view_geometry& g);
    // What the last copies put into each PC cell.
    const view_cells& put() const { return put_; }
    // The next copy copies everything.
    void invalidate() { valid_ = false; }

private:
    view_cells put_{};
    view_geometry copied_for_;
    bool valid_ = false;
    bool cursor_visible_ = true;
    bool cursor_shown_visible_ = true;
    int cursor_row_ = -1;
    int cursor_col_ = -1;
    uint16_t visible_shape_ = 0;
};

// The cells of m's page 0 as they are now (blank outside an 80-column text mode).
void read_pc_cells(pc::machine& m, view_cells& cells);

}  // namespace host
