#include "host/terminal_painter.h"

#include <algorithm>
#include <cstdio>

// Real functions only: curses macros such as `move` would clash with these names.
#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

#include "host/combining_marks.h"
#include "host/narrow_glyphs.h"
#include "host/pc_look.h"
#include "pc/cp437.h"

namespace host {

namespace {

// Where tputs puts its characters: the painter drawing now.
std::string* tputs_target = nullptr;

int put_char(int c) {
    tputs_target->push_back(char(c));
    return c;
}

const char* string_capability(const char* name) {
    char* text = tigetstr(const_cast<char*>(name));
    return text == reinterpret_cast<char*>(-1) ? nullptr : text;
}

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

void append_utf8(uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | cp >> 6));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | cp >> 12));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | cp >> 18));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

// Cursor visibility as DECTCEM alone: terminfo's cnorm also changes the cursor's
// blinking on many terminals.
const char SHOW_CURSOR[] = "\x1b[?25h";
const char HIDE_CURSOR[] = "\x1b[?25l";
const char ORIGIN_MODE_ON[] = "\x1b[?6h";
const char ORIGIN_MODE_OFF[] = "\x1b[?6l";
const char SHIFT_IN[] = "\x0f";
// EL 2: terminfo has capabilities for a line's end and start only.
const char ERASE_LINE[] = "\x1b[2K";
const char SHIFT_OUT[] = "\x0e";
// The alternate screen without the cursor save of 1049 (and of terminfo's smcup),
// which would take the slot the program's own ESC 7 uses; where 1049 keeps a slot of
// its own (tmux), with it: the cursor then comes back exactly, a wait to wrap too.
const char ALTERNATE_SCREEN_ON[] = "\x1b[?1047h";
const char ALTERNATE_SCREEN_OFF[] = "\x1b[?1047l";
const char ALTERNATE_SCREEN_SAVING_CURSOR_ON[] = "\x1b[?1049h";
const char ALTERNATE_SCREEN_SAVING_CURSOR_OFF[] = "\x1b[?1049l";

}  // namespace

terminal_painter::terminal_painter(bool utf8) : utf8_(utf8) {
    colors_ = tigetnum(const_cast<char*>("colors"));
    if (colors_ < 0) colors_ = 0;
}

void terminal_painter::capability(const char* name) {
    const char* text = string_capability(name);
    if (!text) return;
    tputs_target = &out_;
    tputs(text, 1, put_char);
}

void terminal_painter::capability(const char* name, int a) {
    const char* text = string_capability(name);
    if (!text) return;
    tputs_target = &out_;
    tputs(tiparm(text, a), 1, put_char);
}

void terminal_painter::move(int row, int col) {
    const char* cup = string_capability("cup");
    if (!cup) return;
    tputs_target = &out_;
    tputs(tiparm(cup, row, col), 1, put_char);
}

void terminal_painter::begin(const child_screen& program) {
    const terminal_modes& m = program.modes();
    if (m.origin) out_ += ORIGIN_MODE_OFF;
    if (m.insert) capability("rmir");
    if (m.shift != 0) out_ += SHIFT_IN;
    g0_line_drawing_ = m.charsets[0] == '0';
    g0_line_drawing(false);
    pen_known_ = false;
}

void terminal_painter::g0_line_drawing(bool on) {
    if (on == g0_line_drawing_) return;
    out_ += on ? "\x1b(0" : "\x1b(B";
    g0_line_drawing_ = on;
}

void terminal_painter::pc_cells(int row, int col, const uint16_t* words, int count, bool mono) {
    bool colors = colors_ >= 8;
    bool bright = colors_ >= 16;
    move(row, col);
    g0_line_drawing(false);
    int last_attr = -1;
    for (int i = 0; i < count; ++i) {
        uint8_t ch = uint8_t(words[i]);
        uint8_t attr = uint8_t(words[i] >> 8);
        pc_look look = look_of(ch, attr, mono, colors, bright);
        if (attr != last_attr) {
            capability("sgr0");
            // sgr0 ends the alternate character set, and may choose ASCII for G0 too.
            g0_line_drawing_ = false;
            alternate_charset_ = false;
            if (look.flags & pc_look::BOLD) capability("bold");
            if (look.flags & pc_look::UNDERLINE) capability("smul");
            if (look.flags & pc_look::REVERSE) capability("rev");
            if (look.flags & pc_look::BLINK) capability("blink");
            if (colors && !mono) {
                capability("setaf", ansi_colour(look.fg) + ((look.fg & 8) ? 8 : 0));
                capability("setab", ansi_colour(look.bg));
            }
            last_attr = attr;
        }
        if (utf8_ || look.glyph == U' ')
            append_utf8(look.glyph, out_);
        else
            narrow(ch);
    }
    if (alternate_charset_) capability("rmacs");
    alternate_charset_ = false;
    pen_known_ = false;
}

