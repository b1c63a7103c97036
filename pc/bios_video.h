// What the INT 10h services share: the geometry of the mode in force and the cursor
// of each page, all read from and kept in the BIOS data area.
#pragma once

#include <cstdint>

#include "pc/machine.h"
#include "platform/platform.h"

namespace pc {

const uint16_t TEXT_ROWS = 25;
const uint8_t VIDEO_PAGES = 8;
const uint16_t VIDEO_WINDOW_BYTES = 0x8000;  // text video memory behind each segment
const uint8_t BLANK_CHAR = 0x20;
const uint8_t BLANK_ATTR = 0x07;

uint16_t bda_word(machine& m, uint16_t off);
void set_bda_word(machine& m, uint16_t off, uint16_t value);

uint8_t video_mode(machine& m);
bool is_text_mode(uint8_t mode);       // 0-3 and 7
uint16_t mode_segment(uint8_t mode);   // B000h for mode 7, B800h for the others
uint16_t screen_columns(machine& m);

// Cursor of a page (0-7): row and column.
struct cursor_pos {
    uint8_t row = 0;
    uint8_t col = 0;
};
cursor_pos get_page_cursor(machine& m, uint8_t page);
void set_page_cursor(machine& m, uint8_t page, cursor_pos pos);

// Offset in the mode's segment of cell (row, col) of a page.
uint16_t cell_offset(machine& m, uint8_t page, uint8_t row, uint8_t col);

// 08h: AL character, AH attribute at the cursor of page BH.
void int10_read_char_attr(machine& m, kel::regs& r);
// 09h (with_attr) and 0Ah: CX cells of AL (and BL) from the cursor of page BH on.
void int10_write_cells(machine& m, kel::regs& r, bool with_attr);

// Teletype output of one character on a page, as INT 10h 0Eh does it.
void int10_teletype_output(machine& m, uint8_t ch, uint8_t page);

}  // namespace pc
