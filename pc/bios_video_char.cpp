// INT 10h character services: read and write at the cursor, and teletype output.
// In graphics modes nothing is drawn: video memory keeps its bytes, only the cursor
// moves.
#include "pc/bios_video.h"

namespace pc {

namespace {

const uint8_t BEL = 0x07;
const uint8_t BS = 0x08;
const uint8_t LF = 0x0A;
const uint8_t CR = 0x0D;

bool valid_page(uint8_t page) { return page < VIDEO_PAGES; }

// Moves rows 1-24 of a page up by one and blanks row 24 with `attr`.
void scroll_page_up(machine& m, uint8_t page, uint8_t attr) {
    uint8_t mode = video_mode(m);
    if (!is_text_mode(mode)) return;
    uint16_t seg = mode_segment(mode);
    uint16_t cols = screen_columns(m);
    for (uint8_t row = 1; row < TEXT_ROWS; ++row) {
        for (uint16_t col = 0; col < cols; ++col) {
            uint16_t from = cell_offset(m, page, row, uint8_t(col));
            uint16_t to = cell_offset(m, page, uint8_t(row - 1), uint8_t(col));
            m.byte_at(seg, to) = m.byte_at(seg, from);
            m.byte_at(seg, uint16_t(to + 1)) = m.byte_at(seg, uint16_t(from + 1));
        }
    }
    for (uint16_t col = 0; col < cols; ++col) {
        uint16_t at = cell_offset(m, page, uint8_t(TEXT_ROWS - 1), uint8_t(col));
        m.byte_at(seg, at) = BLANK_CHAR;
        m.byte_at(seg, uint16_t(at + 1)) = attr;
    }
}

uint8_t attr_at(machine& m, uint8_t page, cursor_pos pos) {
    uint8_t mode = video_mode(m);
    if (!is_text_mode(mode)) return 0;
    return m.byte_at(mode_segment(mode), uint16_t(cell_offset(m, page, pos.row, pos.col) + 1));
}

// The next line; at the bottom the page scrolls, the new row taking the attribute of
// the cell the cursor lands on, as the PC BIOS does.
void line_feed(machine& m, uint8_t page, cursor_pos& pos) {
    if (pos.row + 1 < TEXT_ROWS) {
        ++pos.row;
        return;
    }
    pos.row = uint8_t(TEXT_ROWS - 1);
    scroll_page_up(m, page, attr_at(m, page, pos));
}

void put_char_only(machine& m, uint8_t page, cursor_pos pos, uint8_t ch) {
    uint8_t mode = video_mode(m);
    if (!is_text_mode(mode)) return;
    m.byte_at(mode_segment(mode), cell_offset(m, page, pos.row, pos.col)) = ch;
}

}  // namespace

void int10_read_char_attr(machine& m, kel::regs& r) {
    uint8_t mode = video_mode(m);
    if (!valid_page(r.bh()) || !is_text_mode(mode)) {
        r.ax = 0;  // no character is recognised on a graphics screen
        return;
    }
    cursor_pos pos = get_page_cursor(m, r.bh());
    uint16_t at = cell_offset(m, r.bh(), pos.row, pos.col);
    uint16_t seg = mode_segment(mode);
    r.set_al(m.byte_at(seg, at));
    r.set_ah(m.byte_at(seg, uint16_t(at + 1)));
}

void int10_write_cells(machine& m, kel::regs& r, bool with_attr) {
    uint8_t mode = video_mode(m);
    if (!valid_page(r.bh()) || !is_text_mode(mode)) return;
    cursor_pos pos = get_page_cursor(m, r.bh());
    uint16_t seg = mode_segment(mode);
    // The run goes on in memory order past the end of a row; it stops at the end of
    // the text video memory rather than writing into whatever lies beyond.
    uint32_t at = cell_offset(m, r.bh(), pos.row, pos.col);
    for (uint32_t n = 0; n < r.cx && at + 1 < VIDEO_WINDOW_BYTES; ++n, at += 2) {
        m.byte_at(seg, uint16_t(at)) = r.al();
        if (with_attr) m.byte_at(seg, uint16_t(at + 1)) = r.bl();
    }
}

void int10_teletype_output(machine& m, uint8_t ch, uint8_t page) {
    m.the_host().teletype_output(ch);
    if (!valid_page(page)) return;
    cursor_pos pos = get_page_cursor(m, page);
    switch (ch) {
    case BEL: return;
    case BS:
        if (pos.col > 0) --pos.col;
        break;
    case CR: pos.col = 0; break;
    case LF: line_feed(m, page, pos); break;
    default:
        // Teletype keeps the attribute of the cell it writes into.
        put_char_only(m, page, pos, ch);
        if (pos.col + 1 < screen_columns(m)) {
            ++pos.col;
        } else {
            pos.col = 0;
            line_feed(m, page, pos);
        }
        break;
    }
    set_page_cursor(m, page, pos);
}

}  // namespace pc
