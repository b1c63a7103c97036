// The three ways to the screen.  The BIOS path places the cursor on each cell and
// lets INT 10h do the work; the direct paths compute the cell's offset from the
// cursor cache and step on in video-memory order, so a run past the end of a row
// goes on at the start of the next.
#include "screen/screen_access.h"

#include "kernel/platform.h"
#include "screen/cursor.h"
#include "screen/video_memory.h"

namespace kel {

namespace {

const uint8_t VIDEO_INT = 0x10;

bool bios_path(const kernel_state& k) { return k.settings.bios_mode != 0; }
bool retrace(const kernel_state& k) { return k.settings.retrace_wait != 0; }

uint16_t cursor_offset(const kernel_state& k) {
    return cell_offset(k.video, k.video.cursor_row, k.video.cursor_col);
}

void bios_write(kernel_state& k, uint8_t service, uint8_t ch, uint8_t attr, uint16_t count) {
    regs r;
    r.set_ah(service);
    r.set_al(ch);
    r.set_bl(attr);
    r.set_bh(uint8_t(k.video.display_page));
    r.cx = count;
    int86(VIDEO_INT, r);
}

screen_cell bios_read(kernel_state& k) {
    regs r;
    r.set_ah(0x08);
    r.set_bh(uint8_t(k.video.display_page));
    int86(VIDEO_INT, r);
    return screen_cell{r.al(), r.ah()};
}

// Writes the even (character) and/or odd (attribute) bytes of n cells from the
// cursor cell on.
void direct_write(kernel_state& k, const uint8_t* ch, const uint8_t* attr, int16_t n) {
    uint16_t off = cursor_offset(k);
    bool wait = retrace(k);
    for (int16_t i = 0; i < n; ++i, off = uint16_t(off + 2)) {
        if (ch) video_poke(k.video, off, *ch, wait);
        if (attr) video_poke(k.video, uint16_t(off + 1), *attr, wait);
    }
}

}  // namespace

void put_cell(kernel_state& k, uint8_t ch, int16_t n) {
    if (n < 0) n = 0;
    refresh_cursor(k);
    if (n > 0) {
        if (bios_path(k))
            bios_write(k, 0x09, ch, k.colors._vidattr, uint16_t(n));
        else
            direct_write(k, &ch, &k.colors._vidattr, n);
    }
    advance_cursor(k, n);
}

void put_char(kernel_state& k, uint8_t ch, int16_t n) {
    if (n < 0) n = 0;
    refresh_cursor(k);
    if (n > 0) {
        if (bios_path(k))
            bios_write(k, 0x0A, ch, 0, uint16_t(n));
        else
            direct_write(k, &ch, nullptr, n);
    }
    advance_cursor(k, n);
}

void put_attr(kernel_state& k, int16_t n) {
    if (n < 0) n = 0;
    refresh_cursor(k);
    if (!bios_path(k)) {
        direct_write(k, nullptr, &k.colors._vidattr, n);
        advance_cursor(k, n);
        return;
    }
    // The BIOS cannot write an attribute alone: read the character, write it back.
    for (int16_t i = 0; i < n; ++i) {
        screen_cell c = bios_read(k);
        bios_write(k, 0x09, c.ch, k.colors._vidattr, 1);
        advance_cursor(k, 1);
    }
    if (n == 0) advance_cursor(k, 0);
}

screen_cell get_cell(kernel_state& k) {
    refresh_cursor(k);
    screen_cell c;
    if (bios_path(k)) {
        c = bios_read(k);
    } else {
        uint16_t off = cursor_offset(k);
        c.ch = video_peek(k.video, off, retrace(k));
        c.attr = video_peek(k.video, uint16_t(off + 1), retrace(k));
    }
    advance_cursor(k, 1);
    return c;
}

void read_cells(kernel_state& k, int16_t row, int16_t col, uint8_t* buffer, int16_t n) {
    set_cursor(k, row, col);
    if (bios_path(k)) {
        for (int16_t i = 0; i < n; ++i) {
            screen_cell c = get_cell(k);
            buffer[2 * i] = c.ch;
            buffer[2 * i + 1] = c.attr;
        }
    } else {
        uint16_t off = cursor_offset(k);
        bool wait = retrace(k);
        for (int32_t i = 0; i < 2 * int32_t(n); ++i)
            buffer[i] = video_peek(k.video, uint16_t(off + i), wait);
    }
    set_cursor(k, row, col);
}

void write_cells(kernel_state& k, int16_t row, int16_t col, const uint8_t* buffer, int16_t n) {
    set_cursor(k, row, col);
    if (bios_path(k)) {
        uint8_t kept = k.colors._vidattr;
        for (int16_t i = 0; i < n; ++i) {
            k.colors._vidattr = buffer[2 * i + 1];
            put_cell(k, buffer[2 * i], 1);
        }
        k.colors._vidattr = kept;
    } else {
        uint16_t off = cursor_offset(k);
        bool wait = retrace(k);
        for (int32_t i = 0; i < 2 * int32_t(n); ++i)
            video_poke(k.video, uint16_t(off + i), buffer[i], wait);
    }
    set_cursor(k, row, col);
}

}  // namespace kel
