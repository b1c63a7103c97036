// The display drawn into a terminal emulator: ncurses writes into a temporary file
// as if to an xterm, and libvterm reads those bytes back into a screen of cells, so
// the tests see what a user's terminal would show.
#include "host/display/display.h"

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#define NCURSES_NOMACROS
#include <curses.h>
#include <vterm.h>

#include "pc/bios_video.h"
#include "pc/cp437.h"
#include "pc/machine.h"
#include "platform/platform.h"
#include "tests/support/test_host.h"

namespace {

// An emulated PC whose display draws into a libvterm terminal of `rows` x 80, which
// ncurses drives as a terminal of type `term`.
class vterm_display {
public:
    // Everything ncurses reads at start-up, the locale, LINES and COLUMNS, is set before newterm,
    // and shown_.start() comes last, once there is a current curses screen to draw on. The
    // emulator gets the same number of rows as LINES, or cursor movements would land on the wrong
    // lines.
    explicit vterm_display(int rows = 25, const char* term = "xterm-256color") : shown_(m_) {
        pc::set_current(&m_);
        // A null locale only asks for the current name. It is copied because the next setlocale
        // call may overwrite the string returned.
        saved_locale_ = std::setlocale(LC_CTYPE, nullptr);
        // ncurses encodes wide characters by the locale, so this has to match the UTF-8 that the
        // emulator is told to expect below.
        std::setlocale(LC_CTYPE, "C.UTF-8");
        // With no terminal behind the output, ncurses takes its size from here.
        setenv("LINES", std::to_string(rows).c_str(), 1);
        setenv("COLUMNS", "80", 1);
        // A real file rather than a pipe: it can't fill up and block the writer, and refresh() can
        // read it by offset.
        out_ = std::tmpfile();
        in_ = std::fopen("/dev/null", "r");
        // newterm takes the terminal type and both streams as arguments, which initscr does not,
        // so each test can choose its own terminal.
        screen_ = newterm(term, out_, in_);
        set_term(screen_);

        vt_ = vterm_new(rows, 80);
        vterm_set_utf8(vt_, 1);
        vs_ = vterm_obtain_screen(vt_);
        // Hooked up before the reset, so that properties the reset sets already reach on_termprop.
        callbacks_.settermprop = on_termprop;
        vterm_screen_set_callbacks(vs_, &callbacks_, this);
        vterm_screen_reset(vs_, 1);
        shown_.start();
    }
    // endwin still writes to out_ and needs the curses screen, so it runs first, then the screen
    // goes, and the streams are closed after it. The current machine is cleared here because m_ is
    // destroyed right after this body.
    ~vterm_display() {
        endwin();
        delscreen(screen_);
        std::fclose(out_);
        std::fclose(in_);
        vterm_free(vt_);
        unsetenv("LINES");
        unsetenv("COLUMNS");
        std::setlocale(LC_CTYPE, saved_locale_.c_str());
        pc::set_current(nullptr);
    }

    pc::machine& pc() { return m_; }
    host::display& display() { return shown_; }

    // One refresh, the terminal fed with what it wrote; returns the cells drawn.
    uint64_t refresh() {
        // cells_written() is a running total, so the cells of this refresh are the difference
        // between two readings.
        uint64_t before = shown_.cells_written();
        shown_.refresh();
        // pread goes past stdio to the file itself, so bytes still in the stream's buffer would be
        // missed without this flush.
        std::fflush(out_);
        char buffer[4096];
        ssize_t n;
        // pread leaves the file position alone, which ncurses' writes share. Starting at fed_
        // hands over each byte once; feeding old output again would replay earlier drawing. The
        // loop ends at the end of the file or on an error.
        while ((n = pread(fileno(out_), buffer, sizeof buffer, fed_)) > 0) {
            vterm_input_write(vt_, buffer, size_t(n));
            fed_ += n;
        }
        return shown_.cells_written() - before;
    }