// A glyph for a terminal that does not take UTF-8: its line-drawing character in the
// terminal's alternate character set where terminfo names one, else ASCII.
void terminal_painter::narrow(uint8_t cp437) {
    narrow_glyph glyph = narrow_glyph_of(cp437);
    char line = glyph.line == line_drawing::none ? '\0' : alternate_char(glyph.line);
    if (line != '\0') {
        // Some terminals' alternate set is G1, which enacs designates first.
        if (!alternate_charset_enabled_) capability("enacs");
        alternate_charset_enabled_ = true;
        if (!alternate_charset_) capability("smacs");
        alternate_charset_ = true;
        out_.push_back(line);
        return;
    }
    if (alternate_charset_) capability("rmacs");
    alternate_charset_ = false;
    out_.push_back(glyph.ascii);
}

// The terminal's character for a line-drawing glyph: the VT100 character that names
// it, looked up in terminfo's acsc pairs; none when the terminal has not got it.
char terminal_painter::alternate_char(line_drawing line) const {
    static const char VT100[] = {'\0', 'q', 'x', 'l', 'k', 'm', 'j', 't', 'u', 'w', 'v', 'n', '-', '.',
                                 ',',   '+', '0', 'a', '`', '~', 'f', 'g', 'y', 'z', '{', '}'};
    size_t i = size_t(line);
    const char* pairs = string_capability("acsc");
    if (!pairs || i == 0 || i >= sizeof VT100 || !string_capability("smacs")) return '\0';
    for (size_t k = 0; pairs[k] && pairs[k + 1]; k += 2)
        if (pairs[k] == VT100[i]) return pairs[k + 1];
    return '\0';
}

void terminal_painter::program_pen(const sgr_pen& pen) {
    if (pen_known_ && pen == pen_) return;
    append_sgr(pen, out_);
    pen_ = pen;
    pen_known_ = true;
}

void terminal_painter::glyphs(const child_screen& program, const screen_cell& cell) {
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
    for (size_t i = 0; i < n; ++i) append_utf8(chars[i], out_);
}

void terminal_painter::blanks(const child_screen& program, const screen_cell& cell, int count, bool to_row_end) {
    program_pen(program.pen_of(cell));
    // To the end of the row, as a terminal erases a line's end (which it may keep
    // apart from characters erased within the line).
    if (to_row_end && string_capability("el")) {
        capability("el");
    } else if (string_capability("ech")) {
        capability("ech", count);
    } else {
        g0_line_drawing(false);
        out_.append(size_t(count), ' ');
    }
}

void terminal_painter::program_cells(const child_screen& program, int row, int col, int count, bool whole_at_start,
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
            // Erased cells are erased again, as they were made.
            int n = 1;
            while (c + n < end && cells[c + n].ch == 0 && cells[c + n].width == 1 && cells[c + n].pen == cell.pen) ++n;
            blanks(program, cell, n, c + n == program.cols());
            c += n;
            if (c < end) move(row, c);
            continue;
        }
        glyphs(program, cell);
        c += cell.width == 2 ? 2 : 1;
    }
}

void terminal_painter::program_row(const child_screen& program, int row, bool wraps_again) {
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
    if (end > start) program_cells(program, row, start, end - start, true, true);
    if (wraps_again && can_run_on(program, row)) run_on(program, row);
}

// A terminal marks a row as wrapped only when text runs on past its end: from the
// row's last glyph, or from a blank last column a wide glyph did not fit in.
bool terminal_painter::can_run_on(const child_screen& program, int row) {
    int cols = program.cols();
    if (row + 1 >= program.rows() || !program.modes().autowrap || !program.row(row)[cols - 1].runs_on) return false;
    const screen_cell& last = program.row(row)[cols - 1];
    const screen_cell& first = program.row(row + 1)[0];
    if (first.ch == 0) return false;
    return !(last.ch == 0 && last.width == 1) || (first.width == 2 && cols >= 2);
}

