// Which terminal cells of the view need drawing: a pure decision, apart from drawing.
//
// Each view cell shows a PC cell (the pop-up's) or the program's own cell.  `shown`
// holds, per view cell, what the terminal has there now, and the plan lists the
// cells to change, in runs along a row, to make it what is wanted.
#pragma once

#include <cstdint>
#include <vector>

#include "host/session/pc_view.h"

namespace host {

// What one view cell shows on the terminal: the program's cell, a PC cell word, or
// nothing right (half of the program's wide character whose other half a PC cell
// covers: the terminal blanked it).
struct shown_cell {
    enum kind_t : uint8_t { program, pc, blanked };
    kind_t kind = program;
    uint16_t word = 0;

    bool operator==(const shown_cell&) const = default;
};

using shown_cells = std::array<shown_cell, VIEW_ROWS * kel::TEXT_COLUMNS>;

// Cells [col, col + length) of view row `row` to show `pc` cells (from the PC
// screen) or the program's cells.
struct overlay_run {
    int row;  // view row: terminal row g.top + row
    int col;  // view column: terminal column g.left + col (left of the view when negative)
    int length;
    bool pc;
    // For the program's cells: a wide character cut by the run's first or last cell
    // is drawn whole (its other half shows the program's screen too), or else that
    // cell is drawn blank.
    bool whole_at_start = false;
    bool whole_at_end = false;
    // The terminal's whole row, erased and drawn again from the program's screen.
    bool whole_row = false;
};

// The runs that bring the terminal from `shown` to `want` (which holds program and
// PC cells only); `shown` is updated to match.  `screen` (may be null) tells where
// the program has wide characters.
void plan_overlay(const view_geometry& g, const shown_cells& want, const child_screen* screen, shown_cells& shown,
                  std::vector<overlay_run>& runs);

}  // namespace host
