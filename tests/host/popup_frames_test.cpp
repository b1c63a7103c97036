// A pop-up's life as frames, with no terminal: each step composes the frame the
// terminal is to show and draws what differs from the frame shown before into a
// terminal played by libvterm, of the same size, that has had the program's output
// too.  While the pop-up is open that terminal shows the PC cells it changed over
// the program's screen (blank where the window cuts a wide character), or the
// notice; once it closes, the program's screen, pen, modes, cursor and wait to wrap
// exactly as the program left them.
#include "host/session/frame_compose.h"
#include "host/session/frame_diff.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <string>
#include <vector>

#include "host/session/child_screen.h"
#include "host/session/popup_state.h"
#include "host/session/program_painter.h"
#include "pc/cp437.h"

namespace host {
namespace {

const std::string CSI = "\x1b[";
const uint16_t BLANK = 0x0720;

// The painter's terminfo entry, loaded once: each load makes a new one.
bool xterm_loaded() {
    static const bool loaded = use_terminal_type("xterm-256color");
    return loaded;
}
const char NOTICE[] = "the window needs a larger terminal";

// A terminal played by libvterm's screen, alternate screen and all.
class vterm_terminal {
public:
    vterm_terminal(int rows, int cols) : vt_(vterm_new(rows, cols)) {
        vterm_set_utf8(vt_, 1);
        vterm_output_set_callback(vt_, [](const char*, size_t, void*) {}, nullptr);
        screen_ = vterm_obtain_screen(vt_);
        callbacks_.settermprop = on_termprop;
        vterm_screen_set_callbacks(screen_, &callbacks_, this);
        vterm_screen_enable_altscreen(screen_, 1);
        vterm_screen_reset(screen_, 1);
    }
    ~vterm_terminal() { vterm_free(vt_); }
    vterm_terminal(const vterm_terminal&) = delete;
    vterm_terminal& operator=(const vterm_terminal&) = delete;

    void feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
    void resize(int rows, int cols) { vterm_set_size(vt_, rows, cols); }
    VTermScreenCell cell(int row, int col) const {
        VTermScreenCell c{};
        vterm_screen_get_cell(screen_, {row, col}, &c);
        return c;
    }
    VTermPos cursor() const {
        VTermPos at;
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &at);
        return at;
    }
    bool cursor_visible() const { return cursor_visible_; }
    bool on_alternate_screen() const { return alternate_; }

private:
    static int on_termprop(VTermProp prop, VTermValue* value, void* user) {
        auto* self = static_cast<vterm_terminal*>(user);
        if (prop == VTERM_PROP_CURSORVISIBLE) self->cursor_visible_ = value->boolean;
        if (prop == VTERM_PROP_ALTSCREEN) self->alternate_ = value->boolean;
        return 1;
    }