    void set_mode(uint8_t mode) {
        kel::regs r;
        // An 8-bit mode leaves the high byte of AX zero, and that byte is the function number.
        r.ax = mode;  // AH 00h: set mode
        kel::int86(0x10, r);
    }
    // Text with one attribute into the active page of the mode in force.
    void put(int row, int col, const std::string& text, uint8_t attr = 0x07) {
        // Both the segment and the page start are looked up at each call, so text goes to whatever
        // mode and page were selected last. Select those before calling put().
        uint16_t seg = pc::mode_segment(pc::video_mode(m_));
        uint16_t start = pc::bda_word(m_, pc::BDA_PAGE_START);
        for (size_t i = 0; i < text.size(); ++i) {
            // A cell is two bytes, the character and then its attribute. With a page start of 0,
            // row 24 column 79 is at (24 * 80 + 79) * 2 = 3998. Text running past column 79
            // carries on in the next row.
            uint16_t off = uint16_t(start + (row * 80 + col + int(i)) * 2);
            m_.byte_at(seg, off) = uint8_t(text[i]);
            m_.byte_at(seg, uint16_t(off + 1)) = attr;
        }
    }
    void set_cursor(int row, int col, uint16_t shape = 0x0607) {
        // The position is stored in the BIOS data directly, so tests can also place the cursor off
        // the screen, such as at row 25 or column 80.
        uint8_t page = m_.byte_at(pc::BIOS_DATA_SEG, pc::BDA_ACTIVE_PAGE);
        pc::set_page_cursor(m_, page, pc::cursor_pos{uint8_t(row), uint8_t(col)});
        pc::set_bda_word(m_, pc::BDA_CURSOR_SHAPE, shape);
    }

    VTermScreenCell cell(int row, int col) {
        VTermScreenCell c;
        vterm_screen_get_cell(vs_, VTermPos{row, col}, &c);
        return c;
    }
    // The glyph shown; a cell the terminal erased counts as a space.
    char32_t glyph(int row, int col) {
        uint32_t ch = cell(row, col).chars[0];
        return ch == 0 ? U' ' : char32_t(ch);
    }
    std::u32string text(int row, int col, int length) {
        std::u32string s;
        for (int i = 0; i < length; ++i) s += glyph(row, col + i);
        return s;
    }
    VTermPos cursor() {
        VTermPos pos;
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
        return pos;
    }
    bool cursor_visible() const { return cursor_visible_; }
    bool cursor_blinks() const { return cursor_blink_; }

private:
    // libvterm calls this through a plain C pointer, so it is static and gets the object back from
    // the user argument given with the callbacks. Returning 1 accepts the property; 0 would refuse
    // the change.
    static int on_termprop(VTermProp prop, VTermValue* value, void* user) {
        auto* self = static_cast<vterm_display*>(user);
        if (prop == VTERM_PROP_CURSORVISIBLE) self->cursor_visible_ = value->boolean;
        if (prop == VTERM_PROP_CURSORBLINK) self->cursor_blink_ = value->boolean;
        return 1;
    }

