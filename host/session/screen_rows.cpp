// The program's screen as rings of rows.
#include "host/session/screen_rows.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace host {

screen_rows::screen_rows(int rows, int cols) : rows_(rows), cols_(cols) {
    make(primary_, rows, cols, SCROLLBACK_ROWS_MAX);
    make(alternate_ring_, rows, cols, 0);
    changed_.assign(size_t(rows), 1);
}

void screen_rows::make(ring& g, int rows, int cols, int kept_max) {
    g.total = rows + kept_max;
    g.cells.assign(size_t(g.total) * size_t(cols), screen_cell{});
    g.used.assign(size_t(g.total), 0);
    g.top = 0;
    g.kept = 0;
}

void screen_rows::show_alternate(bool on) {
    alternate_ = on;
    mark_all_changed();
}

void screen_rows::mark_all_changed() { std::fill(changed_.begin(), changed_.end(), 1); }

void screen_rows::mark_runs_on(int r) {
    row_cells(r)[cols_ - 1].runs_on = true;
    changed_[size_t(r)] = 1;
}

void screen_rows::fill(int r, int start_col, int end_col, const screen_cell& with) {
    // By doubling copies: a row is filled for every line a program writes at the bottom.
    screen_cell* cells = row_cells(r) + start_col;
    size_t n = size_t(end_col - start_col);
    if (n > 0) cells[0] = with;
    for (size_t done = 1; done < n;) {
        size_t k = std::min(done, n - done);
        std::memcpy(static_cast<void*>(cells + done), cells, k * sizeof(screen_cell));
        done += k;
    }
    changed_[size_t(r)] = 1;
}

void screen_rows::erase(const VTermRect& rect, const screen_cell& blank) {
    int start_col = std::max(rect.start_col, 0);
    int end_col = std::min(rect.end_col, cols_);
    if (start_col >= end_col) return;
    // A row erased in part keeps its mark of running on; rows erased whole lose it,
    // and so does the row above them (as tmux clears lines).
    bool whole = start_col == 0 && end_col == cols_;
    int first = std::max(rect.start_row, 0);
    for (int r = first; r < std::min(rect.end_row, rows_); ++r) {
        bool runs_on = row_cells(r)[cols_ - 1].runs_on;
        fill(r, start_col, end_col, blank);
        if (!whole) row_cells(r)[cols_ - 1].runs_on = runs_on;
        if (whole) set_used(r, 0);
    }
    if (whole && first > 0 && first < rows_) row_cells(first - 1)[cols_ - 1].runs_on = false;
}

void screen_rows::clear() {
    for (int r = 0; r < rows_; ++r) fill(r, 0, cols_, screen_cell{}), set_used(r, 0);
}

// (A scroll down takes nothing out of the history: the rows above the screen stay.)
bool screen_rows::scroll(const VTermRect& rect, int downward, int rightward, const screen_cell& blank) {
    bool whole = rect.start_row == 0 && rect.end_row == rows_ && rect.start_col == 0 && rect.end_col == cols_;
    if (rightward != 0 || downward <= 0 || !whole) return false;
    ring& g = shown();
    int n = std::min(downward, rows_);
    // The rows scrolled off stay in the ring, above the screen.
    g.top = (g.top + n) % g.total;
    g.kept = std::min(g.kept + n, g.total - rows_);
    for (int r = rows_ - n; r < rows_; ++r) fill(r, 0, cols_, blank), set_used(r, 0);
    mark_all_changed();
    return true;
}

void screen_rows::move(const VTermRect& dest, const VTermRect& src) {
    int height = src.end_row - src.start_row;
    int width = src.end_col - src.start_col;
    // Only what lies on the screen at both ends (libvterm's rectangles always do
    // while its margins fit the screen).
    if (std::min(src.start_row, dest.start_row) < 0 || std::max(src.start_row, dest.start_row) + height > rows_ ||
        std::min(src.start_col, dest.start_col) < 0 || std::max(src.start_col, dest.start_col) + width > cols_ ||
        height <= 0 || width <= 0)
        return;
    // Rows in the order that never reads a row already written.
    bool upward = dest.start_row < src.start_row;
    for (int i = 0; i < height; ++i) {
        int k = upward ? i : height - 1 - i;
        const screen_cell* from = row_cells(src.start_row + k) + src.start_col;
        screen_cell* to = row_cells(dest.start_row + k) + dest.start_col;
        // Cells moved along a row (insert, delete) leave the row's mark be.
        screen_cell* last = row_cells(dest.start_row + k) + cols_ - 1;
        bool runs_on = last->runs_on;
        std::memmove(static_cast<void*>(to), from, size_t(width) * sizeof(screen_cell));
        if (width < cols_) last->runs_on = runs_on;
        // Whole rows take their count of cells written along; cells moved along a row
        // count as written up to where they went (as tmux moves them).
        if (width == cols_)
            set_used(dest.start_row + k, used(src.start_row + k));
        else
            raise_used(dest.start_row + k, dest.start_col + width);
        changed_[size_t(dest.start_row + k)] = 1;
    }
}

// Fewer rows: the screen keeps its top rows, unless on the primary screen the cursor
// would fall below the new bottom; then the top rows go first, into the kept rows.
// More rows: the primary screen takes kept rows back at its top, as terminals do.
// The alternate screen is cut or grown at the bottom (its program redraws it anyway).
int screen_rows::resize(int rows, int cols, int cursor_row) {
    int moved_up = 0;
    for (ring* g : {&primary_, &alternate_ring_}) {
        bool primary = g == &primary_;
        // Only the screen shown follows its cursor; the other is cut or grown at the bottom.
        bool follows = primary && !alternate_;
        int dropped = follows ? std::max(0, cursor_row - (rows - 1)) : 0;
        int pulled = follows ? std::min(std::max(0, rows - rows_), g->kept) : 0;
        // Old rows by screen row: -1 is the newest kept row.
        auto old_row = [&](int r) -> const screen_cell* {
            if (r >= rows_ || r < -g->kept) return nullptr;
            return &g->cells[size_t((g->top + r + g->total) % g->total) * size_t(cols_)];
        };
        ring fresh;
        make(fresh, rows, cols, primary ? SCROLLBACK_ROWS_MAX : 0);
        int first = dropped - pulled;  // the old row that becomes row 0
        fresh.kept = std::min(g->kept + first, fresh.total - rows);
        for (int r = -fresh.kept; r < rows; ++r) {
            const screen_cell* from = old_row(first + r);
            if (!from) continue;
            size_t to_slot = size_t((r + fresh.total) % fresh.total);
            screen_cell* to = &fresh.cells[to_slot * size_t(cols)];
            std::copy(from, from + std::min(cols, cols_), to);
            fresh.used[to_slot] = uint16_t(std::min<int>(g->used[size_t((g->top + first + r + g->total) % g->total)], cols));
        }
        *g = std::move(fresh);
        if (follows) moved_up = first;
    }
    rows_ = rows;
    cols_ = cols;
    changed_.assign(size_t(rows), 1);
    return moved_up;
}

}  // namespace host