    VTerm* vt_;
    VTermScreen* screen_;
    VTermScreenCallbacks callbacks_{};
    bool cursor_visible_ = true;
    bool alternate_ = false;
};

// What a pop-up draws on the PC's screen: boxes of one attribute with a line of
// code page 437 text in their first row, and the BIOS cursor.
struct box {
    int top, left, height, width;
    const char* text;
    uint8_t attr = 0x1F;
};
struct picture {
    std::vector<box> boxes;
    int cursor_row = 1;
    int cursor_col = 60;
    bool cursor_visible = true;
};

view_cells cells_of(const picture& p) {
    view_cells cells;
    cells.fill(BLANK);
    for (const box& b : p.boxes) {
        for (int r = b.top; r < b.top + b.height; ++r)
            for (int c = b.left; c < b.left + b.width; ++c)
                cells[size_t(r * kel::TEXT_COLUMNS + c)] = uint16_t(b.attr << 8 | ' ');
        for (int i = 0; b.text[i] != 0 && i + 1 < b.width; ++i)
            cells[size_t(b.top * kel::TEXT_COLUMNS + b.left + 1 + i)] = uint16_t(b.attr << 8 | uint8_t(b.text[i]));
    }
    return cells;
}

// The window at the right with its bottom line, as the dictionary draws them, and
// what becomes of them: a letter typed, the window moved, the help over it, the
// screen-control menu over it.
const box WINDOW = {0, 58, 15, 22, "\xcd\xcd" "Kelvane\xcd\xcd"};
const box BOTTOM_LINE = {24, 0, 1, 80, "F1 for Help \xb3 ESC to Quit", 0x70};
const picture OPENED = {{WINDOW, BOTTOM_LINE}};
const picture TYPED = {{WINDOW, BOTTOM_LINE, {1, 59, 1, 3, "r"}}, 1, 61};
const picture MOVED = {{{0, 50, 15, 22, "\xcd\xcd" "Kelvane\xcd\xcd"}, BOTTOM_LINE, {1, 51, 1, 3, "r"}}, 1, 53};
const picture HELP = {{WINDOW, BOTTOM_LINE, {2, 10, 18, 60, "Help Screen", 0x4E}}, 0, 0, false};
const picture MENU = {{WINDOW, BOTTOM_LINE, {5, 30, 5, 24, "F1 - Move Window", 0x30}}, 5, 31};

// The session's part in what the terminal shows: the model of the program's screen,
// the pop-up's state and the frame shown, with the terminal they are drawn into,
// and beside it a terminal that has had the program's output alone.
struct session_double {
    child_screen model;
    vterm_terminal terminal;
    vterm_terminal program_alone;
    program_painter painter{true};
    view_geometry geometry;
    popup_state popup;
    terminal_frame shown;
    bool resized = false;

