// The screen picture of screen_dump.h, read straight from video memory and the BIOS
// data area.
#include "tests/support/screen_dump.h"

#include <cstdio>

#include "pc/cp437.h"

namespace pc {

namespace {

// Words lie low byte first. The cast keeps the second offset within 16 bits.
uint16_t bda_word(machine& m, uint16_t off) {
    return uint16_t(m.byte_at(BIOS_DATA_SEG, off) | (m.byte_at(BIOS_DATA_SEG, uint16_t(off + 1)) << 8));
}

// Where cell (row, col) of the active page lies.
struct screen_place {
    uint16_t seg;
    uint16_t start;
    int columns;
};

// Naming a segment replaces only the segment; page start and width still come from the BIOS data
// area.
screen_place active_screen(machine& m, uint16_t segment) {
    uint8_t mode = m.byte_at(BIOS_DATA_SEG, BDA_VIDEO_MODE);
    if (segment == 0) segment = mode == 7 ? kel::MONO_TEXT_SEGMENT : kel::COLOR_TEXT_SEGMENT;
    return screen_place{segment, bda_word(m, BDA_PAGE_START), int(bda_word(m, BDA_SCREEN_COLS))};
}

// A cell takes two bytes, character then attribute. With 80 columns and a page start of 0, row 1,
// column 2 is at (80 + 2) * 2 = 164.
uint16_t cell_at(const screen_place& s, int row, int col) {
    return uint16_t(s.start + (row * s.columns + col) * 2);
}

}  // namespace

std::string cp437_glyph(uint8_t byte) {
    char utf8[4];
    // The call fills the buffer and returns the length, which is needed because the bytes are not
    // treated as a terminated string.
    return std::string(utf8, cp437_utf8(byte, utf8));
}

std::string screen_cells_text(machine& m, int row, int col, int count, uint16_t segment) {
    screen_place s = active_screen(m, segment);
    std::string out;
    // Addresses run on from the first cell, so a count past the row's end continues in the next
    // row.
    for (int i = 0; i < count; ++i) out += cp437_glyph(m.byte_at(s.seg, uint16_t(cell_at(s, row, col) + i * 2)));
    return out;
}

screen_dump dump_screen(machine& m, uint16_t segment) {
    screen_place s = active_screen(m, segment);
    screen_dump d;
    d.columns = s.columns;
    for (int row = 0; row < DUMP_ROWS; ++row) {
        std::string& line = d.lines[row];
        // Holds a length in bytes, not a column, since one glyph may take several UTF-8 bytes. It
        // stays -1 on a blank row, which is then cut to nothing.
        int last_non_blank = -1;
        for (int col = 0; col < s.columns; ++col) {
            uint16_t at = cell_at(s, row, col);
            uint8_t ch = m.byte_at(s.seg, at);
            line += cp437_glyph(ch);
            if (ch != 0x20 && ch != 0x00 && ch != 0xFF) last_non_blank = int(line.size());
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02X", m.byte_at(s.seg, uint16_t(at + 1)));
            d.attrs[row] += hex;
        }
        line.resize(size_t(last_non_blank < 0 ? 0 : last_non_blank));
    }
    uint8_t page = m.byte_at(BIOS_DATA_SEG, BDA_ACTIVE_PAGE);
    // The BIOS keeps one cursor word per page for eight pages, row in the high byte: 0A0Bh is row
    // 10, column 11.
    uint16_t cursor = bda_word(m, uint16_t(BDA_CURSOR_POS + (page & 7) * 2));
    d.cursor_row = cursor >> 8;
    d.cursor_col = cursor & 0xFF;
    return d;
}

std::string screen_dump::text() const {
    std::string out;
    for (int row = 0; row < DUMP_ROWS; ++row) {
        out += lines[row];
        out += '\n';
    }
    return out;
}

}  // namespace pc
