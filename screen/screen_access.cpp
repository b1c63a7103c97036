// The three ways to the screen.  The BIOS path places the cursor on each cell and
// lets INT 10h do the work; the direct paths compute the cell's offset from the
// cursor cache and step on in video-memory order, so a run past the end of a row
// goes on at the start of the next.
#include "screen/screen_access.h"

#include "platform/pc_services.h"
#include "platform/platform.h"
#include "screen/cursor.h"
#include "screen/video_memory.h"

namespace kel {

namespace {

bool bios_path(const screen_state& s) { return s.settings.bios_mode != 0; }
bool retrace(const screen_state& s) { return s.settings.retrace_wait != 0; }

uint16_t cursor_offset(const screen_state& s) {
    return cell_offset(s.video, s.video.cursor_row, s.video.cursor_col);
}

void bios_write(screen_state& s, uint8_t service, uint8_t ch, uint8_t attr, uint16_t count) {
    regs r;
    r.set_ah(service);
    r.set_al(ch);
    r.set_bl(attr);
    r.set_bh(uint8_t(s.video.display_page));
    r.cx = count;
    int86(VIDEO_SERVICE, r);
}

screen_cell bios_read(screen_state& s) {
    regs r;
    r.set_ah(VIDEO_READ_CELL);
    r.set_bh(uint8_t(s.video.display_page));
    int86(VIDEO_SERVICE, r);
    return screen_cell{r.al(), r.ah()};
}

// Writes the even (character) and/or odd (attribute) bytes of n cells from the
// cursor cell on.
void direct_write(screen_state& s, const uint8_t* ch, const uint8_t* attr, int16_t n) {
    uint16_t off = cursor_offset(s);
    bool wait = retrace(s);
    for (int16_t i = 0; i < n; ++i, off = uint16_t(off + 2)) {
        if (ch) video_poke(s.video, off, *ch, wait);
        if (attr) video_poke(s.video, uint16_t(off + 1), *attr, wait);
    }
}

}  // namespace

void put_cell(screen_state& s, uint8_t ch, int16_t n) {
    if (n < 0) n = 0;
    refresh_cursor(s);
    if (n > 0) {
        if (bios_path(s))
            bios_write(s, 0x09, ch, s.colors._vidattr, uint16_t(n));
        else
            direct_write(s, &ch, &s.colors._vidattr, n);
    }
    advance_cursor(s, n);
}

void put_char(screen_state& s, uint8_t ch, int16_t n) {
    if (n < 0) n = 0;
    refresh_cursor(s);
    if (n > 0) {
        if (bios_path(s))
            bios_write(s, 0x0A, ch, 0, uint16_t(n));
        else
            direct_write(s, &ch, nullptr, n);
    }
    advance_cursor(s, n);
}

void put_attr(screen_state& s, int16_t n) {
    if (n < 0) n = 0;
    refresh_cursor(s);
    if (!bios_path(s)) {
        direct_write(s, nullptr, &s.colors._vidattr, n);
        advance_cursor(s, n);
        return;
    }
    // The BIOS cannot write an attribute alone: read the character, write it back.
    for (int16_t i = 0; i < n; ++i) {
        screen_cell c = bios_read(s);
        bios_write(s, 0x09, c.ch, s.colors._vidattr, 1);
        advance_cursor(s, 1);
    }
    if (n == 0) advance_cursor(s, 0);
}

screen_cell get_cell(screen_state& s) {
    refresh_cursor(s);
    screen_cell c;
    if (bios_path(s)) {
        c = bios_read(s);
    } else {
        uint16_t off = cursor_offset(s);
        c.ch = video_peek(s.video, off, retrace(s));
        c.attr = video_peek(s.video, uint16_t(off + 1), retrace(s));
    }
    advance_cursor(s, 1);
    return c;
}

void copy_cells(screen_state& s, int16_t row, int16_t col, uint8_t* buffer, int16_t n, bool to_screen) {
    set_cursor(s, row, col);
    if (bios_path(s)) {
        uint8_t kept = s.colors._vidattr;
        for (int16_t i = 0; i < n; ++i) {
            if (to_screen) {
                s.colors._vidattr = buffer[2 * i + 1];
                put_cell(s, buffer[2 * i], 1);
            } else {
                screen_cell c = get_cell(s);
                buffer[2 * i] = c.ch;
                buffer[2 * i + 1] = c.attr;
            }
        }
        s.colors._vidattr = kept;
    } else {
        uint16_t off = cursor_offset(s);
        bool wait = retrace(s);
        for (int32_t i = 0; i < 2 * int32_t(n); ++i) {
            if (to_screen)
                video_poke(s.video, uint16_t(off + i), buffer[i], wait);
            else
                buffer[i] = video_peek(s.video, uint16_t(off + i), wait);
        }
    }
    set_cursor(s, row, col);
}

void read_cells(screen_state& s, int16_t row, int16_t col, uint8_t* buffer, int16_t n) {
    copy_cells(s, row, col, buffer, n, false);
}

void write_cells(screen_state& s, int16_t row, int16_t col, const uint8_t* buffer, int16_t n) {
    // Only read: the buffer goes to the screen.
    copy_cells(s, row, col, const_cast<uint8_t*>(buffer), n, true);
}

}  // namespace kel