    session_double(int rows, int cols, terminal_flavour flavour)
        : model(rows, cols), terminal(rows, cols), program_alone(rows, cols), geometry(view_on(rows, cols, false)) {
        model.set_flavour(flavour);
        popup.notice = NOTICE;
        shown = compose_frame(model, geometry, popup);
    }
    void program_writes(const std::string& bytes) {
        model.write(bytes.data(), bytes.size());
        terminal.feed(bytes);
        program_alone.feed(bytes);
    }
    // One frame shown: the bytes written for it.
    std::string show() {
        diff_frames(model, compose_frame(model, geometry, popup), shown, painter);
        std::string bytes = painter.take_pending();
        terminal.feed(bytes);
        return bytes;
    }
    // What the session does as a pop-up opens, with the terminal's answer to where
    // its cursor is; by the next pass the pop-up has drawn over the view's copy.
    void open(const picture& drawn) {
        popup.kind = opening_kind(geometry);
        popup.on_alternate_screen = geometry.fits() && !model.alternate();
        popup.cursor_told = geometry.fits();
        popup.told_cursor = terminal.cursor();
        popup.pc.put.fill(BLANK);
        popup.pc.cells = popup.pc.put;
        draw(drawn);
    }
    void draw(const picture& drawn) {
        popup.pc.cells = cells_of(drawn);
        popup.pc.cursor_row = drawn.cursor_row;
        popup.pc.cursor_col = drawn.cursor_col;
        popup.pc.cursor_visible = drawn.cursor_visible;
    }
    void resize(int rows, int cols) {
        model.resize(rows, cols);
        terminal.resize(rows, cols);
        program_alone.resize(rows, cols);
        geometry = view_on(rows, cols, geometry.bottom_row_shown);
        popup.kind = kind_after_resize(popup.kind, geometry);
        popup.cursor_told = false;
        resized = true;
    }
    std::string close() {
        popup.kind = popup_kind::closed;
        std::string bytes = show();
        popup = popup_state{};
        popup.notice = NOTICE;
        return bytes;
    }
};

bool blank(uint32_t ch) { return ch == 0 || ch == ' '; }

// The PC cell the pop-up changed at terminal row `row`, column `col`, or none.
bool pc_cell_at(const session_double& s, int row, int col, uint16_t& word) {
    const view_geometry& g = s.geometry;
    if (s.popup.kind != popup_kind::open || row < g.top || row >= g.top + g.rows() || col < g.left ||
        col >= g.left + kel::TEXT_COLUMNS)
        return false;
    size_t i = size_t(g.pc_row(row - g.top) * kel::TEXT_COLUMNS + col - g.left);
    word = s.popup.pc.cells[i];
    return word != s.popup.pc.put[i];
}

// Every cell of the terminal: the pop-up's where it changed one, the notice on the
// last row, the program's everywhere else, a wide character the window cuts blank.
void expect_terminal_shows(const session_double& s) {
    const child_screen& m = s.model;
    int differences = 0;
    auto differ = [&](int row, int col, uint32_t want, uint32_t got) {
        if (++differences <= 5)
            ADD_FAILURE() << "row " << row << " col " << col << ": U+" << std::hex << got << " instead of U+" << want;
    };
    bool notice = s.popup.kind == popup_kind::notice || s.popup.kind == popup_kind::dismissing;
    for (int row = 0; row < m.rows(); ++row) {
        for (int col = 0; col < m.cols(); ++col) {
            uint32_t got = s.terminal.cell(row, col).chars[0];
            uint16_t word = 0;
            if (notice && row == m.rows() - 1) {
                uint32_t want = size_t(col) < sizeof NOTICE - 1 ? uint8_t(NOTICE[col]) : ' ';
                if (!(got == want || (want == ' ' && blank(got)))) differ(row, col, want, got);
                continue;
            }
            if (pc_cell_at(s, row, col, word)) {
                uint32_t want = pc::cp437_to_unicode(uint8_t(word));
                if (!(got == want || (want == ' ' && blank(got)))) differ(row, col, want, got);
                continue;
            }
            const screen_cell& cell = m.row(row)[col];
            bool cut = (cell.width == 2 && pc_cell_at(s, row, col + 1, word)) ||
                       (cell.width == 0 && col > 0 && pc_cell_at(s, row, col - 1, word));
            if (cut) {
                if (!blank(got)) differ(row, col, ' ', got);
            } else if (cell.width != 0) {
                if (!(got == cell.ch || (cell.ch == 0 && blank(got)))) differ(row, col, cell.ch, got);
            }
        }
    }
}

// Closed: every cell, pen and mode as the program left them, and the cursor too.
void expect_program_screen_back(session_double& s) {
    expect_terminal_shows(s);
    EXPECT_EQ(s.terminal.on_alternate_screen(), s.model.alternate());
    EXPECT_EQ(s.terminal.cursor_visible(), s.model.modes().cursor_shown);
    EXPECT_EQ(s.terminal.cursor().row, s.model.cursor().row);
    EXPECT_EQ(s.terminal.cursor().col, s.model.cursor().col);
    if (!s.resized) {
        // Without a resize the terminal that had only the program's output is the
        // measure, to the last attribute.
        for (int row = 0; row < s.model.rows(); ++row)
            for (int col = 0; col < s.model.cols(); ++col) {
                VTermScreenCell a = s.program_alone.cell(row, col), b = s.terminal.cell(row, col);
                bool shows_fg = !blank(a.chars[0]) || a.attrs.reverse;  // a blank shows no foreground
                bool same = blank(a.chars[0]) ? blank(b.chars[0]) : a.chars[0] == b.chars[0];
                same = same && a.width == b.width && (!shows_fg || vterm_color_is_equal(&a.fg, &b.fg)) &&
                       vterm_color_is_equal(&a.bg, &b.bg) && a.attrs.bold == b.attrs.bold &&
                       a.attrs.underline == b.attrs.underline && a.attrs.reverse == b.attrs.reverse;
                EXPECT_TRUE(same) << "row " << row << " col " << col;
            }
    }
    // What the program writes next lands where it would have: a wait to wrap too, and
    // the pen is the program's.
    s.program_writes(CSI + "7mZ" + CSI + "27m");
    EXPECT_EQ(s.terminal.cursor().row, s.model.cursor().row);
    EXPECT_EQ(s.terminal.cursor().col, s.model.cursor().col);
    expect_terminal_shows(s);
}

enum class act { open, draw, resize, key, close };

struct step {
    act what;
    const picture* drawn = &OPENED;
    int rows = 0;
    int cols = 0;
};

struct lifecycle_case {
    const char* name;
    int rows;
    int cols;
    std::string program;
    std::vector<step> steps;
    terminal_flavour flavour = terminal_flavour::other;
    bool bottom_row_in_use = false;
};

std::string numbered_lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += CSI + std::to_string(31 + i % 7) + "mline " + std::to_string(i) + "\r\n";
    return text + CSI + "0m$ ";
}

