// The cells of the program's screen, row by row, as a terminal keeps them: the primary
// and the alternate screen (full-screen programs) apart, and the rows that scroll off
// the top of the primary screen kept a while, so that a taller terminal gets them
// back as a terminal gives them back.
//
// Each screen is a ring of rows, so that a scroll of the whole screen, the usual
// effect of a program writing line after line, is a turn of the ring instead of a
// move of every cell.  Which rows changed since they were last taken is kept too, for
// the copy into the PC's text screen.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <vterm.h>

namespace host {

// Rows kept above the primary screen, for a terminal that grows to take back.
const int SCROLLBACK_ROWS_MAX = 500;

// One cell, small, since a program writing lines fills a row of them per line: its
// pen and combining marks are kept once for all cells in tables of the screen's.
struct screen_cell {
    uint32_t ch = 0;       // the character; 0: blank (erased, or never drawn)
    uint16_t pen = 0;      // the pen, in the screen's table (0: the plain pen)
    uint16_t marks = 0;    // combining marks after `ch`, in the screen's table (0: none)
    uint8_t width = 1;     // 2 for a wide character, 0 for its right half
    bool line_drawing = false;  // drawn while DEC line drawing was the character set
    // In a row's last cell: the row's text ran on into the next row (it wrapped), as
    // terminals keep it to join the two when copied or shown at another width.
    bool runs_on = false;
    // Its look-alike on the PC: code page 437 glyph, colour and monochrome attribute.
    uint8_t pc_glyph = ' ';
    uint8_t pc_color = 0x07;
    uint8_t pc_mono = 0x07;
};

class screen_rows {
public:
    screen_rows(int rows, int cols);

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    bool alternate() const { return alternate_; }
    // Shows the alternate screen, or the primary one.
    void show_alternate(bool on);

    const screen_cell* row(int r) const { return row_in(shown(), r); }

    // A glyph `width` columns wide at `pos`, which lies on the screen; the cells after
    // a wide one show blank in its colours.  The row keeps its mark of running on.
    void draw(VTermPos pos, const screen_cell& glyph, int width) {
        screen_cell* cells = row_cells(pos.row);
        bool runs_on = cells[cols_ - 1].runs_on;  // the row's, whatever is drawn in it
        cells[pos.col] = glyph;
        for (int col = pos.col + 1; col < pos.col + width && col < cols_; ++col) {
            screen_cell half = glyph;
            half.ch = 0;
            half.marks = 0;
            half.width = 0;
            half.pc_glyph = ' ';
            cells[col] = half;
        }
        cells[cols_ - 1].runs_on = runs_on;
        raise_used(pos.row, pos.col + width);
        changed_[size_t(pos.row)] = 1;
    }
    // The cell at row r, column c becomes `cell`; the row keeps its mark of running on.
    void put(int r, int c, const screen_cell& cell) {
        screen_cell* cells = row_cells(r);
        bool runs_on = cells[cols_ - 1].runs_on;
        cells[c] = cell;
        cells[cols_ - 1].runs_on = runs_on;
        raise_used(r, c + 1);
        changed_[size_t(r)] = 1;
    }
    // How far row r's cells were written, as tmux counts them (a row's "used" cells,
    // which it keeps and shows apart from those only erased): up to the end of the
    // last glyph drawn, or of cells moved along the row (an insert or a delete of
    // characters), since the row was last erased whole.
    int used(int r) const { return used_in(shown(), r); }
    // A row as it is, to be put back as it was.
    struct kept_row {
        std::vector<screen_cell> cells;
        int used = 0;
    };
    kept_row keep_row(int r) const { return {std::vector<screen_cell>(row(r), row(r) + cols_), used(r)}; }
    void put_back(int r, const kept_row& kept) {
        std::copy(kept.cells.begin(), kept.cells.end(), row_cells(r));
        set_used(r, kept.used);
        changed_[size_t(r)] = 1;
    }
    // Row r's text ran on into the next row.
    void mark_runs_on(int r);
    // Cells [start_col, end_col) of row r become `with`.
    void fill(int r, int start_col, int end_col, const screen_cell& with);
    // The cells of `rect` that lie on the screen become `blank`.
    void erase(const VTermRect& rect, const screen_cell& blank);
    // Every cell blank, in no colour.
    void clear();
    // A scroll of the whole screen up, into the history, turns the ring, and the rows
    // scrolled in become `blank`; false, doing nothing, for any other scroll (a move
    // and an erase do those).
    bool scroll(const VTermRect& rect, int downward, int rightward, const screen_cell& blank);
    // Copies the cells of `src` to `dest` when both lie on the screen.
    void move(const VTermRect& dest, const VTermRect& src);
    // The rows kept above the primary screen go.
    void forget_history() { primary_.kept = 0; }
    // The terminal's size changes, with the cursor on `cursor_row`: how many rows the
    // screen shown moved up (less than 0: down) for the cursor to follow.
    int resize(int rows, int cols, int cursor_row);

    // True (once) when row r changed since the last call for it.
    bool take_row_change(int r) {
        if (!changed_[size_t(r)]) return false;
        changed_[size_t(r)] = 0;
        return true;
    }
    void mark_all_changed();

private:
    // A screen's rows as a ring of `total` rows: screen row r is stored at
    // (top + r) % total, and the `kept` rows before `top` are what scrolled off the
    // top, newest last.
    struct ring {
        std::vector<screen_cell> cells;
        std::vector<uint16_t> used;  // per row, as stored
        int total = 0;
        int top = 0;
        int kept = 0;
    };

    static void make(ring& g, int rows, int cols, int kept_max);
    // Row r of the screen (0 <= r < rows), found without a division: it is looked up
    // for every glyph.
    const screen_cell* row_in(const ring& g, int r) const {
        int at = g.top + r;
        if (at >= g.total) at -= g.total;
        return &g.cells[size_t(at) * size_t(cols_)];
    }
    screen_cell* row_cells(int r) { return const_cast<screen_cell*>(row_in(shown(), r)); }
    static int slot(const ring& g, int r) { return g.top + r >= g.total ? g.top + r - g.total : g.top + r; }
    int used_in(const ring& g, int r) const { return g.used[size_t(slot(g, r))]; }
    void set_used(int r, int used) { shown().used[size_t(slot(shown(), r))] = uint16_t(std::min(used, cols_)); }
    void raise_used(int r, int end) {
        if (end > used(r)) set_used(r, end);
    }
    const ring& shown() const { return alternate_ ? alternate_ring_ : primary_; }
    ring& shown() { return alternate_ ? alternate_ring_ : primary_; }

    int rows_;
    int cols_;
    ring primary_;
    ring alternate_ring_;
    bool alternate_ = false;
    std::vector<uint8_t> changed_;  // per row
};

}  // namespace host
