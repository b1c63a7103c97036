// The cursor cache.  Positions are normalised as a run of output would leave them: a
// column past the last one carries into the next row, a row past the last one wraps
// to the top.  Negative positions are kept as given.
#include "screen/cursor.h"

#include "platform/pc_services.h"
#include "platform/platform.h"

namespace kel {

namespace {

void bios_set_cursor(screen_state& s, int16_t row, int16_t col) {
    regs r;
    r.set_ah(VIDEO_SET_CURSOR_POS);
    r.set_bh(uint8_t(s.video.display_page));
    r.set_dh(uint8_t(row));
    r.set_dl(uint8_t(col));
    int86(VIDEO_SERVICE, r);
}

// 32-bit arithmetic: a far advance must not overflow the column or the row before
// they wrap.
void set_cursor_wide(screen_state& s, int32_t r, int32_t c) {
    video_state& v = s.video;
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
    if (!v.cursor_deferred) bios_set_cursor(s, v.cursor_row, v.cursor_col);
}

}  // namespace

screen_pos get_cursor(screen_state& s) {
    regs r;
    r.set_ah(VIDEO_GET_CURSOR_POS);
    r.set_bh(uint8_t(s.video.display_page));
    int86(VIDEO_SERVICE, r);
    s.video.cursor_row = r.dh();
    s.video.cursor_col = r.dl();
    return screen_pos{s.video.cursor_row, s.video.cursor_col};
}

void set_cursor(screen_state& s, int16_t row, int16_t col) { set_cursor_wide(s, row, col); }

void advance_cursor(screen_state& s, int16_t n) {
    set_cursor_wide(s, s.video.cursor_row, int32_t(s.video.cursor_col) + n);
}

void begin_screen_update(screen_state& s) {
    if (s.settings.bios_mode) return;
    if (s.video.batch_depth++ == 0) s.video.cursor_deferred = 1;
}

void end_screen_update(screen_state& s) {
    if (s.settings.bios_mode) return;
    // An unmatched end must not wrap the depth and leave the cursor deferred for good.
    if (s.video.batch_depth == 0) return;
    if (--s.video.batch_depth == 0) s.video.cursor_deferred = 0;
}

void refresh_cursor(screen_state& s) {
    if (!s.video.cursor_deferred) get_cursor(s);
}

}  // namespace kel