// Wide characters from column 1: the one in columns 57 and 58 lies under the
// window's left edge, and the one in columns 49 and 50 under the moved window's.
std::string wide_characters() {
    std::string text = CSI + "3;1Hx";
    for (int i = 0; i < 39; ++i) text += "\xe6\x97\xa5";
    return text + CSI + "20;1H$ ";
}

const std::vector<step> EVERY_KEY = {{act::open}, {act::draw, &TYPED},  {act::draw, &MOVED}, {act::draw, &HELP},
                                     {act::draw, &TYPED}, {act::draw, &MENU}, {act::close}};

const lifecycle_case CASES[] = {
    {"open, type, move, F1, Alt-S and close over a shell", 30, 100, numbered_lines(40), EVERY_KEY},
    {"the same on tmux, whose 1049 puts the cursor back", 30, 100, numbered_lines(40), EVERY_KEY,
     terminal_flavour::tmux},
    {"over a full-screen program on the alternate screen", 30, 100,
     CSI + "?1049h" + CSI + "H" + CSI + "44m" + CSI + "2J" + numbered_lines(20), EVERY_KEY},
    {"a terminal of 80 x 25", 25, 80, numbered_lines(30), EVERY_KEY},
    {"on 24 rows the bottom line takes the last row", 24, 80, numbered_lines(30),
     {{act::open}, {act::draw, &TYPED}, {act::close}}, terminal_flavour::other, true},
    {"a resize while open over a shell", 30, 100, numbered_lines(40),
     {{act::open}, {act::resize, &OPENED, 35, 120}, {act::draw, &TYPED}, {act::close}}},
    {"a resize while open over a full-screen program", 30, 100, CSI + "?1049h" + numbered_lines(20),
     {{act::open}, {act::draw, &TYPED}, {act::resize, &OPENED, 26, 90}, {act::draw, &MOVED}, {act::close}}},
    {"the notice on a terminal too small, closed by a key", 30, 79, numbered_lines(40),
     {{act::open}, {act::key}, {act::close}}},
    {"the window after the notice once the terminal is large enough", 30, 79, numbered_lines(40),
     {{act::open}, {act::resize, &OPENED, 30, 100}, {act::draw, &TYPED}, {act::close}}},
    {"the notice once an open window's terminal is too small", 30, 100, numbered_lines(40),
     {{act::open}, {act::draw, &TYPED}, {act::resize, &OPENED, 20, 70}, {act::key}, {act::close}}},
    {"a cursor waiting to wrap", 25, 80, CSI + "10;1H" + std::string(80, 'w'),
     {{act::open}, {act::draw, &TYPED}, {act::close}}},
    {"a cursor waiting to wrap, on tmux", 25, 80, CSI + "10;1H" + std::string(80, 'w'),
     {{act::open}, {act::draw, &TYPED}, {act::close}}, terminal_flavour::tmux},
    {"a cursor waiting to wrap over a full-screen program", 25, 80,
     CSI + "?1049h" + CSI + "10;1H" + std::string(80, 'w'),
     {{act::open}, {act::draw, &TYPED}, {act::close}}},
    {"a wide character cut by the window's edge", 25, 80, wide_characters(),
     {{act::open}, {act::draw, &MOVED}, {act::draw, &TYPED}, {act::close}}},
    {"a wide character cut over a full-screen program", 25, 80, CSI + "?1049h" + wide_characters(),
     {{act::open}, {act::draw, &MOVED}, {act::draw, &TYPED}, {act::close}}},
    {"a pen, modes and a saved cursor left by the program", 30, 100,
     numbered_lines(10) + CSI + "5;7H\x1b" "7" + CSI + "4;20r" + CSI + "?6h" + CSI + "4h\x1b)0\x0e" + CSI + "1;33;44m" +
         CSI + "2;3H",
     EVERY_KEY},
};