    // The order of these three matters: the machine is built on the host and the display on the
    // machine, and they are destroyed in reverse.
    pc::test_host host_;
    pc::machine m_{host_};
    host::display shown_;
    std::string saved_locale_;
    std::FILE* out_ = nullptr;
    std::FILE* in_ = nullptr;
    SCREEN* screen_ = nullptr;
    VTerm* vt_ = nullptr;
    VTermScreen* vs_ = nullptr;
    // libvterm keeps a pointer to this table and not a copy, so it has to live as long as the
    // terminal.
    VTermScreenCallbacks callbacks_{};
    off_t fed_ = 0;
    bool cursor_visible_ = true;
    bool cursor_blink_ = false;
};

// The palette index, or -1 for the terminal's default colour or a direct RGB one. Index 0 is
// therefore an explicit black, distinct from a colour never set.
int fg_index(const VTermScreenCell& c) {
    return VTERM_COLOR_IS_INDEXED(&c.fg) && !VTERM_COLOR_IS_DEFAULT_FG(&c.fg) ? c.fg.indexed.idx : -1;
}
int bg_index(const VTermScreenCell& c) {
    return VTERM_COLOR_IS_INDEXED(&c.bg) && !VTERM_COLOR_IS_DEFAULT_BG(&c.bg) ? c.bg.indexed.idx : -1;
}

// The 256 bytes fill four rows of 64, so byte 0xC9, or 201, is at row 3, column 9.
TEST(Display, EveryByteShowsItsCodePageGlyph) {
    vterm_display t;
    for (int b = 0; b < 256; ++b) t.put(b / 64, b % 64, std::string(1, char(b)));
    t.put(10, 5, std::string(30, char(0xCD)));  // a run the terminal may get as a repeat
    t.refresh();
    // Reading starts one column before the run and ends one after it, so a repeat that is one too
    // long or too short shows up.
    EXPECT_EQ(t.text(10, 4, 32), U" " + std::u32string(30, U'\u2550') + U" ");
    for (int b = 0; b < 256; ++b) {
        char32_t expected = pc::cp437_to_unicode(uint8_t(b));
        EXPECT_EQ(uint32_t(t.glyph(b / 64, b % 64)), uint32_t(expected)) << "byte " << b;
    }
    // Control-range bytes and box drawing by their known glyphs.
    EXPECT_EQ(t.glyph(0, 0x01), U'\u263A');
    // These glyphs are written out, so a wrong entry in cp437_to_unicode, which supplies the
    // expectations above, would be caught here.
    EXPECT_EQ(t.glyph(0, 0x1B), U'\u2190');
    EXPECT_EQ(t.glyph(0xC9 / 64, 0xC9 % 64), U'\u2554');
    EXPECT_EQ(t.glyph(0xDB / 64, 0xDB % 64), U'\u2588');
}

// The low four bits of an attribute are the foreground, bits 4 to 6 the background and bit 7
// blink. The PC has blue in bit 0 and red in bit 2, the terminal the other way round, so those two
// bits trade places.
TEST(Display, ColourAttributesBecomeTerminalColours) {
    // Terminal palette: 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan; +8 bright.
    struct colour_case {
        uint8_t attr;
        int fg, bg;
        bool blink;
    };
    // For 0x4E the background 4 becomes 1, and the foreground 14 is 8 + 6, where 6 becomes 3,
    // giving 11. For 0x9C bit 7 gives blink, background 1 becomes 4, and foreground 8 + 4 becomes
    // 8 + 1 = 9.
    const colour_case cases[] = {
        {0x07, 7, 0, false},  {0x1F, 15, 4, false}, {0x4E, 11, 1, false}, {0x02, 2, 0, false},
        {0x03, 6, 0, false},  {0x05, 5, 0, false},  {0x06, 3, 0, false},  {0x71, 4, 7, false},
        {0x9C, 9, 4, true},   {0x68, 8, 3, false},  {0xF0, 0, 7, true},   {0x2D, 13, 2, false},
    };
    vterm_display t;
    int col = 0;
    for (const colour_case& c : cases) t.put(2, col++, "X", c.attr);
    t.refresh();
    col = 0;
    for (const colour_case& c : cases) {
        VTermScreenCell cell = t.cell(2, col++);
        SCOPED_TRACE(testing::Message() << "attribute " << std::hex << int(c.attr));
        EXPECT_EQ(fg_index(cell), c.fg);
        EXPECT_EQ(bg_index(cell), c.bg);
        EXPECT_EQ(bool(cell.attrs.blink), c.blink);
        EXPECT_FALSE(cell.attrs.bold);  // bright comes from the colour itself
        // col has already moved on to the next case, hence the - 1.
        EXPECT_EQ(t.glyph(2, col - 1), U'X');
    }
}

TEST(Display, FewerColoursFallBackToBoldAndReverse) {
    struct fallback_case {
        const char* term;
        uint8_t attr;
        int fg, bg;  // -1: the terminal's own colour
        bool bold, reverse;
        char32_t glyph;
    };
    // With 8 colours 0x1F loses its 15 and becomes 7 in bold. Without colours its blue background
    // turns into reverse. 0x77 is grey on grey, unreadable on a PC, so a space is expected in
    // place of the letter.
    const fallback_case cases[] = {
        {"xterm", 0x1F, 7, 4, true, false, U'X'},     // 8 colours: bright is bold
        {"xterm", 0x4E, 3, 1, true, false, U'X'},
        {"xterm", 0x07, 7, 0, false, false, U'X'},
        {"vt100", 0x1F, -1, -1, true, true, U'X'},    // no colours at all
        {"vt100", 0x07, -1, -1, false, false, U'X'},
        {"vt100", 0x77, -1, -1, false, true, U' '},   // foreground on its own colour
    };
    for (const fallback_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.term << " attribute " << std::hex << int(c.attr));
        // The terminal type is fixed when the screen is created, so each case needs a display of
        // its own, gone before the next one is made.
        vterm_display t(25, c.term);
        t.put(0, 0, "X", c.attr);
        t.refresh();
        VTermScreenCell cell = t.cell(0, 0);
        EXPECT_EQ(t.glyph(0, 0), c.glyph);
        EXPECT_EQ(fg_index(cell), c.fg);
        EXPECT_EQ(bg_index(cell), c.bg);
        EXPECT_EQ(bool(cell.attrs.bold), c.bold);
        EXPECT_EQ(bool(cell.attrs.reverse), c.reverse);
    }
}

