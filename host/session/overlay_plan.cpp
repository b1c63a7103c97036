#include "host/session/overlay_plan.h"

namespace host {

namespace {

// The width of the program's cell under view cell (r, c): 1, 2 for a wide
// character, 0 for its right half.
int width_under(const view_geometry& g, const child_screen* screen, int r, int c) {
    if (!screen) return 1;
    int row = g.top + r;
    int col = g.left + c;
    if (row >= screen->rows() || col >= screen->cols()) return 1;
    return screen->row(row)[col].width;
}

}  // namespace

void plan_overlay(const view_geometry& g, const shown_cells& want_cells, const child_screen* screen, shown_cells& shown,
                  std::vector<overlay_run>& runs) {
    runs.clear();
    int cols = g.term_cols < kel::TEXT_COLUMNS ? g.term_cols : kel::TEXT_COLUMNS;
    int first_col = kel::TEXT_COLUMNS - cols;
    for (int r = 0; r < g.rows(); ++r) {
        shown_cell* row_shown = &shown[size_t(r * kel::TEXT_COLUMNS)];
        const shown_cell* want = &want_cells[size_t(r * kel::TEXT_COLUMNS)];
        size_t row_start = runs.size();
        int c = first_col;
        while (c < kel::TEXT_COLUMNS) {
            if (row_shown[c] == want[c]) {
                ++c;
                continue;
            }
            int start = c;
            bool pc = want[c].kind == shown_cell::pc;
            for (; c < kel::TEXT_COLUMNS && !(row_shown[c] == want[c]) && (want[c].kind == shown_cell::pc) == pc; ++c)
                row_shown[c] = want[c];
            runs.push_back({r, start, c - start, pc});
        }
        // A PC cell written over half of a wide character blanks the other half.
        for (size_t k = row_start; k < runs.size(); ++k) {
            const overlay_run& run = runs[k];
            if (!run.pc) continue;
            int last = run.col + run.length - 1;
            if (run.col > first_col && width_under(g, screen, r, run.col) == 0 &&
                row_shown[run.col - 1].kind == shown_cell::program)
                row_shown[run.col - 1] = {shown_cell::blanked, 0};
            if (last + 1 < kel::TEXT_COLUMNS && width_under(g, screen, r, last) == 2 &&
                row_shown[last + 1].kind == shown_cell::program)
                row_shown[last + 1] = {shown_cell::blanked, 0};
        }
        for (size_t k = row_start; k < runs.size(); ++k) {
            overlay_run& run = runs[k];
            if (run.pc) continue;
            int last = run.col + run.length - 1;
            run.whole_at_start = run.col == first_col || row_shown[run.col - 1].kind == shown_cell::program;
            run.whole_at_end = last + 1 == kel::TEXT_COLUMNS || row_shown[last + 1].kind == shown_cell::program;
        }
        // A row that shows only the program's cells again, with a run to its end, is
        // drawn again whole: a terminal may remember where a line's text ended, and
        // only a line erased whole and drawn again forgets the cells drawn past it.
        bool all_program = true;
        bool to_end = false;
        for (int c2 = first_col; c2 < kel::TEXT_COLUMNS; ++c2) all_program = all_program && row_shown[c2].kind == shown_cell::program;
        for (size_t k = row_start; k < runs.size(); ++k) to_end = to_end || (!runs[k].pc && runs[k].col + runs[k].length == kel::TEXT_COLUMNS);
        if (all_program && to_end && g.left + kel::TEXT_COLUMNS == g.term_cols) {
            runs.resize(row_start);
            overlay_run whole{r, -g.left, g.left + kel::TEXT_COLUMNS, false};
            whole.whole_row = true;
            runs.push_back(whole);
        }
    }
}

}  // namespace host