TEST(PopUpFrames, ThePopUpsCellsShowOverTheProgramAndItsScreenComesBackWhole) {
    ASSERT_TRUE(xterm_loaded());
    for (const lifecycle_case& c : CASES) {
        SCOPED_TRACE(c.name);
        session_double s(c.rows, c.cols, c.flavour);
        s.geometry.bottom_row_shown = c.bottom_row_in_use;
        s.program_writes(c.program);
        for (const step& st : c.steps) {
            switch (st.what) {
            case act::open: s.open(*st.drawn); break;
            case act::draw: s.draw(*st.drawn); break;
            case act::resize: s.resize(st.rows, st.cols); break;
            case act::key: s.popup.kind = popup_kind::dismissing; break;
            case act::close: s.close(); break;
            }
            if (st.what == act::close) break;
            // The session shows a frame at every pass: drawn twice (the second time
            // the halves of wide characters the terminal may have blanked), a frame
            // writes nothing more.
            s.show();
            s.show();
            EXPECT_EQ(s.show(), "") << "after step " << int(st.what);
            expect_terminal_shows(s);
            if (s.popup.kind == popup_kind::open) {
                EXPECT_EQ(s.terminal.cursor().row, s.geometry.top + s.popup.pc.cursor_row);
                EXPECT_EQ(s.terminal.cursor().col, s.geometry.left + s.popup.pc.cursor_col);
                EXPECT_EQ(s.terminal.cursor_visible(), s.popup.pc.cursor_visible);
                // Over a program's main screen, on the terminal's alternate one; but a
                // window that came in place of the notice is drawn over the program's.
                EXPECT_EQ(s.terminal.on_alternate_screen(), s.popup.on_alternate_screen || s.model.alternate());
            } else {
                EXPECT_FALSE(s.terminal.cursor_visible());
            }
        }
        expect_program_screen_back(s);
        // The program's saved cursor is untouched.  (libvterm's 1049 saves the cursor
        // in that place too, where tmux's has its own.)
        if (c.flavour == terminal_flavour::tmux) continue;
        s.program_writes("\x1b" "8X");
        expect_terminal_shows(s);
        EXPECT_EQ(s.terminal.cursor().row, s.model.cursor().row);
        EXPECT_EQ(s.terminal.cursor().col, s.model.cursor().col);
    }
}

struct screen_form_case {
    const char* name;
    terminal_flavour flavour;
    std::string program;
    std::string enter;  // the first bytes of the window, empty: no alternate screen
    std::string leave;
};

const screen_form_case SCREEN_FORMS[] = {
    {"over a shell", terminal_flavour::other, numbered_lines(40), CSI + "?1047h", CSI + "?1047l"},
    {"over a shell, on xterm", terminal_flavour::xterm, numbered_lines(40), CSI + "?1047h", CSI + "?1047l"},
    {"over a shell, on tmux", terminal_flavour::tmux, numbered_lines(40), CSI + "?1049h", CSI + "?1049l"},
    {"over a full-screen program", terminal_flavour::other, CSI + "?1049h" + numbered_lines(20), "", ""},
};

// 1049 saves the cursor in the place the program's ESC 7 uses, but on tmux, where it
// has a place of its own and puts the cursor back as it was.  Closing, the terminal's
// own main screen comes back as it was kept: nothing of it is drawn again.
TEST(PopUpFrames, TheWindowIsDrawnOnTheAlternateScreenByAFormThatKeepsTheProgramsSavedCursor) {
    ASSERT_TRUE(xterm_loaded());
    for (const screen_form_case& c : SCREEN_FORMS) {
        SCOPED_TRACE(c.name);
        session_double s(30, 100, c.flavour);
        s.program_writes(c.program);
        s.open(OPENED);
        std::string opening = s.show();
        s.draw(TYPED);
        std::string typed = s.show();
        std::string closing = s.close();
        if (c.enter.empty()) {
            for (const std::string& bytes : {opening, typed, closing})
                EXPECT_EQ(bytes.find("\x1b[?104"), std::string::npos);
            continue;
        }
        EXPECT_EQ(opening.rfind(c.enter, 0), 0u);
        EXPECT_EQ(typed.find("\x1b[?104"), std::string::npos);
        EXPECT_EQ(closing.rfind(c.leave, 0), 0u);
        EXPECT_EQ(closing.find("line"), std::string::npos);
        EXPECT_EQ(closing.find(CSI + "2K"), std::string::npos);
        EXPECT_EQ(closing.find("Kelvane"), std::string::npos);
    }
}

