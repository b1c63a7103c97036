// INT 10h, the BIOS video service: modes, cursor, pages, and the dispatcher.
// Character output is in pc/bios_video_char.cpp.
#include "pc/bios_video.h"

#include "pc/machine_state.h"
#include "platform/cursor_shapes.h"
#include "platform/pc_services.h"
#include "platform/text_modes.h"

namespace pc {

namespace {

// The underline cursor a mode set gives: lines 6-7 of the colour adapter's 8-line
// cells, lines 11-12 of the monochrome adapter's 14-line cells.
const uint16_t COLOR_CRTC = 0x3D4;
const uint16_t MONO_CRTC = 0x3B4;

// Text columns, also in graphics modes: 320 dots wide (4, 5) hold 40, 640 (6) hold 80.
uint16_t mode_columns(uint8_t mode) { return mode <= 1 || mode == 4 || mode == 5 ? 40 : kel::TEXT_COLUMNS; }

// Bytes from one page to the next, which cell_offset and int10_set_active_page multiply by the
// page number. 40 x 25 cells take 2000 bytes and get 2048; 80 x 25 take 4000 and get 4096, so
// eight 80-column pages fill the 8000h window exactly.
uint16_t mode_page_size(uint8_t mode) {
    if (mode <= 1) return 0x0800;
    if (is_text_mode(mode)) return 0x1000;
    return 0x4000;  // one graphics page
}

// Covers the whole window, so all pages of a mode are cleared and not just page 0. Even offsets
// take the character, odd ones the attribute.
void fill_video_memory(machine& m, uint16_t seg, uint8_t ch, uint8_t attr) {
    for (uint32_t off = 0; off < VIDEO_WINDOW_BYTES; off += 2) {
        m.byte_at(seg, uint16_t(off)) = ch;
        m.byte_at(seg, uint16_t(off + 1)) = attr;
    }
}

void home_all_cursors(machine& m) {
    for (uint8_t p = 0; p < VIDEO_PAGES; ++p) set_page_cursor(m, p, cursor_pos{});
}

// Mode, geometry, page and cursor shape in the BIOS data area for one of the modes 0-7.
void set_mode_data(machine& m, uint8_t mode) {
    m.byte_at(BIOS_DATA_SEG, BDA_VIDEO_MODE) = mode;
    set_bda_word(m, BDA_SCREEN_COLS, mode_columns(mode));
    set_bda_word(m, BDA_PAGE_SIZE, mode_page_size(mode));
    set_bda_word(m, BDA_PAGE_START, 0);
    set_bda_word(m, BDA_CRTC_PORT, mode == kel::MONO_TEXT_MODE ? MONO_CRTC : COLOR_CRTC);
    // The data area holds the number of the last row, 24, rather than the count of 25.
    m.byte_at(BIOS_DATA_SEG, BDA_SCREEN_ROWS) = uint8_t(TEXT_ROWS - 1);
    m.byte_at(BIOS_DATA_SEG, BDA_ACTIVE_PAGE) = 0;
    set_bda_word(m, BDA_CURSOR_SHAPE, mode == kel::MONO_TEXT_MODE ? kel::MONO_CURSOR_SHAPE : kel::COLOR_CURSOR_SHAPE);
    home_all_cursors(m);
}

void int10_set_video_mode(machine& m, uint8_t mode) {
    if (mode > 7) {
        // A mode this PC does not know is recorded and nothing else changes.
        m.byte_at(BIOS_DATA_SEG, BDA_VIDEO_MODE) = mode;
        // With such a number recorded, is_text_mode is false, so page changes and cell reads or
        // writes are refused until a known mode is set; columns, page size and cursors stay those
        // of the mode before.
        return;
    }
    set_mode_data(m, mode);
    // Graphics modes keep their bytes in video memory; cleared means all zero.
    if (is_text_mode(mode))
        fill_video_memory(m, mode_segment(mode), BLANK_CHAR, BLANK_ATTR);
    else
        fill_video_memory(m, mode_segment(mode), 0, 0);
}

void int10_set_cursor_shape(machine& m, kel::regs& r) {
    set_bda_word(m, BDA_CURSOR_SHAPE, uint16_t((r.ch() << 8) | r.cl()));
}

void int10_set_cursor_pos(machine& m, kel::regs& r) {
    // The data area has eight cursor words; a higher page number would make set_page_cursor write
    // past them.
    if (r.bh() >= VIDEO_PAGES) return;
    set_page_cursor(m, r.bh(), cursor_pos{r.dh(), r.dl()});
}

void int10_get_cursor_pos(machine& m, kel::regs& r) {
    // A page out of range reads as row 0, column 0, while CX still gets the shape, which all pages
    // share.
    cursor_pos pos = r.bh() < VIDEO_PAGES ? get_page_cursor(m, r.bh()) : cursor_pos{};
    r.set_dh(pos.row);
    r.set_dl(pos.col);
    r.cx = bda_word(m, BDA_CURSOR_SHAPE);
}

// Only the page number and its start offset are recorded; no cells move. Page 2 in mode 3 starts
// at 2 * 1000h = 2000h, in mode 1 at 2 * 0800h = 1000h.
void int10_set_active_page(machine& m, uint8_t page) {
    if (page >= VIDEO_PAGES || !is_text_mode(video_mode(m))) return;
    m.byte_at(BIOS_DATA_SEG, BDA_ACTIVE_PAGE) = page;
    set_bda_word(m, BDA_PAGE_START, uint16_t(page * bda_word(m, BDA_PAGE_SIZE)));
}

void int10_get_video_mode(machine& m, kel::regs& r) {
    r.set_al(video_mode(m));
    r.set_ah(uint8_t(screen_columns(m)));
    r.set_bh(m.byte_at(BIOS_DATA_SEG, BDA_ACTIVE_PAGE));
}

}  // namespace

uint16_t bda_word(machine& m, uint16_t off) {
    return m.word_at(BIOS_DATA_SEG, off);
}

void set_bda_word(machine& m, uint16_t off, uint16_t value) {
    m.set_word_at(BIOS_DATA_SEG, off, value);
}

uint8_t video_mode(machine& m) { return m.byte_at(BIOS_DATA_SEG, BDA_VIDEO_MODE); }
// False for the graphics modes 4-6 and also for any number above 7.
bool is_text_mode(uint8_t mode) { return mode <= 3 || mode == kel::MONO_TEXT_MODE; }
uint16_t mode_segment(uint8_t mode) { return mode == kel::MONO_TEXT_MODE ? kel::MONO_TEXT_SEGMENT : kel::COLOR_TEXT_SEGMENT; }
uint16_t screen_columns(machine& m) { return bda_word(m, BDA_SCREEN_COLS); }

// One word per page, row in the high byte and column in the low: 0C28h is row 12, column 40.
cursor_pos get_page_cursor(machine& m, uint8_t page) {
    uint16_t word = bda_word(m, uint16_t(BDA_CURSOR_POS + page * 2));
    return cursor_pos{uint8_t(word >> 8), uint8_t(word)};
}

void set_page_cursor(machine& m, uint8_t page, cursor_pos pos) {
    set_bda_word(m, uint16_t(BDA_CURSOR_POS + page * 2), uint16_t((pos.row << 8) | pos.col));
}

// Follows the geometry in the data area, not the mode number. In mode 3, page 1, row 2, column 5
// gives 1000h + (2 * 80 + 5) * 2 = 114Ah. Row and column are taken as given, so callers bound what
// they write.
uint16_t cell_offset(machine& m, uint8_t page, uint8_t row, uint8_t col) {
    uint32_t page_start = uint32_t(page) * bda_word(m, BDA_PAGE_SIZE);
    return uint16_t(page_start + (uint32_t(row) * screen_columns(m) + col) * 2u);
}

// A mode set clears only its own segment, so both are blanked here and either display starts with
// blank cells.
void int10_power_on(machine& m) {
    set_mode_data(m, 3);
    fill_video_memory(m, kel::MONO_TEXT_SEGMENT, BLANK_CHAR, BLANK_ATTR);
    fill_video_memory(m, kel::COLOR_TEXT_SEGMENT, BLANK_CHAR, BLANK_ATTR);
}

void int10_handler(kel::regs& r, void* context) {
    machine& m = *static_cast<machine*>(context);
    // Counted before the dispatch, so calls to services that do nothing here are counted too.
    count_call(m, kel::VIDEO_SERVICE, r.ah());
    switch (r.ah()) {
    case kel::VIDEO_SET_MODE: int10_set_video_mode(m, r.al()); break;
    case kel::VIDEO_SET_CURSOR_SHAPE: int10_set_cursor_shape(m, r); break;
    case kel::VIDEO_SET_CURSOR_POS: int10_set_cursor_pos(m, r); break;
    case kel::VIDEO_GET_CURSOR_POS: int10_get_cursor_pos(m, r); break;
    case kel::VIDEO_SET_PAGE: int10_set_active_page(m, r.al()); break;
    case kel::VIDEO_READ_CELL: int10_read_char_attr(m, r); break;
    case kel::VIDEO_WRITE_CELLS: int10_write_cells(m, r, true); break;
    case kel::VIDEO_WRITE_CHARS: int10_write_cells(m, r, false); break;
    case kel::VIDEO_TELETYPE: int10_teletype_output(m, r.al(), r.bh()); break;
    case kel::VIDEO_GET_MODE: int10_get_video_mode(m, r); break;
    default: break;  // other video services change nothing here
    }
}

}  // namespace pc
