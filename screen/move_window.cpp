// A move reads from the screen only the cells the window did not cover before, and
// writes back only the strip of old background it uncovers; everything else is copied
// in memory.  The window's own cells travel through contents_save.
#include "screen/move_window.h"

#include "screen/cursor.h"
#include "screen/draw.h"
#include "screen/screen_access.h"
#include "screen/windows.h"

namespace kel {

namespace {

struct rect {
    int16_t row, col, bottom, right;
};

rect rect_of(const window& w) {
    return rect{w.row, w.col, int16_t(w.row + w.height - 1), int16_t(w.col + w.width - 1)};
}

int16_t clamped_row(const screen_state& s, const window& w, int16_t row) {
    int16_t nr = row < 0 ? 0 : row;
    int16_t last = int16_t(s.video.max_row - w.bottom_off - 1);
    return nr > last ? last : nr;
}

int16_t clamped_col(const screen_state& s, const window& w, int16_t col) {
    int16_t nc = col < 0 ? 0 : col;
    int16_t last = int16_t(s.video.max_col - w.right_off);
    return nc > last ? last : nc;
}

const uint8_t* saved_cell(const window& w, const uint8_t* save, int16_t j, int16_t offset) {
    return save + (int32_t(j) * w.width + offset) * 2;
}

// Puts back the old background the window in its new place no longer covers: whole
// rows above or below the new rectangle, and in shared rows the strip left behind.
void uncover(screen_state& s, const window& w, const rect& old_r, const rect& new_r) {
    int16_t strip_start;
    int16_t strip_width;
    if (new_r.col > old_r.right || new_r.right < old_r.col) {
        strip_start = old_r.col;
        strip_width = w.width;
    } else {
        int16_t dc = int16_t(new_r.col - old_r.col);
        strip_width = dc < 0 ? int16_t(-dc) : dc;
        strip_start = old_r.col < new_r.col ? old_r.col : int16_t(new_r.right + 1);
    }
    for (int16_t j = 0; j < w.height; ++j) {
        int16_t i = int16_t(old_r.row + j);
        if (i < new_r.row || i > new_r.bottom) {
            write_cells(s, i, old_r.col, saved_cell(w, w.under_save, j, 0), w.width);
        } else if (strip_width > 0) {
            int16_t offset = int16_t(strip_start - old_r.col);
            write_cells(s, i, strip_start, saved_cell(w, w.under_save, j, offset), strip_width);
        }
    }
}

// What lies beneath the new place: cells the old rectangle covered come from the old
// save, the rest from the screen, which by now shows the true background there.
void rebuild_under_save(screen_state& s, window& w, const rect& old_r, const rect& new_r) {
    uint8_t* scratch = s.windows.move_scratch;
    for (int32_t i = 0; i < int32_t(w.cells) * 2; ++i) scratch[i] = w.under_save[i];
    for (int16_t r = new_r.row; r <= new_r.bottom; ++r) {
        for (int16_t c = new_r.col; c <= new_r.right; ++c) {
            uint8_t* to = w.under_save + ((int32_t(r - new_r.row) * w.width) + (c - new_r.col)) * 2;
            bool was_covered =
                r >= old_r.row && r <= old_r.bottom && c >= old_r.col && c <= old_r.right;
            if (was_covered) {
                const uint8_t* from =
                    scratch + ((int32_t(r - old_r.row) * w.width) + (c - old_r.col)) * 2;
                to[0] = from[0];
                to[1] = from[1];
            } else {
                read_cells(s, r, c, to, 1);
            }
        }
    }
}

}  // namespace

void move_window_to(screen_state& s, int16_t new_row, int16_t new_col) {
    if (!window_visible(s)) return;
    window& w = *s.windows.current_window;
    if (!w.movable) return;
    screen_pos cursor = get_cursor(s);
    int16_t nr = clamped_row(s, w, new_row);
    int16_t nc = clamped_col(s, w, new_col);
    int16_t dr = int16_t(nr - w.row);
    int16_t dc = int16_t(nc - w.col);
    if (dr == 0 && dc == 0) return;

    begin_screen_update(s);
    rect old_r = rect_of(w);
    rect new_r{nr, nc, int16_t(nr + w.bottom_off), int16_t(nc + w.right_off)};
    read_rect(s, w.row, w.col, w.width, w.height, w.contents_save);
    uncover(s, w, old_r, new_r);
    rebuild_under_save(s, w, old_r, new_r);
    w.row = nr;
    w.col = nc;
    write_rect(s, w.row, w.col, w.width, w.height, w.contents_save);
    end_screen_update(s);
    set_cursor(s, int16_t(cursor.row + dr), int16_t(cursor.col + dc));
}

void move_window_by(screen_state& s, int16_t d_row, int16_t d_col) {
    if (!window_visible(s)) return;
    const window& w = *s.windows.current_window;
    move_window_to(s, int16_t(w.row + d_row), int16_t(w.col + d_col));
}

}  // namespace kel