TEST(Display, MonochromeAttributesBecomeUnderlineBoldReverseBlink) {
    struct mono_case {
        uint8_t attr;
        bool visible, underline, bold, reverse, blink;
    };
    // A low digit of 1 underlines, bit 3 adds bold, so 0x09 has both, and bit 7 blinks. 0x00,
    // 0x08, 0x80 and 0x88 show nothing, whatever their bold and blink bits say.
    const mono_case cases[] = {
        {0x07, true, false, false, false, false}, {0x01, true, true, false, false, false},
        {0x09, true, true, true, false, false},   {0x0F, true, false, true, false, false},
        {0x70, true, false, false, true, false},  {0x78, true, false, true, true, false},
        {0xF0, true, false, false, true, true},   {0x87, true, false, false, false, true},
        {0x00, false, false, false, false, false}, {0x08, false, false, false, false, false},
        {0x80, false, false, false, false, false}, {0x88, false, false, false, false, false},
    };
    vterm_display t;
    // The mode is set before any text, since put() writes to the memory of the mode in force.
    t.set_mode(7);
    int col = 0;
    for (const mono_case& c : cases) t.put(5, col++, "M", c.attr);
    t.refresh();
    col = 0;
    for (const mono_case& c : cases) {
        SCOPED_TRACE(testing::Message() << "attribute " << std::hex << int(c.attr));
        EXPECT_EQ(t.glyph(5, col), c.visible ? U'M' : U' ');
        VTermScreenCell cell = t.cell(5, col++);
        // With no glyph to see, the other attributes of the cell are left open.
        if (!c.visible) continue;
        EXPECT_EQ(cell.attrs.underline != 0, c.underline);
        EXPECT_EQ(bool(cell.attrs.bold), c.bold);
        EXPECT_EQ(bool(cell.attrs.reverse), c.reverse);
        EXPECT_EQ(bool(cell.attrs.blink), c.blink);
    }
}

