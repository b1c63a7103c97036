// The text before the program's cursor.
#include "host/session/text_before_cursor.h"

#include <algorithm>

namespace host {

int text_before(const row_cells& rows, int cols, VTermPos at, uint8_t* text, int room) {
    int n = 0;
    int row = at.row;
    int col = std::min(at.col, cols);
    const screen_cell* cells = rows(row);
    // Backwards from the cursor, then turned round.
    while (n < room) {
        if (col == 0) {
            // The last cell of the row above tells whether its text ran on into this one; if not,
            // or at row 0, the line starts here.
            if (row == 0 || !rows(row - 1)[cols - 1].runs_on) break;
            cells = rows(--row);
            col = cols;
        }
        const screen_cell& cell = cells[--col];
        // The skipped right half of a wide character uses up no room.
        if (cell.width != 0) text[n++] = cell.pc_glyph;
    }
    std::reverse(text, text + n);
    return n;
}

int text_before_cursor(const child_screen& screen, uint8_t* text, int room) {
    VTermPos at = screen.cursor();
    VTermPos glyph;
    // A waiting cursor still stands on the last glyph: on 80 columns 79 becomes 80, so that cell
    // 79 is read too.
    if (screen.wrap_pending(glyph)) at.col = screen.cols();
    return text_before([&screen](int r) { return screen.row(r); }, screen.cols(), at, text, room);
}

}  // namespace host
