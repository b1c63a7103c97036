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

// read_rect and write_rect: the rectangle's rows one by one into or out of the buffer.
void copy_rect(screen_state& s, int16_t row, int16_t col, int16_t width, int16_t height, uint8_t* buffer,
               bool to_screen) {
    begin_screen_update(s);
    for (int16_t i = 0; i < height; ++i)
        copy_cells(s, int16_t(row + i), col, buffer + i * rect_row_bytes(width), width, to_screen);
    end_screen_update(s);
    set_cursor(s, row, col);
}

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
    int16_t bottom = int16_t(row + height - 1);
    int16_t right = int16_t(col + width - 1);
    // The corners top-left, top-right, bottom-left, bottom-right, then the top and
    // bottom edges, then the left and right ones (one loop each: the resident program
    // has little room for code).
    static const uint8_t CORNERS[4] = {FRAME_TOP_LEFT, FRAME_TOP_RIGHT, FRAME_BOTTOM_LEFT, FRAME_BOTTOM_RIGHT};
    begin_screen_update(s);
    for (int16_t i = 0; i < 4; ++i) put_at(s, i & 2 ? bottom : row, i & 1 ? right : col, style[CORNERS[i]]);
    for (int16_t i = 0; i < 2; ++i)
        draw_hline(s, i ? bottom : row, int16_t(col + 1), int16_t(width - 2), style[FRAME_HORIZONTAL]);
    for (int16_t i = 0; i < 2; ++i)
        draw_vline(s, int16_t(row + 1), i ? right : col, int16_t(height - 2), style[FRAME_VERTICAL]);
    end_screen_update(s);
    set_cursor(s, row, col);
}

void read_rect(screen_state& s, int16_t row, int16_t col, int16_t width, int16_t height,
               uint8_t* buffer) {
    copy_rect(s, row, col, width, height, buffer, false);
}

void write_rect(screen_state& s, int16_t row, int16_t col, int16_t width, int16_t height,
                const uint8_t* buffer) {
    // The buffer is only read: it goes to the screen.
    copy_rect(s, row, col, width, height, const_cast<uint8_t*>(buffer), true);
}

void write_string(screen_state& s, const char* text) { write_text(s, text, put_cell); }

void write_string_chars(screen_state& s, const char* text) { write_text(s, text, put_char); }

}  // namespace kel
