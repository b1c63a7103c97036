// Lines, rectangles, frames and strings, built on the cell primitives.  Inside the
// bracket the cursor lives in the cache only; the one set_cursor after the bracket
// closes is what moves the hardware cursor.
#include "screen/draw.h"

#include "screen/cursor.h"
#include "screen/frame_styles.h"
#include "screen/screen_access.h"

namespace kel {

namespace {

// Builds every shape from cursor placement plus the cell primitives, the larger shapes calling the
// smaller ones. Brackets nest, so an inner operation's closing set_cursor changes only the cache,
// and the hardware cursor moves once the outermost bracket has ended. When all access goes through
// the BIOS the brackets do nothing and each placement reaches the hardware. Nothing is clipped
// here: set_cursor carries a column past the edge into the next row.
void put_at(screen_state& s, int16_t row, int16_t col, uint8_t ch) {
    set_cursor(s, row, col);
    put_cell(s, ch, 1);
}

// Widened to 32 bits so that the buffer offsets built from it are too: row 24 of an 80-cell
// rectangle starts at 24 * 160 = 3840.
int32_t rect_row_bytes(int16_t width) { return int32_t(width) * 2; }

typedef void (*cell_writer)(screen_state&, uint8_t, int16_t);

// The loop never moves the cursor, so `put` has to advance the cached one after each character.
// Null text returns with the cursor untouched.
void write_text(screen_state& s, const char* text, cell_writer put) {
    if (!text) return;
    // Must precede the bracket, because refresh_cursor does nothing while the cursor is deferred
    // and the text would start at a stale cached place. Inside a caller's bracket that same rule
    // keeps the caller's position.
    refresh_cursor(s);
    begin_screen_update(s);
    for (const char* p = text; *p; ++p) put(s, uint8_t(*p), 1);
    end_screen_update(s);
    set_cursor(s, s.video.cursor_row, s.video.cursor_col);
}

}  // namespace

void draw_hline(screen_state& s, int16_t row, int16_t col, int16_t n, uint8_t ch) {
    begin_screen_update(s);
    set_cursor(s, row, col);
    put_cell(s, ch, n);
    end_screen_update(s);
    set_cursor(s, row, col);
}

void draw_vline(screen_state& s, int16_t row, int16_t col, int16_t n, uint8_t ch) {
    begin_screen_update(s);
    for (int16_t i = 0; i < n; ++i) put_at(s, int16_t(row + i), col, ch);
    end_screen_update(s);
    // Row 5 with n = 3 fills rows 5 to 7 and leaves the cursor on row 8; a zero or negative n
    // draws nothing and leaves it on `row`.
    set_cursor(s, int16_t(row + (n > 0 ? n : 0)), col);
}

void fill_rect(screen_state& s, int16_t row, int16_t col, int16_t width, int16_t height,
               uint8_t ch) {
    begin_screen_update(s);
    for (int16_t i = 0; i < height; ++i) draw_hline(s, int16_t(row + i), col, width, ch);
    end_screen_update(s);
    set_cursor(s, row, col);
}

void draw_frame(screen_state& s, int16_t row, int16_t col, int16_t width, int16_t height,
                const uint8_t* style) {
    // Both edges are inclusive: row 2, col 10, width 20, height 5 gives bottom 6 and right 29,
    // with horizontal edges of 18 cells from column 11 and vertical edges on rows 3 to 5.
    int16_t bottom = int16_t(row + height - 1);
    int16_t right = int16_t(col + width - 1);
    begin_screen_update(s);
    put_at(s, row, col, style[FRAME_TOP_LEFT]);
    put_at(s, row, right, style[FRAME_TOP_RIGHT]);
    put_at(s, bottom, col, style[FRAME_BOTTOM_LEFT]);
    put_at(s, bottom, right, style[FRAME_BOTTOM_RIGHT]);
    draw_hline(s, row, int16_t(col + 1), int16_t(width - 2), style[FRAME_HORIZONTAL]);
    draw_hline(s, bottom, int16_t(col + 1), int16_t(width - 2), style[FRAME_HORIZONTAL]);
    draw_vline(s, int16_t(row + 1), col, int16_t(height - 2), style[FRAME_VERTICAL]);
    draw_vline(s, int16_t(row + 1), right, int16_t(height - 2), style[FRAME_VERTICAL]);
    end_screen_update(s);
    set_cursor(s, row, col);
}

// The buffer must hold width * height * 2 bytes. Rows are packed without padding, so write_rect
// needs the same width to put them back in place.
void read_rect(screen_state& s, int16_t row, int16_t col, int16_t width, int16_t height,
               uint8_t* buffer) {
    begin_screen_update(s);
    for (int16_t i = 0; i < height; ++i)
        read_cells(s, int16_t(row + i), col, buffer + i * rect_row_bytes(width), width);
    end_screen_update(s);
    set_cursor(s, row, col);
}

void write_rect(screen_state& s, int16_t row, int16_t col, int16_t width, int16_t height,
                const uint8_t* buffer) {
    begin_screen_update(s);
    for (int16_t i = 0; i < height; ++i)
        write_cells(s, int16_t(row + i), col, buffer + i * rect_row_bytes(width), width);
    end_screen_update(s);
    set_cursor(s, row, col);
}

void write_string(screen_state& s, const char* text) { write_text(s, text, put_cell); }

void write_string_chars(screen_state& s, const char* text) { write_text(s, text, put_char); }

}  // namespace kel
