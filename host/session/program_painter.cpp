#include "host/session/program_painter.h"

#include <algorithm>
#include <cstdio>

#include "host/terminal/combining_marks.h"

namespace host {

namespace {

// libvterm's DEC line-drawing characters back to the bytes that chose them.
char line_drawing_byte(uint32_t cp) {
    static const uint32_t TABLE[] = {0x25C6, 0x2592, 0x2409, 0x240C, 0x240D, 0x240A, 0x00B0, 0x00B1,
                                     0x2424, 0x240B, 0x2518, 0x2510, 0x250C, 0x2514, 0x253C, 0x23BA,
                                     0x23BB, 0x2500, 0x23BC, 0x23BD, 0x251C, 0x2524, 0x2534, 0x252C,
                                     0x2502, 0x2A7D, 0x2A7E, 0x03C0, 0x2260, 0x00A3, 0x00B7};
    for (size_t i = 0; i < sizeof TABLE / sizeof TABLE[0]; ++i)
        if (TABLE[i] == cp) return char(0x60 + i);
    return cp < 0x80 ? char(cp) : '\0';
}

const char ORIGIN_MODE_ON[] = "\x1b[?6h";
const char ORIGIN_MODE_OFF[] = "\x1b[?6l";
const char SHIFT_IN[] = "\x0f";
// EL 2: terminfo has capabilities for a line's end and start only.
const char ERASE_LINE[] = "\x1b[2K";
const char SHIFT_OUT[] = "\x0e";

}  // namespace

void program_painter::begin(const child_screen& program) {
    const terminal_modes& m = program.modes();
    if (m.origin) out_ += ORIGIN_MODE_OFF;
    if (m.insert) capability("rmir");
    if (m.shift != 0) out_ += SHIFT_IN;
    g0_line_drawing_ = m.charsets[0] == '0';
    g0_line_drawing(false);
    pen_known_ = false;
}

void program_painter::glyphs(const child_screen& program, const screen_cell& cell) {
    program_pen(program.pen_of(cell));
    uint32_t chars[CELL_CHARS_MAX];
    size_t n = program.chars_of(cell, chars);
    if (cell.line_drawing) {
        char byte = line_drawing_byte(cell.ch);
        if (byte != '\0') {
            g0_line_drawing(true);
            out_.push_back(byte);
            for (size_t i = 1; i < n; ++i) append_utf8(chars[i], out_);  // its marks
            return;
        }
    }
    g0_line_drawing(false);
    // tmux joins the next glyph of the same read to a zero width joiner a cell ends
    // in, wherever the cursor went since (the window's first glyph, say).  The joiner
    // shows nothing, and what the program writes later comes in a later read, so it
    // is left out.
    const uint32_t ZERO_WIDTH_JOINER = 0x200D;
    if (n > 1 && chars[n - 1] == ZERO_WIDTH_JOINER && program.flavour() == terminal_flavour::tmux) --n;
    for (size_t i = 0; i < n; ++i) append_utf8(chars[i], out_);
}

void program_painter::blanks(const child_screen& program, const screen_cell& cell, int count, bool to_row_end) {
    program_pen(program.pen_of(cell));
    // To the end of the row, as a terminal erases a line's end (which it may keep
    // apart from characters erased within the line).
    if (to_row_end && has_capability("el")) {
        capability("el");
    } else if (has_capability("ech")) {
        capability("ech", count);
    } else if (program.flavour() == terminal_flavour::tmux) {
        // tmux erases characters (ECH) whatever its entry says, and keeps blanks
        // written apart from those erased.
        out_ += "\x1b[" + std::to_string(count) + "X";
    } else {
        g0_line_drawing(false);
        out_.append(size_t(count), ' ');
    }
}

void program_painter::program_cells(const child_screen& program, int row, int col, int count, bool whole_at_start,
                                     bool whole_at_end) {
    if (row >= program.rows()) return;
    const screen_cell* cells = program.row(row);
    int end = std::min(col + count, program.cols());
    int c = col;
    if (c < end && cells[c].width == 0 && whole_at_start && c > 0 && cells[c - 1].width == 2) --c;
    move(row, c);
    while (c < end) {
        const screen_cell& cell = cells[c];
        bool cut = (cell.width == 0) || (cell.width == 2 && (c + 1 >= program.cols() || (c + 1 >= end && !whole_at_end)));
        if (cut) {
            screen_cell space = cell;
            space.ch = ' ';
            space.marks = 0;
            space.line_drawing = false;
            glyphs(program, space);
            ++c;
            continue;
        }
        if (cell.ch == 0) {
            // Erased cells are erased again, as they were made, unless the row was
            // just erased so (where spaces would be taken for cells written).
            int n = 1;
            while (c + n < end && cells[c + n].ch == 0 && cells[c + n].width == 1 && cells[c + n].pen == cell.pen) ++n;
            if (!(row_erased_ && program.pen_of(cell).background.kind == pen_colour::none))
                blanks(program, cell, n, c + n == program.cols());
            c += n;
            if (c < end) move(row, c);
            continue;
        }
        glyphs(program, cell);
        c += cell.width == 2 ? 2 : 1;
        // A glyph drawn over a wide one's right half is drawn so again: tmux keeps both.
        if (cell.width == 2 && c - 1 < end && cells[c - 1].width != 0) move(row, --c);
    }
}

void program_painter::program_row(const child_screen& program, int row, bool wraps_again) {
    if (row >= program.rows()) return;
    const screen_cell* cells = program.row(row);
    int end = program.cols();
    // Pen 0 is the plain pen.
    while (end > 0 && cells[end - 1].ch == 0 && cells[end - 1].width == 1 && cells[end - 1].pen == 0) --end;
    // Erasing a row whole takes away the mark of the row above too (tmux): where the
    // row above runs on into this one, it is run on again.
    move(row, 0);
    program_pen(sgr_pen{});
    out_ += ERASE_LINE;
    int start = 0;
    if (wraps_again && row > 0 && can_run_on(program, row - 1)) start = run_on(program, row - 1);
    row_erased_ = true;
    if (end > start) program_cells(program, row, start, end - start, true, true);
    row_erased_ = false;
    written_as_before(program, row);
    if (wraps_again && can_run_on(program, row)) run_on(program, row);
}

// tmux keeps how far a row's cells were written, and shows blanks written (by a
// program's insert or delete of characters, or after its text was erased back) apart
// from those only erased: the row's last written cell, a blank, is written again.
void program_painter::written_as_before(const child_screen& program, int row) {
    if (program.flavour() != terminal_flavour::tmux) return;
    int used = program.used(row);
    const screen_cell* cells = program.row(row);
    int drawn = program.cols();
    while (drawn > 0 && cells[drawn - 1].ch == 0 && cells[drawn - 1].width == 1) --drawn;
    if (used <= drawn) return;
    screen_cell space = cells[used - 1];
    space.ch = ' ';
    space.marks = 0;
    space.line_drawing = false;
    move(row, used - 1);
    glyphs(program, space);
}

// A terminal marks a row as wrapped only when text runs on past its end: from the
// row's last glyph, or from a blank last column a wide glyph did not fit in.
bool program_painter::can_run_on(const child_screen& program, int row) {
    int cols = program.cols();
    if (row + 1 >= program.rows() || !program.row(row)[cols - 1].runs_on) return false;
    const screen_cell& last = program.row(row)[cols - 1];
    const screen_cell& first = program.row(row + 1)[0];
    if (first.ch == 0) return false;
    // tmux keeps the mark of a row whose end was erased since, and counts its last
    // cell as written: a blank written there runs on too.
    if (program.flavour() == terminal_flavour::tmux) return true;
    return !(last.ch == 0 && last.width == 1) || (first.width == 2 && cols >= 2);
}

// The row's last glyph drawn again, so that the cursor waits after it, and the next
// row's first glyph after that (its columns are returned); with autowrap on for it,
// where the program has turned it off since its row wrapped.
int program_painter::run_on(const child_screen& program, int row) {
    bool autowrap_off = !program.modes().autowrap;
    if (autowrap_off) out_ += "\x1b[?7h";
    int columns = run_on_wrapping(program, row);
    if (autowrap_off) out_ += "\x1b[?7l";
    return columns;
}

int program_painter::run_on_wrapping(const child_screen& program, int row) {
    int cols = program.cols();
    const screen_cell& last = program.row(row)[cols - 1];
    const screen_cell& first = program.row(row + 1)[0];
    if (last.ch == 0 && last.width == 1) {
        move(row, cols - 1);
        if (first.width != 2 || cols < 2) {
            screen_cell space = last;
            space.ch = ' ';
            space.line_drawing = false;
            glyphs(program, space);
        }
    } else {
        int col = last.width == 0 && cols >= 2 ? cols - 2 : cols - 1;
        program_cells(program, row, col, cols - col, true, true);
    }
    glyphs(program, first);
    return first.width == 2 ? 2 : 1;
}

void program_painter::program_screen(const child_screen& program) {
    for (int row = 0; row < program.rows(); ++row) program_row(program, row, true);
}


void program_painter::hand_back(const child_screen& program, const VTermPos* at, bool cursor_in_place) {
    const terminal_modes& m = program.modes();
    VTermPos cursor = program.cursor();
    // Origin mode homes the cursor, and places are relative to the scroll region then.
    if (m.origin) out_ += ORIGIN_MODE_ON;
    if (m.origin) cursor_in_place = false;
    auto place = [&](int row, int col) {
        if (m.origin)
            move_in_origin_mode(program, row, col);
        else
            move(row, col);
    };
    // A cursor waiting past the last column to wrap is put back in that state by
    // drawing the glyph before it again.  Where the terminal said where its cursor
    // is, that glyph is the model's only when the model has the cursor there too.
    VTermPos glyph;
    bool wrap_pending = program.wrap_pending(glyph);
    if (at != nullptr) {
        wrap_pending = wrap_pending && at->row == cursor.row && at->col >= program.cols() - 1;
        // The terminal may wait where the model does not (tmux's tab or repeat at the
        // last column): its word holds, with the model's last glyph of that row.
        if (!wrap_pending && at->col >= program.cols() && at->row >= 0 && at->row < program.rows()) {
            glyph = {at->row, program.cols() - 1};
            if (glyph.col > 0 && program.row(glyph.row)[glyph.col].width == 0) --glyph.col;
            wrap_pending = true;
        }
        cursor = {at->row, std::min(at->col, program.cols() - 1)};
    }
    // A glyph that is a mark alone would be drawn onto what the terminal shows there,
    // not in its place, and tmux loses the marks of a glyph drawn again in the last
    // column: the wait is lost rather than the cell.
    const screen_cell& waited = program.row(glyph.row)[glyph.col];
    if (wrap_pending && is_combining_mark(waited.ch)) wrap_pending = false;
    // tmux's 1049 puts the cursor back but not its wait to wrap, which only the glyph
    // drawn again gives back.
    if (wrap_pending) cursor_in_place = false;
    if (wrap_pending) {
        place(glyph.row, glyph.col);
        const screen_cell& cell = program.row(glyph.row)[glyph.col];
        if (cell.ch != 0)
            glyphs(program, cell);
        else
            wait_over_blank(program, glyph);
    }
    append_sgr(program.pen(), out_);
    g0_line_drawing(m.charsets[0] == '0');
    if (m.charsets[0] != 'B' && m.charsets[0] != '0') {
        out_ += "\x1b(";
        out_.push_back(m.charsets[0]);
    }
    if (alternate_charset_enabled_ && has_capability("enacs")) {
        out_ += "\x1b)";
        out_.push_back(m.charsets[1]);
    }
    alternate_charset_enabled_ = false;
    if (m.shift == 1) out_ += SHIFT_OUT;
    if (m.shift == 2) out_ += "\x1bn";
    if (m.shift == 3) out_ += "\x1bo";
    if (m.insert) capability("smir");
    if (!wrap_pending && !cursor_in_place) place(cursor.row, cursor.col);
    cursor_visibility(m.cursor_shown);
}

// In origin mode, places count from the scroll region's top, and no cursor motion
// leaves the region; but tmux homes the cursor above it, to the screen's corner,
// when the margins are set, and steps go on from there.
void program_painter::move_in_origin_mode(const child_screen& program, int row, int col) {
    int top = program.margin_top();
    if (row >= top || !traits_of(program.flavour()).margins_home_to_corner) {
        move(std::max(row - top, 0), col);
        return;
    }
    char steps[48];
    int n = std::snprintf(steps, sizeof steps, "\x1b[%d;%dr", top + 1, program.margin_bottom());
    out_.append(steps, size_t(n));
    if (row > 0) out_ += "\x1b[" + std::to_string(row) + "B";
    if (col > 0) out_ += "\x1b[" + std::to_string(col) + "C";
}

// The glyph before a waiting cursor was erased since, and the terminal kept the
// wait: a blank drawn there makes it wait, and an erase at the wait takes the blank
// again.  Most terminals erase the last column from there (EL); tmux, whose waiting
// cursor is past that column, erases only from the row's start (EL 1), which is the
// row as it was only when it is blank up to there: else the blank stays drawn.
void program_painter::wait_over_blank(const child_screen& program, VTermPos at) {
    const screen_cell* cells = program.row(at.row);
    program_pen(program.pen_of(cells[at.col]));
    g0_line_drawing(false);
    out_.push_back(' ');
    if (!traits_of(program.flavour()).erase_spares_last_column) {
        capability("el");
        return;
    }
    for (int c = 0; c < at.col; ++c)
        if (cells[c].ch != 0 || cells[c].pen != cells[at.col].pen) return;
    capability("el1");
}
}  // namespace host
