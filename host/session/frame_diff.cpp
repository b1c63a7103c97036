#include "host/session/frame_diff.h"

#include <algorithm>
#include <vector>

#include "host/session/overlay_plan.h"

namespace host {

namespace {

// Terminal rows from `first` on show the program's screen drawn again from the
// model: the view's cells there are the program's, and the notice has gone.
void forget_from(terminal_frame& shown, int first) {
    const view_geometry& g = shown.geometry;
    for (int r = std::max(first - g.top, 0); r < VIEW_ROWS; ++r)
        for (int c = 0; c < kel::TEXT_COLUMNS; ++c) shown.cells[size_t(r * kel::TEXT_COLUMNS + c)] = shown_cell{};
    if (first < g.term_rows) shown.notice = nullptr;
}

void paint_run(const child_screen& program, const terminal_frame& want, const overlay_run& run,
               program_painter& painter, std::vector<bool>& rows_drawn) {
    const view_geometry& g = want.geometry;
    int row = g.top + run.row;
    // tmux counts the cells the window wrote as written, which cells drawn again in
    // part do not take back: once nothing is drawn over the program any more, its
    // rows there are drawn again whole (a row at a time).
    bool whole_row = run.whole_row || (!run.pc && !want.drawing && program.flavour() == terminal_flavour::tmux &&
                                       g.left + run.col + run.length > program.used(row));
    if (whole_row && size_t(row) < rows_drawn.size()) {
        if (rows_drawn[size_t(row)]) return;
        rows_drawn[size_t(row)] = true;
    }
    if (run.pc) {
        uint16_t words[kel::TEXT_COLUMNS];
        const shown_cell* cells = &want.cells[size_t(run.row * kel::TEXT_COLUMNS + run.col)];
        for (int i = 0; i < run.length; ++i) words[i] = cells[i].word;
        painter.pc_cells(row, g.left + run.col, words, run.length, want.mono);
    } else if (whole_row) {
        // Once nothing is drawn over the program any more, a row that ran on into
        // the next is made to run on again.
        painter.program_row(program, row, !want.drawing);
    } else {
        painter.program_cells(program, row, g.left + run.col, run.length, run.whole_at_start, run.whole_at_end);
    }
}

}  // namespace

void diff_frames(const child_screen& program, const terminal_frame& want, terminal_frame& shown,
                 program_painter& painter) {
    const view_geometry& g = want.geometry;
    int rows = g.term_rows;
    // Most frames are the program's own screen shown again, as the program drew it,
    // with nothing over it (a frame that is not drawing shows only the program's
    // cells): nothing to do.
    bool same_size = shown.geometry.term_rows == rows && shown.geometry.term_cols == g.term_cols;
    if (!want.drawing && !shown.drawing && same_size && shown.known_rows >= rows && !shown.on_alternate_screen &&
        shown.lines_to_scroll == 0) {
        shown.geometry = g;
        shown.cursor_told = want.cursor_told;
        shown.cursor = want.cursor;
        return;
    }
    if (shown.lines_to_scroll > 0) {
        painter.scroll_into_history(rows, shown.lines_to_scroll);
        shown.lines_to_scroll = 0;
    }
    if (!same_size) {
        shown.known_rows = 0;
        shown.main_screen_known = false;
    }
    shown.geometry = g;

    // Onto the alternate screen before anything else, so that a form that saves the
    // cursor saves it where the program has it.
    bool cursor_in_place = false;
    if (want.on_alternate_screen && !shown.on_alternate_screen) {
        painter.enter_alternate_screen(want.alternate_restores_cursor);
        shown.main_screen_known = shown.known_rows >= rows;
        shown.known_rows = 0;
        shown.alternate_restores_cursor = want.alternate_restores_cursor;
    } else if (!want.on_alternate_screen && shown.on_alternate_screen) {
        painter.leave_alternate_screen(shown.alternate_restores_cursor);
        cursor_in_place = shown.alternate_restores_cursor && shown.main_screen_known;
        shown.known_rows = shown.main_screen_known ? rows : 0;
    }
    // Either screen shows the program's cells in the view now: the alternate one once
    // it is drawn again, the main one as it was kept.
    if (want.on_alternate_screen != shown.on_alternate_screen) forget_from(shown, 0);
    shown.on_alternate_screen = want.on_alternate_screen;

    int redraw_from = shown.known_rows;
    if (redraw_from < rows) forget_from(shown, redraw_from);
    std::vector<overlay_run> runs;
    plan_overlay(g, want.cells, &program, shown.cells, runs);
    bool notice_goes = shown.notice != nullptr && want.notice == nullptr;
    bool notice_comes = want.notice != nullptr && shown.notice == nullptr;
    bool draws = redraw_from < rows || notice_goes || notice_comes || !runs.empty();

    bool began = !shown.drawing && (want.drawing || draws);
    if (began) painter.begin(program);
    if (began) shown.drawing = true;
    for (int r = redraw_from; r < rows; ++r) painter.program_row(program, r, true);
    shown.known_rows = rows;
    if (notice_goes) painter.program_row(program, rows - 1);
    std::vector<bool> rows_drawn(size_t(rows), false);
    for (const overlay_run& run : runs) paint_run(program, want, run, painter, rows_drawn);
    if (notice_comes) painter.notice(rows - 1, want.notice);
    shown.notice = want.notice;

    if (want.drawing) {
        bool moved = shown.cursor.row != want.cursor.row || shown.cursor.col != want.cursor.col ||
                     shown.cursor_visible != want.cursor_visible;
        if (began || draws || moved) painter.place_cursor(want.cursor.row, want.cursor.col, want.cursor_visible);
    } else if (shown.drawing) {
        // The cursor goes back where the terminal said it was, else where the model
        // has it; after the alternate screen that put it back, it stays.
        painter.hand_back(program, want.cursor_told ? &want.cursor : nullptr, cursor_in_place);
    }
    shown.drawing = want.drawing;
    shown.cursor = want.cursor;
    shown.cursor_visible = want.cursor_visible;
    shown.cursor_told = want.cursor_told;
    shown.mono = want.mono;
}

}  // namespace host
