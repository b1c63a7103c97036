/*
 * Mirrors the bottom-right part of the program's screen into the PC's video page 0, and reads that
 * page back. copy_to visits the rows marked as changed, or marks them all first when the geometry
 * differs or the last copy was invalidated. Each word it writes also goes into put_, so cells read
 * later by read_pc_cells can be compared with it. The cursor goes through BIOS calls, made only
 * when its position or visibility differs from what was last sent.
 */
#include "host/session/pc_view.h"

#include <algorithm>

#include "platform/cursor_shapes.h"
#include "platform/pc_services.h"
#include "platform/platform.h"
#include "platform/text_modes.h"

namespace host {

namespace {

const uint16_t BLANK_CELL = uint16_t(pc::BLANK_CHAR | pc::BLANK_ATTR << 8);

}  // namespace

view_geometry view_on(int term_rows, int term_cols, bool bottom_row_shown) {
    view_geometry g;
    g.term_rows = term_rows;
    g.term_cols = term_cols;
    g.top = std::max(0, term_rows - VIEW_ROWS);
    g.left = std::max(0, term_cols - kel::TEXT_COLUMNS);
    g.bottom_row_shown = bottom_row_shown;
    return g;
}

void pc_view::copy_to(pc::machine& m, child_screen& screen, const view_geometry& g) {
    uint8_t mode = pc::video_mode(m);
    // Returning before any row change is taken leaves the changes pending for a copy in a text
    // mode.
    if (!kel::is_eighty_column_text(mode)) return;
    bool mono = mode == kel::MONO_TEXT_MODE;
    // Only the rows and columns matter here, not which row 24 shows.
    view_geometry placed = g;
    placed.bottom_row_shown = false;
    if (!valid_ || !(placed == copied_for_)) {
        screen.mark_all_changed();
        // Blanks both the page and put_, since the row loop below skips PC cells that a smaller
        // screen doesn't cover.
        put_.fill(BLANK_CELL);
        for (int row = 0; row < VIEW_ROWS; ++row)
            for (int col = 0; col < kel::TEXT_COLUMNS; ++col)
                m.set_word_at(pc::mode_segment(mode), pc::cell_offset(m, 0, uint8_t(row), uint8_t(col)), BLANK_CELL);
        copied_for_ = placed;
        valid_ = true;
        visible_shape_ = pc::bda_word(m, pc::BDA_CURSOR_SHAPE);
        // If the cursor is hidden now, its shape can't serve for showing it again, so the mode's
        // standard shape is kept instead.
        if (visible_shape_ & kel::CURSOR_HIDDEN_BIT)
            visible_shape_ = mono ? kel::MONO_CURSOR_SHAPE : kel::COLOR_CURSOR_SHAPE;
    }
    uint16_t seg = pc::mode_segment(mode);
    int cols = std::min({int(kel::TEXT_COLUMNS), int(pc::screen_columns(m)), screen.cols()});
    // With 100 columns, first_col is 20 and pc_first 0; with 60, first_col is 0 and the cells land
    // in PC columns 20-79.
    int first_col = screen.cols() - cols;  // the view's right edge is the screen's
    for (int row = 0; row < std::min(VIEW_ROWS, screen.rows()); ++row) {
        int from = g.top + row;
        if (from >= screen.rows() || !screen.take_row_change(from)) continue;
        const screen_cell* cells = screen.row(from) + first_col;
        uint16_t offset = pc::cell_offset(m, 0, uint8_t(row), 0);
        int pc_first = kel::TEXT_COLUMNS - cols;
        for (int col = 0; col < cols; ++col) {
            const screen_cell& c = cells[col];
            uint16_t word = uint16_t(c.pc_glyph | (mono ? c.pc_mono : c.pc_color) << 8);
            m.set_word_at(seg, uint16_t(offset + 2 * (pc_first + col)), word);
            put_[size_t(row * kel::TEXT_COLUMNS + pc_first + col)] = word;
        }
    }

    VTermPos cursor = screen.cursor();
    // A cursor outside the view sticks to its nearest edge: on 40 rows top is 15, so terminal row
    // 3 gives -12, then PC row 0.
    int row = std::clamp(cursor.row - g.top, 0, VIEW_ROWS - 1);
    int col = std::clamp(cursor.col - g.left, 0, kel::TEXT_COLUMNS - 1);
    if (row != cursor_row_ || col != cursor_col_) {
        kel::regs r;
        r.set_ah(kel::VIDEO_SET_CURSOR_POS);
        r.set_bh(0);
        r.set_dh(uint8_t(row));
        r.set_dl(uint8_t(col));
        kel::int86(kel::VIDEO_SERVICE, r);
        cursor_row_ = row;
        cursor_col_ = col;
    }
    cursor_visible_ = screen.modes().cursor_shown;
    if (cursor_visible_ != cursor_shown_visible_) {
        kel::regs r;
        r.set_ah(kel::VIDEO_SET_CURSOR_SHAPE);
        r.cx = cursor_visible_ ? visible_shape_ : kel::CURSOR_HIDDEN_BIT;
        kel::int86(kel::VIDEO_SERVICE, r);
        cursor_shown_visible_ = cursor_visible_;
    }
}

void read_pc_cells(pc::machine& m, view_cells& cells) {
    uint8_t mode = pc::video_mode(m);
    if (!kel::is_eighty_column_text(mode)) {
        cells.fill(BLANK_CELL);
        return;
    }
    uint16_t seg = pc::mode_segment(mode);
    for (int row = 0; row < VIEW_ROWS; ++row)
        for (int col = 0; col < kel::TEXT_COLUMNS; ++col)
            cells[size_t(row * kel::TEXT_COLUMNS + col)] = m.word_at(seg, pc::cell_offset(m, 0, uint8_t(row), uint8_t(col)));
}

}  // namespace host
