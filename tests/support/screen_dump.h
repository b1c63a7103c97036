// A readable picture of the emulated screen for tests: the active page of the mode in
// force as 25 lines of text, a parallel picture of the attributes, and the cursor.
//
// Text: every cell's code page 437 byte as its Unicode glyph in UTF-8 (ASCII stays
// ASCII; box drawing, arrows and the control-range glyphs become ─ ║ ↑ ☺ ...; bytes
// 00h and FFh show as a space), trailing blanks removed.  Attributes: two upper-case
// hex digits per cell, every cell of the row.
#pragma once

#include <cstdint>
#include <string>

#include "pc/machine.h"

namespace pc {

const int DUMP_ROWS = 25;

struct screen_dump {
    int columns = 80;
    std::string lines[DUMP_ROWS];
    std::string attrs[DUMP_ROWS];
    int cursor_row = 0;
    int cursor_col = 0;

    // The lines joined with '\n' (for a whole-screen comparison in a failure message).
    std::string text() const;
    bool operator==(const screen_dump&) const = default;
};

// `segment` 0: the segment of the mode in force (B000h in mode 7, else B800h); a
// program that moved its video segment (the Morvo 2000) is dumped by naming it.
screen_dump dump_screen(machine& m, uint16_t segment = 0);

// `count` cells of the active page from (row, col) on, as UTF-8 (blanks kept).
std::string screen_cells_text(machine& m, int row, int col, int count, uint16_t segment = 0);

// The glyph of one code page 437 byte, in UTF-8.
std::string cp437_glyph(uint8_t byte);

}  // namespace pc