// The row's last glyph drawn again, so that the cursor waits after it, and the next
// row's first glyph after that (its columns are returned).
int terminal_painter::run_on(const child_screen& program, int row) {
    int cols = program.cols();
    const screen_cell& last = program.row(row)[cols - 1];
    const screen_cell& first = program.row(row + 1)[0];
    if (last.ch == 0 && last.width == 1) {
        move(row, cols - 1);
    } else {
        int col = last.width == 0 && cols >= 2 ? cols - 2 : cols - 1;
        program_cells(program, row, col, cols - col, true, true);
    }
    glyphs(program, first);
    return first.width == 2 ? 2 : 1;
}

void terminal_painter::program_screen(const child_screen& program) {
    for (int row = 0; row < program.rows(); ++row) program_row(program, row, true);
}

void terminal_painter::scroll_into_history(int rows, int count) {
    if (count <= 0) return;
    // Line feeds at the last row, as the program's own output scrolls.
    out_ += "\x1b[" + std::to_string(rows) + ";1H";
    out_.append(size_t(count), '\n');
}

void terminal_painter::notice(int row, const char* text) {
    move(row, 0);
    capability("sgr0");
    g0_line_drawing_ = false;
    pen_known_ = false;
    out_ += text;
    capability("el");
}

void terminal_painter::place_cursor(int row, int col, bool visible) {
    move(row, col);
    out_ += visible ? SHOW_CURSOR : HIDE_CURSOR;
}

bool terminal_painter::has_alternate_screen() { return string_capability("smcup") != nullptr; }

bool alternate_screen_restores_cursor(terminal_flavour flavour) {
    return traits_of(flavour).saving == cursor_saving::apart_for_1049;
}

void terminal_painter::enter_alternate_screen(bool restoring_cursor) {
    out_ += restoring_cursor ? ALTERNATE_SCREEN_SAVING_CURSOR_ON : ALTERNATE_SCREEN_ON;
}

void terminal_painter::leave_alternate_screen(bool restoring_cursor) {
    out_ += restoring_cursor ? ALTERNATE_SCREEN_SAVING_CURSOR_OFF : ALTERNATE_SCREEN_OFF;
}

void terminal_painter::hand_back(const child_screen& program, const VTermPos* at, bool cursor_in_place) {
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
    if (wrap_pending && (is_combining_mark(waited.ch) || waited.marks != 0)) wrap_pending = false;
    // tmux's 1049 puts the cursor back but not its wait to wrap, which only the glyph
    // drawn again gives back.
    if (wrap_pending) cursor_in_place = false;
    if (wrap_pending) {
        place(glyph.row, glyph.col);
        const screen_cell& cell = program.row(glyph.row)[glyph.col];
        if (cell.ch != 0)
            glyphs(program, cell);
        else
            wait_over_blank(program, cell);
    }
    append_sgr(program.pen(), out_);
    g0_line_drawing(m.charsets[0] == '0');
    if (m.charsets[0] != 'B' && m.charsets[0] != '0') {
        out_ += "\x1b(";
        out_.push_back(m.charsets[0]);
    }
    if (alternate_charset_enabled_ && string_capability("enacs")) {
        out_ += "\x1b)";
        out_.push_back(m.charsets[1]);
    }
    alternate_charset_enabled_ = false;
    if (m.shift == 1) out_ += SHIFT_OUT;
    if (m.shift == 2) out_ += "\x1bn";
    if (m.shift == 3) out_ += "\x1bo";
    if (m.insert) capability("smir");
    if (!wrap_pending && !cursor_in_place) place(cursor.row, cursor.col);
    out_ += m.cursor_shown ? SHOW_CURSOR : HIDE_CURSOR;
}

// In origin mode, places count from the scroll region's top, and no cursor motion
// leaves the region; but tmux homes the cursor above it, to the screen's corner,
// when the margins are set, and steps go on from there.
void terminal_painter::move_in_origin_mode(const child_screen& program, int row, int col) {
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
// cursor is past that column, erases only a whole row (EL 1), as the row was erased.
void terminal_painter::wait_over_blank(const child_screen& program, const screen_cell& cell) {
    program_pen(program.pen_of(cell));
    g0_line_drawing(false);
    out_.push_back(' ');
    capability(traits_of(program.flavour()).erase_spares_last_column ? "el1" : "el");
}

bool use_terminal_type(const char* type) {
    int error = 0;
    return setupterm(type, -1, &error) == OK;
}

}  // namespace host
