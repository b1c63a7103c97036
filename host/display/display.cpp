// The emulated text screen drawn into the real terminal through ncurses, one
// changed cell at a time.
#include "host/display/display.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Real functions only: the curses macros `refresh()`, `erase()` and the like would
// clash with the names of this class.
#define NCURSES_NOMACROS
#include <curses.h>
#include <langinfo.h>

#include "host/terminal/narrow_glyphs.h"
#include "host/terminal/pc_look.h"
#include "pc/bios_video.h"
#include "pc/cp437.h"
#include "platform/cursor_shapes.h"
#include "platform/text_modes.h"

namespace host {

namespace {

const int MIN_ROWS = 24;

const uint32_t MONO_FLAG = 0x10000;

struct cell {
    uint8_t ch;
    uint8_t attr;
    bool mono;
};

uint32_t pack(uint8_t ch, uint8_t attr, bool mono) {
    return uint32_t(ch) | uint32_t(attr) << 8 | (mono ? MONO_FLAG : 0);
}

cell unpack(uint32_t packed) {
    return cell{uint8_t(packed), uint8_t(packed >> 8), (packed & MONO_FLAG) != 0};
}

const uint32_t BLANK = pack(pc::BLANK_CHAR, pc::BLANK_ATTR, false);

// The emulated row a terminal row shows: on a 24-row terminal the last row shows
// either row 23 or, while the pop-up's bottom line is wanted, row 24.
int source_row(int term_row, int lines, bool bottom_row_shown) {
    if (lines == MIN_ROWS && term_row == MIN_ROWS - 1 && bottom_row_shown) return SCREEN_ROWS - 1;
    return term_row;
}

int visible_rows(int lines) { return std::min(lines, SCREEN_ROWS); }
int visible_cols(int cols) { return std::min<int>(cols, kel::TEXT_COLUMNS); }

// The 80 cells of one emulated row in the mode in force; graphics modes and the
// columns beyond a 40-column mode show blank.
void read_row(pc::machine& m, int row, uint32_t* out) {
    uint8_t mode = pc::video_mode(m);
    if (!pc::is_text_mode(mode)) {
        std::fill(out, out + kel::TEXT_COLUMNS, BLANK);
        return;
    }
    int cols = std::min<int>(pc::screen_columns(m), kel::TEXT_COLUMNS);
    uint16_t seg = pc::mode_segment(mode);
    uint16_t page_start = pc::bda_word(m, pc::BDA_PAGE_START);
    for (int col = 0; col < kel::TEXT_COLUMNS; ++col) {
        if (col >= cols) {
            out[col] = BLANK;
            continue;
        }
        uint16_t off = uint16_t(page_start + (row * cols + col) * 2);
        out[col] = pack(m.byte_at(seg, off), m.byte_at(seg, uint16_t(off + 1)), mode == kel::MONO_TEXT_MODE);
    }
}

// The curses renditions of a look.
attr_t curses_attrs(const pc_look& l) {
    attr_t a = A_NORMAL;
    if (l.flags & pc_look::BOLD) a |= A_BOLD;
    if (l.flags & pc_look::UNDERLINE) a |= A_UNDERLINE;
    if (l.flags & pc_look::REVERSE) a |= A_REVERSE;
    if (l.flags & pc_look::BLINK) a |= A_BLINK;
    return a;
}

// The terminal's line-drawing character for `line`.
const cchar_t* line_drawing_char(line_drawing line) {
    switch (line) {
    case line_drawing::hline: return WACS_HLINE;
    case line_drawing::vline: return WACS_VLINE;
    case line_drawing::ulcorner: return WACS_ULCORNER;
    case line_drawing::urcorner: return WACS_URCORNER;
    case line_drawing::llcorner: return WACS_LLCORNER;
    case line_drawing::lrcorner: return WACS_LRCORNER;
    case line_drawing::ltee: return WACS_LTEE;
    case line_drawing::rtee: return WACS_RTEE;
    case line_drawing::ttee: return WACS_TTEE;
    case line_drawing::btee: return WACS_BTEE;
    case line_drawing::plus: return WACS_PLUS;
    case line_drawing::uarrow: return WACS_UARROW;
    case line_drawing::darrow: return WACS_DARROW;
    case line_drawing::larrow: return WACS_LARROW;
    case line_drawing::rarrow: return WACS_RARROW;
    case line_drawing::block: return WACS_BLOCK;
    case line_drawing::ckboard: return WACS_CKBOARD;
    case line_drawing::diamond: return WACS_DIAMOND;
    case line_drawing::bullet: return WACS_BULLET;
    case line_drawing::degree: return WACS_DEGREE;
    case line_drawing::plminus: return WACS_PLMINUS;
    case line_drawing::lequal: return WACS_LEQUAL;
    case line_drawing::gequal: return WACS_GEQUAL;
    case line_drawing::pi: return WACS_PI;
    case line_drawing::sterling: return WACS_STERLING;
    case line_drawing::none: break;
    }
    return nullptr;
}

// A cell for a terminal whose character set is not UTF-8: the glyph's line-drawing
// character (which ncurses gives as ASCII where the terminal has none) or its ASCII
// stand-in.
void set_narrow_cell(cchar_t& cell, uint8_t cp437, attr_t attrs, short pair) {
    narrow_glyph glyph = narrow_glyph_of(cp437);
    if (const cchar_t* line = line_drawing_char(glyph.line)) {
        wchar_t text[CCHARW_MAX];
        attr_t line_attrs = 0;
        short line_pair = 0;
        if (getcchar(line, text, &line_attrs, &line_pair, nullptr) != ERR) {
            setcchar(&cell, text, attrs | line_attrs, pair, nullptr);
            return;
        }
    }
    wchar_t text[2] = {wchar_t(glyph.ascii), L'\0'};
    setcchar(&cell, text, attrs, pair, nullptr);
}

}  // namespace

display::display(pc::machine& m) : machine_(m) { shown_.fill(UNKNOWN); }

void display::start() {
    const char* codeset = nl_langinfo(CODESET);
    utf8_ = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
    colors_ = false;
    if (has_colors() && start_color() == OK) colors_ = COLORS >= 8 && COLOR_PAIRS > 1;
    // 16 foreground colours need 128 pairs; with fewer, bright is drawn bold.
    bright_colors_ = colors_ && COLORS >= 16 && COLOR_PAIRS > 128;
    pairs_.fill(0);
    next_pair_ = 1;
    cursor_visibility_ = -1;
    cells_written_ = 0;
    invalidate();
}

void display::invalidate() {
    shown_.fill(UNKNOWN);
    ::erase();
    clearok(curscr, TRUE);
}

void display::set_bottom_row_shown(bool shown) {
    if (shown == bottom_row_shown_) return;
    bottom_row_shown_ = shown;
    // The terminal's last row now shows another emulated row.
    if (shown_lines_ == MIN_ROWS) {
        uint32_t* row = shown_.data() + (MIN_ROWS - 1) * kel::TEXT_COLUMNS;
        std::fill(row, row + kel::TEXT_COLUMNS, UNKNOWN);
    }
}

uint64_t display::cells_written() const { return cells_written_; }

void display::refresh() {
    if (LINES != shown_lines_ || COLS != shown_cols_) {
        invalidate();
        shown_lines_ = LINES;
        shown_cols_ = COLS;
    }
    draw_changed_cells();
    place_cursor();
    wnoutrefresh(stdscr);
    doupdate();
}

void display::draw_changed_cells() {
    uint32_t wanted[kel::TEXT_COLUMNS];
    for (int t = 0; t < visible_rows(shown_lines_); ++t) {
        read_row(machine_, source_row(t, shown_lines_, bottom_row_shown_), wanted);
        draw_row(t, wanted);
    }
}

// Sends each run of cells that differ from what the terminal has in one call.
void display::draw_row(int term_row, const shown_cell* wanted) {
    shown_cell* shown = shown_.data() + term_row * kel::TEXT_COLUMNS;
    int cols = visible_cols(shown_cols_);
    cchar_t run[kel::TEXT_COLUMNS];
    int col = 0;
    while (col < cols) {
        if (shown[col] == wanted[col]) {
            ++col;
            continue;
        }
        int first = col;
        int n = 0;
        for (; col < cols && shown[col] != wanted[col]; ++col, ++n) {
            cell c = unpack(wanted[col]);
            pc_look l = look_of(c.ch, c.attr, c.mono, colors_, bright_colors_);
            short pair = colors_ ? color_pair(l.fg, l.bg) : 0;
            if (utf8_ || l.glyph == U' ') {
                wchar_t text[2] = {wchar_t(l.glyph), L'\0'};
                setcchar(&run[n], text, curses_attrs(l), pair, nullptr);
            } else {
                set_narrow_cell(run[n], c.ch, curses_attrs(l), pair);
            }
            shown[col] = wanted[col];
        }
        mvadd_wchnstr(term_row, first, run, n);
        cells_written_ += uint64_t(n);
    }
}

// The pair for a PC foreground (0-15) and background (0-7), made on first use;
// pair 0 (the terminal's own colours) once the terminal has no more pairs.
short display::color_pair(uint8_t fg, uint8_t bg) {
    short& pair = pairs_[size_t(bg * 16 + fg)];
    if (pair != 0) return pair;
    if (next_pair_ >= COLOR_PAIRS) return 0;
    short curses_fg = short(ansi_colour(fg) + ((fg & 8) ? 8 : 0));
    if (init_pair(next_pair_, curses_fg, short(ansi_colour(bg))) != OK) return 0;
    pair = next_pair_++;
    return pair;
}

void display::place_cursor() {
    uint8_t mode = pc::video_mode(machine_);
    uint8_t page = machine_.byte_at(pc::BIOS_DATA_SEG, pc::BDA_ACTIVE_PAGE);
    int visibility = 0;
    if (pc::is_text_mode(mode) && page < pc::VIDEO_PAGES) {
        pc::cursor_pos pos = pc::get_page_cursor(machine_, page);
        int cols = std::min(int(pc::screen_columns(machine_)), visible_cols(shown_cols_));
        for (int t = 0; t < visible_rows(shown_lines_) && pos.col < cols; ++t) {
            if (source_row(t, shown_lines_, bottom_row_shown_) != pos.row) continue;
            visibility = cursor_visibility(pc::bda_word(machine_, pc::BDA_CURSOR_SHAPE), mode == kel::MONO_TEXT_MODE);
            wmove(stdscr, t, pos.col);
            break;
        }
    }
    if (visibility != cursor_visibility_) {
        curs_set(visibility);
        cursor_visibility_ = visibility;
    }
}

const char* terminal_size_problem(int rows, int cols) {
    if (cols >= kel::TEXT_COLUMNS && rows >= MIN_ROWS) return nullptr;
    static char message[128];
    std::snprintf(message, sizeof message,
                  "The terminal has %d columns and %d rows; the display needs at least %d "
                  "columns and %d rows",
                  cols, rows, kel::TEXT_COLUMNS, MIN_ROWS);
    return message;
}

}  // namespace host