TEST(Display, CursorFollowsTheActivePageCursorAndShape) {
    struct cursor_case {
        const char* what;
        uint8_t mode;
        int row, col;
        uint16_t shape;
        bool visible, blinks;  // curses' "very visible" cursor blinks on an xterm
    };
    const cursor_case cases[] = {
        {"underline", 3, 10, 40, 0x0607, true, false},
        {"block", 3, 24, 79, 0x0007, true, true},
        {"half the cell", 3, 0, 0, 0x0407, true, true},
        {"hidden by bit 5", 3, 3, 3, 0x2607, false, false},
        {"start after end", 3, 3, 3, 0x0706, false, false},
        {"below the screen", 3, 25, 0, 0x0607, false, false},
        {"right of the screen", 3, 0, 80, 0x0607, false, false},
        {"monochrome underline", 7, 12, 5, 0x0B0C, true, false},
        {"monochrome block", 7, 12, 5, 0x010D, true, true},
    };
    for (const cursor_case& c : cases) {
        SCOPED_TRACE(c.what);
        vterm_display t;
        if (c.mode != 3) t.set_mode(c.mode);
        t.set_cursor(c.row, c.col, c.shape);
        t.refresh();
        EXPECT_EQ(t.cursor_visible(), c.visible);
        // A hidden cursor may be left anywhere, so its place and blinking are not compared.
        if (!c.visible) continue;
        EXPECT_EQ(t.cursor_blinks(), c.blinks);
        EXPECT_EQ(t.cursor().row, c.row);
        EXPECT_EQ(t.cursor().col, c.col);
    }
}

TEST(Display, ShowsTheActivePage) {
    vterm_display t;
    t.put(0, 0, "page zero");
    kel::regs r;
    r.ax = 0x0501;  // select page 1
    kel::int86(0x10, r);
    // The same cells as before, but now in page 1, because put() follows the page start. Page 0
    // keeps its text, so a display reading the wrong page would show "page zero".
    t.put(0, 0, "page one!");
    t.set_cursor(7, 8);
    t.refresh();
    EXPECT_EQ(t.text(0, 0, 9), U"page one!");
    EXPECT_EQ(t.cursor().row, 7);
    EXPECT_EQ(t.cursor().col, 8);
}

TEST(Display, DrawsOnlyWhatChanged) {
    vterm_display t;
    t.put(0, 0, "Hello");
    // The first refresh draws all 25 * 80 cells, blank ones included; the second finds nothing
    // different.
    EXPECT_EQ(t.refresh(), 2000u);
    EXPECT_EQ(t.refresh(), 0u);

    t.put(0, 1, "a");
    EXPECT_EQ(t.refresh(), 1u);
    EXPECT_EQ(t.text(0, 0, 5), U"Hallo");

    t.put(24, 79, "Z", 0x1E);  // bottom-right corner, which curses treats with care
    EXPECT_EQ(t.refresh(), 1u);
    EXPECT_EQ(t.glyph(24, 79), U'Z');

    t.put(3, 3, " ", 0x17);  // same character, new attribute
    t.put(3, 4, " ", 0x07);  // written again unchanged
    EXPECT_EQ(t.refresh(), 1u);

    // Nothing in video memory changes here, so the full count comes from the display forgetting
    // what it drew, and the picture must come out the same.
    t.display().invalidate();
    EXPECT_EQ(t.refresh(), 2000u);
    EXPECT_EQ(t.text(0, 0, 5), U"Hallo");
    EXPECT_EQ(t.glyph(24, 79), U'Z');
    EXPECT_EQ(fg_index(t.cell(3, 3)), 7);
    EXPECT_EQ(bg_index(t.cell(3, 3)), 4);
}