// A terminal of another size may have reflowed the program's lines or taken rows back
// from its scrollback: the screen is drawn again from the model, the main screen too
// once the window closes.  A row that ran on into the next is drawn again so that it
// runs on ("L" then "F" with no motion between), as it is where the window closes
// over a full-screen program: the terminal keeps the two rows joined, for a reflow
// or a copy.
TEST(PopUpFrames, RowsThatRanOnAreDrawnAgainRunningOn) {
    ASSERT_TRUE(xterm_loaded());
    const std::string wrapped = "\r\n" + std::string(99, 'a') + "LF" + std::string(20, 'b') + "\r\n$ ";
    const std::string full_screen = CSI + "?1049h" + CSI + "8;1H" + std::string(79, 'a') + "LF" + CSI + "20;1H";
    const struct {
        const char* name;
        int cols;
        std::string program;
        bool open;
        bool shown_before_resize;
        bool resized;
    } CASES[] = {
        {"resized with no pop-up", 100, numbered_lines(3) + wrapped, false, true, true},
        {"resized with the window open", 100, numbered_lines(3) + wrapped, true, true, true},
        {"resized before the window is drawn", 100, numbered_lines(3) + wrapped, true, false, true},
        {"the window closed over a full-screen program", 80, full_screen, true, true, false},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.name);
        session_double s(30, c.cols, terminal_flavour::other);
        s.program_writes(c.program);
        if (c.open) s.open(OPENED);
        if (c.shown_before_resize) s.show();
        if (c.resized) s.resize(34, c.cols);
        std::string drawn = s.show();
        if (c.resized) {
            EXPECT_NE(drawn.find("LF"), std::string::npos);
        }
        if (c.open) {
            EXPECT_NE(s.close().find("LF"), std::string::npos);
        }
        expect_terminal_shows(s);
    }
}

// Where the terminal said its cursor was as the pop-up opened is where it goes back,
// though the model has it elsewhere (tmux's tab at the last column, say), unless the
// terminal changed its size since, which moves its cursor in its own way.
TEST(PopUpFrames, TheCursorGoesBackWhereTheTerminalSaidItWasUnlessTheTerminalWasResizedSince) {
    ASSERT_TRUE(xterm_loaded());
    for (bool resized : {false, true}) {
        SCOPED_TRACE(resized ? "resized" : "not resized");
        session_double s(30, 100, terminal_flavour::other);
        s.program_writes(numbered_lines(40));
        s.terminal.feed(CSI + "12;34H");  // where the model does not follow it
        s.open(OPENED);
        s.show();
        if (resized) s.resize(32, 100);
        s.show();
        s.close();
        VTermPos want = resized ? s.model.cursor() : VTermPos{11, 33};
        EXPECT_EQ(s.terminal.cursor().row, want.row);
        EXPECT_EQ(s.terminal.cursor().col, want.col);
    }
}

