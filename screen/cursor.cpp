// The cursor cache.  Positions are normalised as a run of output would leave them: a
// column past the last one carries into the next row, a row past the last one wraps
// to the top.  Negative positions are kept as given.
#include "screen/cursor.h"

#include "kernel/platform.h"

namespace kel {

namespace {

const uint8_t VIDEO_INT = 0x10;

void bios_set_cursor(kernel_state& k, int16_t row, int16_t col) {
    regs r;
    r.set_ah(0x02);
    r.set_bh(uint8_t(k.video.display_page));
    r.set_dh(uint8_t(row));
    r.set_dl(uint8_t(col));
    int86(VIDEO_INT, r);
}

// 32-bit arithmetic: a far advance must not overflow the column or the row before
// they wrap.
void set_cursor_wide(kernel_state& k, int32_t r, int32_t c) {
    video_state& v = k.video;
    int32_t cols = v.screen_cols;
    int32_t rows = v.screen_rows;
    if (cols > 0 && c >= cols) {
        r += c / cols;
        c %= cols;
    }
    if (rows > 0 && r >= rows) r %= rows;
    v.cursor_row = int16_t(r);
    v.cursor_col = int16_t(c);
    // The hardware gets the normalised place too, so it never points past a row.
    if (!v.cursor_deferred) bios_set_cursor(k, v.cursor_row, v.cursor_col);
}

}  // namespace

screen_pos get_cursor(kernel_state& k) {
    regs r;
    r.set_ah(0x03);
    r.set_bh(uint8_t(k.video.display_page));
    int86(VIDEO_INT, r);
    k.video.cursor_row = r.dh();
    k.video.cursor_col = r.dl();
    return screen_pos{k.video.cursor_row, k.video.cursor_col};
}

void set_cursor(kernel_state& k, int16_t row, int16_t col) { set_cursor_wide(k, row, col); }

void advance_cursor(kernel_state& k, int16_t n) {
    set_cursor_wide(k, k.video.cursor_row, int32_t(k.video.cursor_col) + n);
}

void begin_screen_update(kernel_state& k) {
    if (k.settings.bios_mode) return;
    if (k.video.batch_depth++ == 0) k.video.cursor_deferred = 1;
}

void end_screen_update(kernel_state& k) {
    if (k.settings.bios_mode) return;
    // An unmatched end must not wrap the depth and leave the cursor deferred for good.
    if (k.video.batch_depth == 0) return;
    if (--k.video.batch_depth == 0) k.video.cursor_deferred = 0;
}

void refresh_cursor(kernel_state& k) {
    if (!k.video.cursor_deferred) get_cursor(k);
}

}  // namespace kel