TEST(Display, ModeChangesRedrawAndGraphicsModesShowBlank) {
    vterm_display t;
    t.put(1, 0, "colour");
    t.refresh();
    t.set_mode(7);
    t.put(1, 0, "mono", 0x70);
    // Every cell is drawn again after a mode change. The two blanks after "mono" show that the end
    // of "colour" is gone.
    EXPECT_EQ(t.refresh(), 2000u);
    EXPECT_EQ(t.text(1, 0, 6), U"mono  ");
    EXPECT_TRUE(t.cell(1, 0).attrs.reverse);

    t.set_mode(3);
    t.put(2, 0, "text");
    t.set_cursor(2, 0, 0x0607);
    t.refresh();
    // Only the mode byte is changed, without a BIOS mode set, so "text" is still in memory and the
    // blank screen has to come from the display.
    t.pc().byte_at(pc::BIOS_DATA_SEG, pc::BDA_VIDEO_MODE) = 0x13;
    t.refresh();
    EXPECT_EQ(t.text(2, 0, 4), U"    ");
    EXPECT_FALSE(t.cursor_visible());
}

// PC rows 0 to 23 fill the terminal and row 24 has no place, nor has a cursor on it. Showing the
// bottom row puts PC row 24 on terminal row 23 in place of PC row 23, without scrolling the rows
// above.
TEST(Display, TwentyFourRowTerminalSwapsInTheBottomRow) {
    vterm_display t(24);
    t.put(22, 0, "row 22");
    t.put(23, 0, "row 23");
    t.put(24, 0, "row 24", 0x70);
    t.set_cursor(24, 3);
    EXPECT_EQ(t.refresh(), 24u * 80u);
    EXPECT_EQ(t.text(23, 0, 6), U"row 23");
    EXPECT_FALSE(t.cursor_visible());

    t.display().set_bottom_row_shown(true);
    // Just the one swapped line is drawn, 80 cells, and the cursor on PC row 24 appears on
    // terminal row 23.
    EXPECT_EQ(t.refresh(), 80u);
    EXPECT_EQ(t.text(22, 0, 6), U"row 22");
    EXPECT_EQ(t.text(23, 0, 6), U"row 24");
    EXPECT_EQ(bg_index(t.cell(23, 0)), 7);
    EXPECT_TRUE(t.cursor_visible());
    EXPECT_EQ(t.cursor().row, 23);
    EXPECT_EQ(t.cursor().col, 3);

    // A write to PC row 24 has to reach terminal row 23 while the two are swapped: column 4 held
    // the 2 of "row 24".
    t.put(24, 4, "!", 0x70);
    EXPECT_EQ(t.refresh(), 1u);
    EXPECT_EQ(t.text(23, 0, 6), U"row !4");

    t.display().set_bottom_row_shown(false);
    t.refresh();
    EXPECT_EQ(t.text(23, 0, 6), U"row 23");
    EXPECT_EQ(bg_index(t.cell(23, 0)), 0);
    EXPECT_FALSE(t.cursor_visible());
}

TEST(Display, TerminalSizeProblem) {
    struct size_case {
        int rows, cols;
        bool fits;
    };
    // 24 x 79 and 23 x 80 each miss the minimum in one direction only, so both limits are tested
    // apart.
    const size_case cases[] = {
        {24, 80, true}, {25, 80, true}, {60, 200, true},
        {24, 79, false}, {23, 80, false}, {20, 70, false}, {0, 0, false},
    };
    for (const size_case& c : cases) {
        const char* problem = host::terminal_size_problem(c.rows, c.cols);
        SCOPED_TRACE(testing::Message() << c.cols << " x " << c.rows);
        if (c.fits) {
            EXPECT_EQ(problem, nullptr);
            continue;
        }
        // ASSERT ends the test here, as building a std::string from a null pointer is undefined.
        ASSERT_NE(problem, nullptr);
        std::string text = problem;
        EXPECT_NE(text.find(std::to_string(c.cols) + " columns"), std::string::npos) << text;
        EXPECT_NE(text.find(std::to_string(c.rows) + " rows"), std::string::npos) << text;
        EXPECT_NE(text.find("at least 80 columns and 24 rows"), std::string::npos) << text;
    }
}

}  // namespace
