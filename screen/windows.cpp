// Window records and the window stack.  Every window lives for the resident life;
// its buffers are exactly the sizes the record needs, since the resident program has
// no memory to spare.
#include "screen/windows.h"

#include "platform/platform.h"
#include "screen/cursor.h"
#include "screen/draw.h"
#include "screen/screen_access.h"
#include "platform/text_modes.h"

namespace kel {

namespace {

const int16_t BOTTOM_ROW = 24;
const uint32_t LINE_SAVE_BYTES = 160;

int16_t clamp(int16_t v, int16_t lo, int16_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// A window must fit in move_scratch, so no larger than the screen; an empty or
// negative size would make nonsense of the buffer sizes.
bool geometry_fits(int16_t width, int16_t height) {
    // The product is taken in 32 bits so that large sizes cannot wrap: 80 by 25 gives exactly 4000
    // bytes and fits, 80 by 26 gives 4160 and does not.
    return width > 0 && height > 0 && int32_t(width) * height * 2 <= MOVE_SCRATCH_BYTES;
}

bool on_stack(const screen_state& s, const window* w) {
    for (const window* p = s.windows.current_window; p; p = p->prev)
        if (p == w) return true;
    return false;
}

}  // namespace

window* create_window(screen_state& s, int16_t row, int16_t col, int16_t width, int16_t height) {
    if (!geometry_fits(width, height)) return nullptr;
    // At most 2000 after the check above, so the narrowing loses nothing.
    int16_t cells = int16_t(width * height);
    uint32_t save_bytes = uint32_t(cells) * 2u;

    window* w = static_cast<window*>(mem_alloc(sizeof(window)));
    if (!w) return nullptr;
    uint8_t* under = static_cast<uint8_t*>(mem_alloc(save_bytes));
    // Each buffer is asked for only when the one before it was obtained, so a null line stands for
    // a failure at any step and the block below releases just what exists.
    uint8_t* contents = under ? static_cast<uint8_t*>(mem_alloc(save_bytes)) : nullptr;
    uint8_t* line = contents ? static_cast<uint8_t*>(mem_alloc(LINE_SAVE_BYTES)) : nullptr;
    if (!line) {
        if (contents) mem_release(contents);
        if (under) mem_release(under);
        mem_release(w);
        return nullptr;
    }

    // Only the corner is clamped: with max_row 24 a row of 30 becomes 23, while width and height
    // stay as given.
    w->row = clamp(row, 0, int16_t(s.video.max_row - 1));
    w->col = clamp(col, 0, int16_t(s.video.max_col));
    w->width = width;
    w->height = height;
    w->cells = cells;
    w->bottom_off = int16_t(height - 1);
    w->right_off = int16_t(width - 1);
    w->saved_cursor_row = 0;
    w->saved_cursor_col = 0;
    w->under_save = under;
    w->contents_save = contents;
    w->line_save = line;
    w->is_open = 0;
    w->prev = nullptr;
    w->movable = 0;
    return w;
}

void open_window(screen_state& s, window* w) {
    if (!w || w->is_open) return;
    w->prev = s.windows.current_window;
    s.windows.current_window = w;
    screen_pos at = get_cursor(s);
    w->saved_cursor_row = at.row;
    w->saved_cursor_col = at.col;
    read_rect(s, w->row, w->col, w->width, w->height, w->under_save);
    read_rect(s, BOTTOM_ROW, 0, TEXT_COLUMNS, 1, w->line_save);
    w->is_open = 1;
}

void close_window(screen_state& s) {
    window* w = s.windows.current_window;
    if (!w || !w->is_open) return;
    write_rect(s, w->row, w->col, w->width, w->height, w->under_save);
    write_rect(s, BOTTOM_ROW, 0, TEXT_COLUMNS, 1, w->line_save);
    w->is_open = 0;
    set_cursor(s, w->saved_cursor_row, w->saved_cursor_col);
    s.windows.current_window = w->prev;
    // The last window put back the interrupted program's row 24.
    if (s.windows.current_window == nullptr) bottom_row_in_use(false);
}

void close_windows_to(screen_state& s, window* w) {
    // Without the stack test, a window that is not there would make the loop close every open one
    // in search of it.
    if (!w || !on_stack(s, w)) return;
    while (window_visible(s)) {
        // Remembered before the close, which pops it and moves current_window on.
        window* top = s.windows.current_window;
        close_window(s);
        if (top == w) return;
    }
}

uint16_t window_visible(const screen_state& s) {
    const window* w = s.windows.current_window;
    return w && w->is_open ? 1 : 0;
}

int16_t text_beneath_windows(screen_state& s, uint8_t* text, int16_t room) {
    const window* lowest = s.windows.current_window;
    if (!lowest) return 0;
    while (lowest->prev) lowest = lowest->prev;
    const int16_t row = lowest->saved_cursor_row;
    // A cursor a program put past the row's end stands after its last cell.
    const int16_t end = lowest->saved_cursor_col < int16_t(TEXT_COLUMNS) ? lowest->saved_cursor_col : int16_t(TEXT_COLUMNS);
    const int16_t n = end < room ? end : room;
    for (int16_t col = int16_t(end - n); col < end; ++col, ++text) {
        const uint8_t* saved = nullptr;
        for (const window* w = s.windows.current_window; w; w = w->prev) {
            int16_t r = int16_t(row - w->row), c = int16_t(col - w->col);
            if (row == BOTTOM_ROW)
                saved = &w->line_save[col * 2];
            else if (r >= 0 && r < w->height && c >= 0 && c < w->width)
                saved = &w->under_save[(r * w->width + c) * 2];
        }
        if (saved) {
            *text = *saved;
        } else {
            set_cursor(s, row, col);
            *text = get_cell(s).ch;
        }
    }
    return n;
}

void window_goto(screen_state& s, int16_t rel_row, int16_t rel_col) {
    if (!window_visible(s)) return;
    const window* w = s.windows.current_window;
    set_cursor(s, int16_t(w->row + rel_row), int16_t(w->col + rel_col));
}

void fill_window(screen_state& s, uint8_t ch) {
    if (!window_visible(s)) return;
    const window* w = s.windows.current_window;
    fill_rect(s, w->row, w->col, w->width, w->height, ch);
}

void frame_window(screen_state& s, const uint8_t* style) {
    if (!window_visible(s)) return;
    const window* w = s.windows.current_window;
    draw_frame(s, w->row, w->col, w->width, w->height, style);
}

}  // namespace kel
