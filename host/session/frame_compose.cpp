#include "host/session/frame_compose.h"

#include <algorithm>

#include "host/terminal/terminal_flavour.h"

namespace host {

namespace {

// The terminal's report of its cursor as a place on its screen: in origin mode
// xterm counts rows from the scroll region's top.
VTermPos told_place(const child_screen& program, VTermPos told) {
    if (program.modes().origin && traits_of(program.flavour()).cursor_report_in_region)
        told.row += program.margin_top();
    return told;
}

// The BIOS cursor on the terminal: at the view row that shows its PC row, hidden
// (and in the view's first row) where no row shows it or it lies past the last column.
void place_pc_cursor(const view_geometry& g, const pc_screen& pc, terminal_frame& f) {
    int shown_row = -1;
    for (int r = 0; r < g.rows(); ++r)
        if (g.pc_row(r) == pc.cursor_row) shown_row = r;
    bool visible = pc.cursor_visible;
    if (shown_row < 0 || pc.cursor_col >= kel::TEXT_COLUMNS) visible = false, shown_row = 0;
    f.cursor = {g.top + shown_row, g.left + std::min<int>(pc.cursor_col, kel::TEXT_COLUMNS - 1)};
    f.cursor_visible = visible;
}

}  // namespace

terminal_frame compose_frame(const child_screen& program, const view_geometry& g, const popup_state& popup) {
    terminal_frame f;
    f.geometry = g;
    f.known_rows = g.term_rows;
    if (popup.kind == popup_kind::closed) {
        f.cursor_told = popup.cursor_told;
        if (f.cursor_told) f.cursor = told_place(program, popup.told_cursor);
        return f;
    }
    f.drawing = true;
    f.on_alternate_screen = popup.on_alternate_screen;
    f.alternate_restores_cursor = popup.on_alternate_screen && alternate_screen_restores_cursor(program.flavour());
    f.mono = popup.pc.mono;
    if (popup.kind != popup_kind::open || !g.fits()) {
        f.notice = popup.notice;
        f.cursor = {g.term_rows - 1, 0};
        return f;
    }
    // A view cell whose PC cell differs from what the view put there is the pop-up's.
    for (int r = 0; r < g.rows(); ++r) {
        int pc_row = g.pc_row(r);
        for (int c = 0; c < kel::TEXT_COLUMNS; ++c) {
            size_t i = size_t(pc_row * kel::TEXT_COLUMNS + c);
            if (popup.pc.cells[i] != popup.pc.put[i])
                f.cells[size_t(r * kel::TEXT_COLUMNS + c)] = {shown_cell::pc, popup.pc.cells[i]};
        }
    }
    place_pc_cursor(g, popup.pc, f);
    return f;
}

terminal_frame frame_at_start(const child_screen& program, const view_geometry& g, bool cursor_reported,
                              int cursor_row) {
    terminal_frame f;
    f.geometry = g;
    f.drawing = true;
    int rows = program.rows();
    int model_row = program.cursor().row;
    f.lines_to_scroll = cursor_reported ? std::clamp(cursor_row - 1 - model_row, 0, rows) : rows;
    // The sign-on lies where the model has it once the terminal has scrolled; the
    // rows below it are drawn again from the model.
    f.known_rows = cursor_reported ? std::min(model_row + 1, rows) : 0;
    return f;
}

}  // namespace host