// At start-up the terminal shows what was there before and, at its cursor, the
// sign-on just written, which the model has at its top: the rows above go into the
// terminal's scrollback and what is below is drawn from the model, so that the two
// agree; where the terminal did not say where its cursor is, everything scrolls away
// and the model is drawn whole.
TEST(PopUpFrames, AtStartUpTheTerminalScrollsTheSignOnToWhereTheModelHasIt) {
    ASSERT_TRUE(xterm_loaded());
    const std::string sign_on = "Kelvane installed\r\n\r\n";
    for (bool reported : {true, false}) {
        SCOPED_TRACE(reported ? "cursor reported" : "cursor not reported");
        session_double s(30, 100, terminal_flavour::other);
        s.terminal.feed(numbered_lines(12) + "\r\nstill there" + CSI + "20;1H" + sign_on);
        s.model.write(sign_on.data(), sign_on.size());
        int cursor_row = s.terminal.cursor().row + 1;
        s.shown = frame_at_start(s.model, s.geometry, reported, cursor_row);
        std::string drawn = s.show();
        expect_terminal_shows(s);
        EXPECT_EQ(s.terminal.cursor().row, s.model.cursor().row);
        EXPECT_EQ(s.terminal.cursor().col, s.model.cursor().col);
        EXPECT_EQ(s.show(), "");
        // Drawn again is only what the terminal may show otherwise: below the sign-on,
        // or, not knowing where it is, everything.
        EXPECT_EQ(drawn.find("Kelvane") != std::string::npos, !reported);
    }
}

struct cursor_case {
    const char* name;
    int rows, cols;
    bool bottom_row_in_use;
    popup_kind kind;
    int pc_row, pc_col;
    VTermPos want;
    bool visible;
};

const cursor_case CURSORS[] = {
    {"the BIOS cursor at the view's place", 30, 100, false, popup_kind::open, 1, 60, {6, 80}, true},
    {"past the last column: hidden, in the view's first row", 30, 100, false, popup_kind::open, 1, 80, {5, 99}, false},
    {"on 24 rows, row 24 while the bottom line is not in use: hidden", 24, 80, false, popup_kind::open, 24, 3,
     {0, 3}, false},
    {"on 24 rows, row 24 while the bottom line is in use: on the last row", 24, 80, true, popup_kind::open, 24, 3,
     {23, 3}, true},
    {"on 24 rows, row 23 while the bottom line is in use: hidden", 24, 80, true, popup_kind::open, 23, 3, {0, 3},
     false},
    {"the notice: at the last row's start, hidden", 30, 79, false, popup_kind::notice, 1, 60, {29, 0}, false},
};

TEST(FrameCompose, TheCursorIsTheBiosCursorWhereTheViewShowsItsRow) {
    child_screen program(30, 100);
    for (const cursor_case& c : CURSORS) {
        SCOPED_TRACE(c.name);
        popup_state popup;
        popup.kind = c.kind;
        popup.pc.cursor_row = c.pc_row;
        popup.pc.cursor_col = c.pc_col;
        popup.pc.cursor_visible = true;
        terminal_frame f = compose_frame(program, view_on(c.rows, c.cols, c.bottom_row_in_use), popup);
        EXPECT_TRUE(f.drawing);
        EXPECT_EQ(f.cursor.row, c.want.row);
        EXPECT_EQ(f.cursor.col, c.want.col);
        EXPECT_EQ(f.cursor_visible, c.visible);
    }
}

// Closed, the cursor goes where the terminal said it was: in origin mode xterm counts
// its rows from the scroll region's top.
TEST(FrameCompose, TheCursorTheTerminalToldIsAPlaceOnItsScreen) {
    const struct {
        terminal_flavour flavour;
        bool origin;
        int row;
    } CASES[] = {{terminal_flavour::other, false, 2}, {terminal_flavour::xterm, false, 2},
                 {terminal_flavour::other, true, 2}, {terminal_flavour::xterm, true, 5}};
    for (const auto& c : CASES) {
        SCOPED_TRACE(std::to_string(int(c.flavour)) + (c.origin ? " in origin mode" : ""));
        child_screen program(30, 100);
        program.set_flavour(c.flavour);
        std::string bytes = CSI + "4;20r" + (c.origin ? CSI + "?6h" : "");
        program.write(bytes.data(), bytes.size());
        popup_state popup;
        popup.cursor_told = true;
        popup.told_cursor = {2, 7};
        terminal_frame f = compose_frame(program, view_on(30, 100, false), popup);
        EXPECT_FALSE(f.drawing);
        EXPECT_TRUE(f.cursor_told);
        EXPECT_EQ(f.cursor.row, c.row);
        EXPECT_EQ(f.cursor.col, 7);
    }
}

}  // namespace
}  // namespace host
