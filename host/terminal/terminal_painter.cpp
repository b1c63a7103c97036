#include "host/terminal/terminal_painter.h"

#include <algorithm>
#include <cstdio>

// Real functions only: curses macros such as `move` would clash with these names.
#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

#include "host/terminal/narrow_glyphs.h"
#include "host/terminal/pc_look.h"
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

// Cursor visibility as DECTCEM alone: terminfo's cnorm also changes the cursor's
// blinking on many terminals.
const char SHOW_CURSOR[] = "\x1b[?25h";
const char HIDE_CURSOR[] = "\x1b[?25l";
// The alternate screen without the cursor save of 1049 (and of terminfo's smcup),
// which would take the slot the program's own ESC 7 uses; where 1049 keeps a slot of
// its own (tmux), with it: the cursor then comes back exactly, a wait to wrap too.
const char ALTERNATE_SCREEN_ON[] = "\x1b[?1047h";
const char ALTERNATE_SCREEN_OFF[] = "\x1b[?1047l";
const char ALTERNATE_SCREEN_SAVING_CURSOR_ON[] = "\x1b[?1049h";
const char ALTERNATE_SCREEN_SAVING_CURSOR_OFF[] = "\x1b[?1049l";

}  // namespace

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
    cursor_visibility(visible);
}

void terminal_painter::cursor_visibility(bool visible) { out_ += visible ? SHOW_CURSOR : HIDE_CURSOR; }

bool terminal_painter::has_capability(const char* name) { return string_capability(name) != nullptr; }

bool terminal_painter::has_alternate_screen() { return string_capability("smcup") != nullptr; }

void terminal_painter::enter_alternate_screen(bool restoring_cursor) {
    out_ += restoring_cursor ? ALTERNATE_SCREEN_SAVING_CURSOR_ON : ALTERNATE_SCREEN_ON;
}

void terminal_painter::leave_alternate_screen(bool restoring_cursor) {
    out_ += restoring_cursor ? ALTERNATE_SCREEN_SAVING_CURSOR_OFF : ALTERNATE_SCREEN_OFF;
}

bool use_terminal_type(const char* type) {
    int error = 0;
    return setupterm(type, -1, &error) == OK;
}

}  // namespace host
