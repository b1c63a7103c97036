// The child program's screen against libvterm's own screen as the reference: the
// same bytes in, the same PC cells out (through the cell mapping) and the same
// cursor, for scrolling, scroll regions, inserts and deletes, erases in colour, the
// alternate screen, wide characters, wrapping and resizes; then the copy into the
// emulated PC: only changed rows, the cursor and its visibility.
#include "host/session/child_screen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/session/pc_cell.h"
#include "host/session/pc_view.h"
#include "host/terminal/sgr_pen.h"
#include "pc/bios_video.h"
#include "platform/platform.h"
#include "tests/support/test_host.h"

namespace host {
namespace {

// libvterm's screen layer, fed the same bytes, keeping the rows that scroll off its
// top as a terminal keeps them.
class reference_screen {
public:
    // Builds libvterm's state and screen layers at the given size with UTF-8 input on. The reset
    // comes last, once the callbacks and the alternate buffer are in place, and has to happen
    // before the first write.
    reference_screen(int rows, int cols) : rows_(rows), cols_(cols) {
        vt_ = vterm_new(rows, cols);
        vterm_set_utf8(vt_, 1);
        screen_ = vterm_obtain_screen(vt_);
        // Static because libvterm keeps the pointer it is given and does not copy the table.
        // Callbacks left null are skipped.
        static const VTermScreenCallbacks callbacks = [] {
            VTermScreenCallbacks c = {};
            c.sb_pushline = push_line;
            c.sb_popline = pop_line;
            return c;
        }();
        // The callbacks get this object's address as their user pointer, so it must stay where it
        // was built while the terminal lives.
        vterm_screen_set_callbacks(screen_, &callbacks, this);
        // Without this libvterm has no second buffer, and the streams that switch screens would
        // overwrite the primary one.
        vterm_screen_enable_altscreen(screen_, 1);
        vterm_screen_reset(screen_, 1);
    }
    ~reference_screen() { vterm_free(vt_); }
    void write(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
    // Changing the size can call push_line or pop_line before vterm_set_size returns, so the
    // scrollback is already adjusted when the next bytes are written.
    void resize(int rows, int cols) {
        rows_ = rows;
        cols_ = cols;
        vterm_set_size(vt_, rows, cols);
    }
    // The PC cell of (row, col); the second half of a wide character takes the first
    // half's attribute (libvterm leaves it stale).
    uint16_t cell(int row, int col, bool mono) const {
        VTermScreenCell c;
        vterm_screen_get_cell(screen_, VTermPos{row, col}, &c);
        uint16_t word = pc_cell(c, mono);
        // libvterm marks the right half of a wide character with 0xFFFFFFFF. The high byte, the
        // attribute, comes from the cell to the left and the low byte stays: left 0x4720 and right
        // 0x0720 give 0x4720.
        if (c.chars[0] == 0xFFFFFFFFu && col > 0) word = uint16_t((cell(row, col - 1, mono) & 0xFF00) | (word & 0xFF));
        return word;
    }
    VTermPos cursor() const {
        VTermPos p;
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
        return p;
    }
    int rows() const { return rows_; }
    int cols() const { return cols_; }

private:
    // Copies the cells, because the array belongs to libvterm and is valid just during the call.
    static int push_line(int cols, const VTermScreenCell* cells, void* user) {
        static_cast<reference_screen*>(user)->scrollback_.emplace_back(cells, cells + cols);
        return 1;
    }
    // Gives back the newest kept row, the reverse of push_line. Returning 0 on an empty scrollback
    // tells libvterm there is no row to restore.
    static int pop_line(int cols, VTermScreenCell* cells, void* user) {
        auto& kept = static_cast<reference_screen*>(user)->scrollback_;
        if (kept.empty()) return 0;
        const std::vector<VTermScreenCell>& row = kept.back();
        for (int col = 0; col < cols; ++col) {
            if (col < int(row.size())) {
                cells[col] = row[size_t(col)];
            } else {
                // A row kept at a smaller width is padded with blanks. Their width must be 1,
                // since libvterm steps through a returned row by cell width and a zero would never
                // advance.
                cells[col] = VTermScreenCell{};
                cells[col].width = 1;
            }
        }
        // Removed after the loop, because row refers to this element.
        kept.pop_back();
        return 1;
    }

    VTerm* vt_;
    VTermScreen* screen_;
    int rows_;
    int cols_;
    std::vector<std::vector<VTermScreenCell>> scrollback_;
};

// Copies the changes of `mine` into the PC's view, as a session does.
void copy(child_screen& mine, pc_view& view, pc::machine& m) {
    // The size is read from the child screen at every call, so a copy after a resize uses the new
    // one.
    view.copy_to(m, mine, view_on(mine.rows(), mine.cols(), false));
}

std::string lines(int from, int to, const std::string& prefix = "line ") {
    std::string out;
    for (int i = from; i <= to; ++i) out += prefix + std::to_string(i) + "\r\n";
    return out;
}

// Compares every cell of the emulated page 0 and the BIOS cursor with the reference.
void expect_same(pc::machine& m, const reference_screen& want, bool mono) {
    // The segment follows the current video mode, so the same comparison serves colour and
    // monochrome.
    uint16_t seg = pc::mode_segment(pc::video_mode(m));
    int differences = 0;
    // Bounded by the reference's size as well as the page's: with 24 rows, the page's last row is
    // not compared.
    for (int row = 0; row < want.rows() && row < 25; ++row) {
        for (int col = 0; col < want.cols() && col < 80; ++col) {
            uint16_t got = m.word_at(seg, pc::cell_offset(m, 0, uint8_t(row), uint8_t(col)));
            uint16_t expected = want.cell(row, col, mono);
            // The count rises just for cells that differ, and stops the messages after five so
            // that one shifted row does not flood the log.
            if (got != expected && ++differences <= 5) {
                ADD_FAILURE() << "row " << row << " col " << col << ": " << std::hex << got << " want " << expected;
            }
        }
    }
    pc::cursor_pos cursor = pc::get_page_cursor(m, 0);
    EXPECT_EQ(cursor.row, want.cursor().row);
    EXPECT_EQ(cursor.col, want.cursor().col);
}

struct stream_case {
    const char* name;
    std::string bytes;
};

// Must stay above STREAMS, whose initialisers use it: strings in one source file are constructed
// in order of definition.
const std::string CSI = "\x1b[";

const stream_case STREAMS[] = {
    {"lines that scroll the screen", lines(1, 60)},
    {"lines scrolled in under a coloured pen", CSI + "44m" + lines(1, 30) + CSI + "0m" + lines(1, 3) + CSI + "43m" + CSI + "2T"},
    {"colours scrolled in and erased in the pen's colour",
     CSI + "31;44mred on blue\r\n" + lines(1, 30) + CSI + "0;1;33mbold\r\n" + CSI + "45m" + CSI + "2J" +
         CSI + "10;5Hhere" + CSI + "K" + CSI + "1K" + CSI + "J" + CSI + "0m\n\n\n"},
    {"a scroll region with line feeds and reverse index",
     lines(1, 24) + CSI + "5;10r" + CSI + "10;1H" + lines(100, 110, "x") + CSI + "5;1H\x1bM\x1bMtop" +
         CSI + "r" + CSI + "25;1H\r\n"},
    {"scrolling up and down by count", lines(1, 25) + CSI + "3S" + CSI + "2T" + CSI + "30S" + "after"},
    {"inserted and deleted lines and characters",
     lines(1, 24) + CSI + "3;1H" + CSI + "2L" + CSI + "10;1H" + CSI + "3M" + CSI + "12;3H" + CSI + "4@" +
         CSI + "13;2H" + CSI + "3P" + CSI + "14;1H" + CSI + "42m" + CSI + "5X" + CSI + "0m"},
    {"the alternate screen over the primary one",
     lines(1, 30) + CSI + "?1049h" + CSI + "44m" + CSI + "Hfull screen\r\n" + lines(1, 40, "alt ") +
         CSI + "0m" + CSI + "?1049l" + "back\r\n" + CSI + "?1047h" + "alt again" + CSI + "?1047l"},
    {"wide characters, combining marks and stand-ins",
     CSI + "41m\xe6\xbc\xa2\xe5\xad\x97 e\xcc\x81 \xe2\x82\xac " + CSI + "0m" + CSI + "1;1H\xe2\x94\x80\xe2\x94\x82"},
    {"wrapping, tabs, backspace and carriage return",
     std::string(200, 'w') + "\tt\x08" + "b\rstart" + "\r\n" + "a\tb\tc\r\n" + CSI + "?7l" + std::string(100, 'n') +
         CSI + "?7h"},
    {"rendition: bold, reverse, blink, underline, 256 and direct colour",
     CSI + "1mB" + CSI + "7mR" + CSI + "5mK" + CSI + "0;4mU" + CSI + "38;5;196;48;5;21mX" + CSI +
         "38;2;255;135;0mO" + CSI + "0m" + CSI + "7m" + CSI + "K" + CSI + "0m\r\n"},
    {"cursor hidden and shown, saved and restored", CSI + "?25l" + CSI + "5;5H\x1b" "7" + CSI + "20;20H\x1b" "8x"},
};

TEST(ChildScreen, DrawsWhatLibvtermsOwnScreenShows) {
    for (bool mono : {false, true}) {
        for (const stream_case& c : STREAMS) {
            SCOPED_TRACE(std::string(c.name) + (mono ? " (monochrome)" : ""));
            pc::test_pc pc;
            // Int 10h with AH 0 and AL 7 sets the monochrome text mode. It comes before the first
            // copy, since the mode decides the segment that expect_same reads.
            if (mono) {
                kel::regs r;
                r.ax = 0x0007;
                kel::int86(0x10, r);
            }
            child_screen mine(25, 80);
            pc_view view;
            reference_screen want(25, 80);
            // In two parts, copied in between, so that what changes after a copy
            // is copied again.
            size_t half = c.bytes.size() / 2;
            mine.write(c.bytes.data(), half);
            copy(mine, view, pc.m);
            mine.write(c.bytes.data() + half, c.bytes.size() - half);
            copy(mine, view, pc.m);
            want.write(c.bytes);
            expect_same(pc.m, want, mono);
        }
    }
}

// A row filled to its last column leaves the cursor waiting to wrap; an erase then
// does what the terminal does, as measured on each (80 zeros, the erase, a letter):
// what is left in the last column, and whether the letter starts the next row
// (the wait went on) or lands in the last column (xterm ends the wait).
TEST(ChildScreen, AnEraseWhileTheCursorWaitsToWrapDoesWhatTheTerminalDoes) {
    struct outcome {
        char last;  // the last column after the erase
        bool waits;
    };
    const outcome KEPT{'0', true}, ERASED{' ', true}, ERASED_AND_ENDED{' ', false};
    struct erase_case {
        const char* name;
        std::string erase;
        outcome other, xterm, tmux;
        char below;  // the row under the cursor's after the erase
        char below_on_tmux = 0;  // when tmux's differs: it knows no selective erase
    } cases[] = {
        {"EL", CSI + "K", ERASED, ERASED_AND_ENDED, KEPT, 'b'},
        {"EL 1", CSI + "1K", ERASED, ERASED_AND_ENDED, ERASED, 'b'},
        {"EL 2", CSI + "2K", ERASED, ERASED_AND_ENDED, ERASED, 'b'},
        {"ED", CSI + "J", ERASED, ERASED_AND_ENDED, KEPT, ' '},
        {"ED 1", CSI + "1J", ERASED, ERASED_AND_ENDED, ERASED, 'b'},
        {"ED 2", CSI + "2J", ERASED, ERASED_AND_ENDED, ERASED, ' '},
        {"ECH", CSI + "X", ERASED, ERASED_AND_ENDED, KEPT, 'b'},
        {"ECH 5", CSI + "5X", ERASED, ERASED_AND_ENDED, KEPT, 'b'},
        {"selective EL", CSI + "?K", ERASED, ERASED_AND_ENDED, KEPT, 'b'},
        {"selective ED", CSI + "?J", ERASED, ERASED_AND_ENDED, KEPT, ' ', 'b'},
        {"the end of top's screen", CSI + "m\x0f" + CSI + "39;49m" + CSI + "K", ERASED, ERASED_AND_ENDED, KEPT, 'b'},
        {"a shift and a pen without an erase", "\x0e\x0f" + CSI + "1m\x1b(B", KEPT, KEPT, KEPT, 'b'},
    };
    const std::pair<terminal_flavour, const char*> flavours[] = {
        {terminal_flavour::other, "other"}, {terminal_flavour::xterm, "xterm"}, {terminal_flavour::tmux, "tmux"}};
    // The row filled by its glyphs, or by one and a repeat of it (REP) to the end.
    const std::string fills[] = {std::string(80, '0'), "0" + CSI + "100b"};
    for (const erase_case& c : cases) {
      for (const std::string& fill : fills) {
        for (auto [flavour, flavour_name] : flavours) {
            SCOPED_TRACE(std::string(c.name) + " on " + flavour_name + (fill.size() < 80 ? " after a repeat" : ""));
            const outcome& want = flavour == terminal_flavour::other   ? c.other
                                  : flavour == terminal_flavour::xterm ? c.xterm
                                                                       : c.tmux;
            child_screen mine(25, 80);
            mine.set_flavour(flavour);
            std::string bytes = CSI + "6;1Hbelow" + CSI + "5;1H" + fill;
            // In pieces as a program's output comes: the erase on its own.
            mine.write(bytes.data(), bytes.size());
            mine.write(c.erase.data(), c.erase.size());
            VTermPos glyph{};
            EXPECT_EQ(mine.wrap_pending(glyph), want.waits);
            uint32_t last = mine.row(4)[79].ch;
            EXPECT_EQ(last ? char(last) : ' ', want.last);
            uint32_t below = mine.row(5)[0].ch;
            EXPECT_EQ(below ? char(below) : ' ', flavour == terminal_flavour::tmux && c.below_on_tmux ? c.below_on_tmux : c.below);

            mine.write("A", 1);
            VTermPos letter = want.waits ? VTermPos{5, 0} : VTermPos{4, 79};
            EXPECT_EQ(mine.row(letter.row)[letter.col].ch, uint32_t('A'));
            EXPECT_EQ(mine.cursor().row, letter.row);
            EXPECT_EQ(mine.cursor().col, want.waits ? 1 : 79);
            EXPECT_EQ(mine.wrap_pending(glyph), !want.waits);  // the letter filled the row's end
        }
      }
    }
}

// On tmux a cursor waiting to wrap after the last column waits on through line feeds,
// indexes and reverse indexes, and through an insert of characters, which takes
// nothing of the row; the next letter starts the row after the one they left it on.
// Elsewhere the cursor goes on from the last column.  As measured on tmux: a row of
// 80 zeros on the fifth row, what comes after, a letter.
TEST(ChildScreen, OnTmuxAWaitToWrapGoesOnThroughLineFeeds) {
    const struct {
        const char* name;
        std::string after;
        VTermPos letter_on_tmux, letter_elsewhere;
        bool runs_on_on_tmux;  // the row the line feeds left the cursor on
    } cases[] = {
        {"VT", "\v", {6, 0}, {5, 79}, true},
        {"IND", "\x1b" "D", {6, 0}, {5, 79}, true},
        {"RI", "\x1b" "M", {4, 0}, {3, 79}, true},
        {"VT and FF", "\v\f", {7, 0}, {6, 79}, true},
        {"VT and a pen", "\v" + CSI + "1m", {6, 0}, {5, 79}, true},
        {"VT and CR", "\v\r", {5, 0}, {5, 0}, false},
        {"VT and a move", "\v" + CSI + "H", {0, 0}, {0, 0}, false},
        {"ICH", CSI + "@", {5, 0}, {5, 0}, true},
    };
    for (const auto& c : cases) {
        for (terminal_flavour flavour : {terminal_flavour::tmux, terminal_flavour::other}) {
            bool tmux = flavour == terminal_flavour::tmux;
            SCOPED_TRACE(std::string(c.name) + (tmux ? " on tmux" : " elsewhere"));
            child_screen mine(25, 80);
            mine.set_flavour(flavour);
            std::string bytes = CSI + "5;1H" + std::string(80, '0');
            mine.write(bytes.data(), bytes.size());
            mine.write(c.after.data(), c.after.size());
            mine.write("A", 1);
            VTermPos letter = tmux ? c.letter_on_tmux : c.letter_elsewhere;
            EXPECT_EQ(mine.row(letter.row)[letter.col].ch, uint32_t('A'));
            if (tmux && c.after == CSI + "@") {
                EXPECT_EQ(mine.row(4)[79].ch, uint32_t('0'));
            }
            if (tmux && letter.row > 0) {
                EXPECT_EQ(mine.row(letter.row - 1)[79].runs_on, c.runs_on_on_tmux);
            }
        }
    }
}

// tmux puts a combining mark into the cell left of the cursor, whatever came between,
// and holds a zero width joiner back for the next character past ASCII, which goes
// with it into that cell; as measured there.
TEST(ChildScreen, OnTmuxMarksAndJoinedCharactersGoIntoTheCellLeftOfTheCursor) {
    const struct {
        const char* name;
        std::string bytes;
        int col;  // of row 0
        std::vector<uint32_t> chars;
    } cases[] = {
        {"a mark after a pen", "x" + CSI + "1m\u0301", 0, {'x', 0x301}},
        {"a mark after a move back", "xy" + CSI + "D\u0301", 0, {'x', 0x301}},
        {"... which leaves the next cell be", "xy" + CSI + "D\u0301", 1, {'y'}},
        {"a mark at the row's start", "x\r\u0301", 0, {'x'}},
        {"a mark after a move on", "x" + CSI + "3C\u0301", 3, {' ', 0x301}},
        {"a mark after a wide character", "\u65e5" + CSI + "3m\u0301", 0, {0x65e5, 0x301}},
        {"a joiner, a letter, a wide character", "a\u200db\u65e5c", 1, {'b', 0x200d, 0x65e5}},
        {"... the joiner not with the a", "a\u200db\u65e5c", 0, {'a'}},
        {"... and the c after the b", "a\u200db\u65e5c", 2, {'c'}},
        {"a joiner at the row's start", "\u200d\u65e5d", 0, {'d'}},
        {"a joiner alone at the end", "a\u200d", 0, {'a'}},
        {"a mark where a line feed carried a wait", std::string(80, 'x') + "\v\u0327", -1, {' ', 0x327}},
        {"... once a move has ended it", std::string(80, 'x') + "\v" + CSI + "2;80H\u0327", -2, {' ', 0x327}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        child_screen mine(25, 80);
        mine.set_flavour(terminal_flavour::tmux);
        mine.write(c.bytes.data(), c.bytes.size());
        // Columns from -1 on down: row 1's, from its last on.
        const screen_cell& cell = c.col >= 0 ? mine.row(0)[c.col] : mine.row(1)[80 + c.col];
        uint32_t chars[CELL_CHARS_MAX];
        size_t n = mine.chars_of(cell, chars);
        EXPECT_EQ(std::vector<uint32_t>(chars, chars + n), c.chars);
        EXPECT_EQ(mine.pen_of(cell).flags, 0);  // the cell's pen, not the one now
    }
}

// tmux inserts characters by moving those after the cursor on and blanking only the
// cells they moved from; those between keep what they held, and an insert of all that
// is left does nothing.  As measured there, on a row of ten letters.
TEST(ChildScreen, OnTmuxAnInsertOfCharactersBlanksOnlyWhatMoved) {
    const struct {
        int col, count;
        const char* on_tmux;  // the row after, . for a blank
        const char* elsewhere;
    } cases[] = {
        {2, 3, "ab...cdefg", "ab...cdefg"},
        {2, 6, "ab..efghcd", "ab......cd"},
        {0, 10, "abcdefghij", ".........."},
        {9, 1, "abcdefghi.", "abcdefghi."},
    };
    for (const auto& c : cases) {
        for (terminal_flavour flavour : {terminal_flavour::tmux, terminal_flavour::other}) {
            bool tmux = flavour == terminal_flavour::tmux;
            SCOPED_TRACE(std::to_string(c.count) + " at " + std::to_string(c.col) + (tmux ? " on tmux" : " elsewhere"));
            child_screen mine(3, 10);
            mine.set_flavour(flavour);
            std::string bytes = "abcdefghij" + CSI + "1;" + std::to_string(c.col + 1) + "H" + CSI + std::to_string(c.count) + "@";
            mine.write(bytes.data(), bytes.size());
            std::string row;
            for (int col = 0; col < 10; ++col) row += mine.row(0)[col].ch ? char(mine.row(0)[col].ch) : '.';
            EXPECT_EQ(row, tmux ? c.on_tmux : c.elsewhere);
        }
    }
}

// How far a row's cells were written, as tmux counts them (capture-pane -J shows
// that many cells), for a 20-column screen; as measured there.
TEST(ChildScreen, KeepsHowFarEachRowWasWritten) {
    const struct {
        const char* name;
        std::string bytes;
        int row;
        int used;
    } cases[] = {
        {"text", "abc", 0, 3},
        {"text erased back", "abc" + CSI + "2D" + CSI + "K", 0, 3},
        {"an erase past the text", "a" + CSI + "5G" + CSI + "K", 0, 1},
        {"an erase in a colour", CSI + "41mab" + CSI + "K", 0, 2},
        {"an insert of a character", CSI + "@", 0, 20},
        {"a delete of a character", "abc" + CSI + "2D" + CSI + "P", 0, 19},
        {"insert mode", CSI + "4h" + CSI + "5Gx", 0, 20},
        {"the row erased whole", "abc" + CSI + "2K", 0, 0},
        {"... from its start", "abc\r" + CSI + "K", 0, 0},
        {"a line inserted above", "abc" + CSI + "H" + CSI + "L", 1, 3},
        {"... and the new line", "abc" + CSI + "H" + CSI + "L", 0, 0},
        {"a scroll", "\nabc" + CSI + "5;1H\n", 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        child_screen mine(5, 20);
        mine.set_flavour(terminal_flavour::tmux);
        mine.write(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(mine.used(c.row), c.used);
    }
}

// tmux inserts and deletes lines with the cursor outside the scroll margins from its
// row to the screen's bottom; libvterm, as other terminals, does nothing then.  Both
// insert and delete characters there, which libvterm would not.
TEST(ChildScreen, OnTmuxLinesInsertedOrDeletedOutsideTheMarginsMoveTheScreensRest) {
    const struct {
        const char* name;
        std::string bytes;
        const char* on_tmux;  // rows 0 to 3, a letter each (. for none)
        const char* elsewhere;
    } cases[] = {
        {"DL below the margins", "a\r\nb\r\nc\r\nd" + CSI + "1;2r" + CSI + "3H" + CSI + "M", "abd.", "abcd"},
        {"IL below the margins", "a\r\nb\r\nc" + CSI + "1;2r" + CSI + "3H" + CSI + "L", "ab.c", "abc."},
        {"DL above the margins", "a\r\nb" + CSI + "2r" + CSI + "M", "b...", "ab.."},
        {"DL within them", "a\r\nb\r\nc" + CSI + "1;2r" + CSI + "M", "b.c.", "b.c."},
        // Characters are inserted and deleted on any row, by every terminal.
        {"DCH above the margins", "abc" + CSI + "2r" + CSI + "P", "b...", "b..."},
        {"ICH above the margins", "abc" + CSI + "2r" + CSI + "@", "....", "...."},
        // tmux blanks only the rows the lines moved from, and inserts nothing with as
        // many asked for as are left.
        {"IL of three above the margins", "a\r\nb\r\nc\r\nd" + CSI + "3;4r" + CSI + "3L", ".bca", "abcd"},
        {"IL of all that is left", "a\r\nb\r\nc\r\nd" + CSI + "3;4r" + CSI + "4L", "abcd", "abcd"},
    };
    for (const auto& c : cases) {
        for (terminal_flavour flavour : {terminal_flavour::tmux, terminal_flavour::other}) {
            SCOPED_TRACE(std::string(c.name) + (flavour == terminal_flavour::tmux ? " on tmux" : " elsewhere"));
            child_screen mine(4, 80);
            mine.set_flavour(flavour);
            mine.write(c.bytes.data(), c.bytes.size());
            std::string rows;
            for (int r = 0; r < 4; ++r) rows += mine.row(r)[0].ch ? char(mine.row(r)[0].ch) : '.';
            EXPECT_EQ(rows, flavour == terminal_flavour::tmux ? c.on_tmux : c.elsewhere);
        }
    }
}

// rxvt keeps a cursor of each screen's own; the others one cursor for both.
TEST(ChildScreen, TheAlternateScreensCursorIsWhereTheTerminalPutsIt) {
    for (const char* mode : {"47", "1047", "1049"}) {
        for (terminal_flavour flavour : {terminal_flavour::rxvt, terminal_flavour::other, terminal_flavour::xterm}) {
            SCOPED_TRACE(std::string(mode) + (flavour == terminal_flavour::rxvt ? " on rxvt" : " elsewhere"));
            bool own = flavour == terminal_flavour::rxvt;
            child_screen mine(25, 80);
            mine.set_flavour(flavour);
            auto at = [&](int row, int col) {
                EXPECT_EQ(mine.cursor().row, row);
                EXPECT_EQ(mine.cursor().col, col);
            };
            const std::string enter = CSI + "?" + mode + "h", leave = CSI + "?" + mode + "l";
            std::string bytes = CSI + "10;5H" + enter;
            mine.write(bytes.data(), bytes.size());
            own ? at(0, 0) : at(9, 4);
            mine.write("x", 1);  // drawn where the terminal has the cursor
            EXPECT_EQ(mine.row(own ? 0 : 9)[own ? 0 : 4].ch, uint32_t('x'));
            bytes = CSI + "5;7H" + leave;
            mine.write(bytes.data(), bytes.size());
            std::string(mode) == "1049" || own ? at(9, 4) : at(4, 6);
            bytes = CSI + "12;2H" + enter;
            mine.write(bytes.data(), bytes.size());
            own ? at(4, 6) : at(11, 1);
            mine.write(leave.data(), leave.size());
        }
    }
}

// What a cursor restore (ESC 8, CSI ? 1048 l, CSI ? 1049 l) brings back differs:
// xterm brings back the cursor, the pen, the character sets and origin mode, or
// the start's when nothing was saved, from a place for each screen; tmux does so
// for ESC 8, but its 1049 keeps only the cursor and the pen, in a place of its own,
// and restores nothing while nothing is saved there, and its 1048 does nothing.  As
// each showed (the terminal's cursor, and where an X went after CSI 1;1H).
TEST(ChildScreen, ACursorRestoreBringsBackWhatTheTerminalBringsBack) {
    struct expected {
        int row, col;  // the cursor after the bytes
        bool origin;
        const char* pen;  // between ESC [ and m
    };
    const struct restore_case {
        const char* name;
        int rows, cols;
        std::string bytes;
        expected tmux, xterm;
    } cases[] = {
        {"origin mode on, then 1049 restored with nothing saved", 43, 132, CSI + "?6h" + CSI + "?1049l" + CSI + "27r",
         {0, 0, true, "0"}, {0, 0, false, "0"}},  // tmux homes above the region
        {"... and steps there", 43, 132, CSI + "?6h" + CSI + "?1049l" + CSI + "27r" + CSI + "1m" + CSI + "2C" + CSI + "?25l",
         {0, 2, true, "0;1"}, {0, 2, false, "0;1"}},
        {"italic, then 1049 restored with nothing saved", 25, 80, CSI + "3;4H" + CSI + "3m" + CSI + "?1049l",
         {2, 3, false, "0;3"}, {0, 0, false, "0"}},
        {"ESC 8 with nothing saved", 25, 80, CSI + "5;20r" + CSI + "?6h" + CSI + "1m" + CSI + "3;4H\x1b" "8",
         {0, 0, false, "0"}, {0, 0, false, "0"}},
        {"ESC 8 brings back origin mode", 25, 80, CSI + "5;20r" + CSI + "?6h" + CSI + "2;3H\x1b" "7" + CSI + "?6l" + CSI + "1;1H\x1b" "8",
         {5, 2, true, "0"}, {5, 2, true, "0"}},
        {"1049 keeps origin mode on tmux", 25, 80, CSI + "5;20r" + CSI + "?6h" + CSI + "?1049h" + CSI + "?6l" + CSI + "?1049l",
         {4, 0, false, "0"}, {4, 0, true, "0"}},
        {"1049 saves apart from ESC 7 on tmux", 25, 80,
         CSI + "2;2H\x1b" "7" + CSI + "4;4H" + CSI + "?1049h" + CSI + "?1049l" + CSI + "6;6H\x1b" "8",
         {1, 1, false, "0"}, {3, 3, false, "0"}},
        {"1049 saves the pen on tmux", 25, 80,
         CSI + "2;2H" + CSI + "1m" + CSI + "?1049h" + CSI + "0m" + CSI + "?1049l" + CSI + "6;6H" + CSI + "?1049l",
         {1, 1, false, "0;1"}, {1, 1, false, "0;1"}},
        {"1048 does nothing on tmux", 25, 80, CSI + "3;4H" + CSI + "?1048h" + CSI + "10;10H" + CSI + "1m" + CSI + "?1048l",
         {9, 9, false, "0;1"}, {2, 3, false, "0"}},
        {"each screen its own place on xterm", 25, 80,
         CSI + "2;2H\x1b" "7" + CSI + "4;4H" + CSI + "?1049h" + CSI + "6;6H\x1b" "7" + CSI + "?1049l\x1b" "8",
         {5, 5, false, "0"}, {3, 3, false, "0"}},
    };
    for (const restore_case& c : cases) {
        for (terminal_flavour flavour : {terminal_flavour::tmux, terminal_flavour::xterm}) {
            bool tmux = flavour == terminal_flavour::tmux;
            SCOPED_TRACE(std::string(c.name) + (tmux ? " on tmux" : " on xterm"));
            const expected& want = tmux ? c.tmux : c.xterm;
            child_screen mine(c.rows, c.cols);
            mine.set_flavour(flavour);
            mine.write(c.bytes.data(), c.bytes.size());
            EXPECT_EQ(mine.cursor().row, want.row);
            EXPECT_EQ(mine.cursor().col, want.col);
            EXPECT_EQ(mine.modes().origin, want.origin);
            std::string pen;
            append_sgr(mine.pen(), pen);
            EXPECT_EQ(pen, CSI + want.pen + "m");
            // libvterm, which restores no origin mode, goes on as the terminal does.
            std::string home = CSI + "1;1HX";
            mine.write(home.data(), home.size());
            int row = want.origin ? mine.margin_top() : 0;
            EXPECT_EQ(mine.row(row)[0].ch, uint32_t('X'));
        }
    }
    // The character sets come back with ESC 8, in the cells libvterm draws too.
    child_screen mine(25, 80);
    std::string bytes = "\x1b(0\x1b" "7\x1b(B\x1b" "8q";
    mine.write(bytes.data(), bytes.size());
    EXPECT_EQ(mine.modes().charsets[0], '0');
    EXPECT_EQ(mine.row(0)[0].ch, 0x2500u);
}

// tmux's cursor above the scroll region in origin mode stays where text left it over
// an erase, as tmux showed (its margins set, which homes it to the corner, then the
// bytes and an X).
TEST(ChildScreen, OnTmuxAnEraseAfterTextLeavesTheCursorAboveTheRegionWhereItWas) {
    const struct {
        std::string bytes;
        const char* row;
    } cases[] = {
        {"abc" + CSI + "K", "abcX"},
        {"abc" + CSI + "J", "abcX"},
        {"abc" + CSI + "2X", "abcX"},
        {"abc" + CSI + "Cde" + CSI + "K", "abc deX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        child_screen mine(25, 80);
        mine.set_flavour(terminal_flavour::tmux);
        std::string bytes = CSI + "?6h" + CSI + "5;20r" + c.bytes + "X";
        mine.write(bytes.data(), bytes.size());
        int length = int(std::strlen(c.row));
        std::string row;
        for (int col = 0; col < length; ++col) row.push_back(mine.row(0)[col].ch ? char(mine.row(0)[col].ch) : ' ');
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(mine.cursor().row, 0);
        EXPECT_EQ(mine.cursor().col, length);
    }
}

// The pen follows the terminal's reading of a colour selection cut short: tmux reads
// the 1 of 38;2;1 as bold, xterm as the red of a colour whose missing parts are 0.
TEST(ChildScreen, ThePenIsReadAsTheTerminalReadsIt) {
    const std::pair<terminal_flavour, const char*> flavours[] = {
        {terminal_flavour::tmux, "\x1b[0;1m"}, {terminal_flavour::xterm, "\x1b[0;38;2;1;0;0m"}};
    for (auto [flavour, want] : flavours) {
        child_screen mine(25, 80);
        mine.set_flavour(flavour);
        std::string bytes = CSI + "38;2;1mx";
        mine.write(bytes.data(), bytes.size());
        std::string pen;
        append_sgr(mine.pen_of(mine.row(0)[0]), pen);
        EXPECT_EQ(pen, want);
    }
}

// The screen alignment test fills the screen with E in the plain pen, as tmux and
// xterm fill it; a soft reset forgets the saved cursor on xterm (tmux ignores it).
TEST(ChildScreen, AlignmentTestAndSoftResetAsTheTerminalMakesThem) {
    child_screen mine(25, 80);
    std::string bytes = CSI + "44m\x1b#8";
    mine.write(bytes.data(), bytes.size());
    EXPECT_EQ(mine.row(24)[79].ch, uint32_t('E'));
    EXPECT_EQ(mine.pen_of(mine.row(24)[79]), sgr_pen{});
    for (terminal_flavour flavour : {terminal_flavour::xterm, terminal_flavour::tmux}) {
        child_screen reset(25, 80);
        reset.set_flavour(flavour);
        bytes = CSI + "2;2H\x1b" "7" + CSI + "5;5H" + CSI + "3m" + CSI + "!p";
        reset.write(bytes.data(), bytes.size());
        bool xterm = flavour == terminal_flavour::xterm;
        EXPECT_EQ(reset.pen().flags, xterm ? 0 : sgr_pen::ITALIC);
        reset.write("\x1b" "8", 2);
        EXPECT_EQ(reset.cursor().row, xterm ? 0 : 1);
    }
}

// A wide character in the last two columns leaves the cursor waiting to wrap, as a
// narrow one in the last column does; libvterm keeps its cursor on the character.
// An erase then does what the terminal does: xterm ends the wait with its cursor in
// the last column, the others keep it; the erase takes the character whole, but on
// tmux, whose cursor is past it.
TEST(ChildScreen, AWideCharacterAtTheRowsEndLeavesTheCursorWaiting) {
    std::string wide;
    for (int i = 0; i < 40; ++i) wide += "\xe6\x97\xa5";
    for (terminal_flavour flavour : {terminal_flavour::other, terminal_flavour::xterm, terminal_flavour::tmux}) {
        SCOPED_TRACE(int(flavour));
        child_screen mine(25, 80);
        mine.set_flavour(flavour);
        std::string bytes = CSI + "6;1H" + wide;
        mine.write(bytes.data(), bytes.size());
        VTermPos glyph{};
        ASSERT_TRUE(mine.wrap_pending(glyph));
        EXPECT_EQ(glyph.row, 5);
        EXPECT_EQ(glyph.col, 78);
        std::string erase = CSI + "KZ";
        mine.write(erase.data(), erase.size());
        bool ended = flavour == terminal_flavour::xterm;
        bool erased = flavour != terminal_flavour::tmux;  // tmux's cursor is past the character
        EXPECT_EQ(mine.row(5)[78].ch, erased ? 0u : 0x65E5u);
        EXPECT_EQ(mine.row(ended ? 5 : 6)[ended ? 79 : 0].ch, uint32_t('Z'));
    }
}

// Rows go into the terminal's history when the screen scrolls up (a line feed at the
// bottom, SU), never when lines are deleted at the top (DL) or the screen scrolls
// down (SD, IL, RI), which takes nothing out of it either; as tmux keeps them, and
// gives them back to a taller window.
TEST(ChildScreen, OnlyAScrollUpPutsRowsIntoTheHistory) {
    const struct {
        const char* name;
        std::string bytes;
        int history_top;  // the line the taller window's first row shows
    } cases[] = {
        {"line feeds", "", 12},
        {"lines deleted at the top", CSI + "1;1H" + CSI + "3M", 12},
        {"a scroll up", CSI + "3S", 15},
        {"a scroll down", CSI + "2T", 12},
        {"lines inserted at the top", CSI + "1;1H" + CSI + "2L", 12},
        {"reverse index at the top", CSI + "1;1H\x1bM\x1bM", 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        child_screen mine(25, 80);
        mine.set_flavour(terminal_flavour::tmux);
        std::string bytes = lines(1, 40) + c.bytes;  // lines 1-16 scroll off
        mine.write(bytes.data(), bytes.size());
        mine.resize(30, 80);
        uint32_t chars[CELL_CHARS_MAX];
        std::string first;
        for (int col = 0; col < 8; ++col)
            if (mine.chars_of(mine.row(0)[col], chars) > 0) first.push_back(char(chars[0]));
        EXPECT_EQ(first, "line " + std::to_string(c.history_top));
    }
}

// The old form of the alternate screen, 47, which libvterm does not know, switches
// screens as terminals switch them.
TEST(ChildScreen, TheOldAlternateScreenFormIsTheAlternateScreen) {
    child_screen mine(25, 80);
    std::string bytes = "main" + CSI + "?47h";
    mine.write(bytes.data(), bytes.size());
    EXPECT_TRUE(mine.alternate());
    bytes = CSI + "Halt";
    mine.write(bytes.data(), bytes.size());
    EXPECT_EQ(mine.row(0)[0].ch, uint32_t('a'));
    bytes = CSI + "?47l";
    mine.write(bytes.data(), bytes.size());
    EXPECT_FALSE(mine.alternate());
    EXPECT_EQ(mine.row(0)[0].ch, uint32_t('m'));
}

// Where text ran on past a row's end, as a terminal marks it (and tmux's copy joins
// the rows), on a 3-row screen of 10 columns.
TEST(ChildScreen, KnowsWhichRowsRanOnIntoTheNext) {
    const struct {
        const char* name;
        std::string bytes;
        bool marked[3];
    } cases[] = {
        {"text past the end", "abcdefghijklm", {true, false, false}},
        {"to the end, then a new line", "abcdefghij\r\nk", {false, false, false}},
        {"to the end in two writes, a pen between", "abcdefghi" + CSI + "1mjk", {true, false, false}},
        {"a wide character that does not fit", CSI + "1;10H\xe6\x9c\xac", {true, false, false}},
        {"a wide character in the last two columns, then more", CSI + "1;9H\xe6\x9c\xacx", {true, false, false}},
        {"wrapping at the bottom scrolls the mark up", CSI + "3;1Habcdefghijkl", {false, true, false}},
        {"characters deleted keep it", "abcdefghijklm" + CSI + "1;3H" + CSI + "2P", {true, false, false}},
        {"the row erased loses it", "abcdefghijklm" + CSI + "1;1H" + CSI + "2K", {false, false, false}},
        {"so does the row above one erased", "abcdefghijklm" + CSI + "2K", {false, false, false}},
        {"not one erased in part", "abcdefghijklm" + CSI + "1;5H" + CSI + "K" + CSI + "2;3H" + CSI + "1K",
         {true, false, false}},
        {"a column written over keeps it", "abcdefghijklm" + CSI + "1;10HZ\r", {true, false, false}},
        {"the alignment test's fill leaves them be", "abcdefghijklm\x1b#8", {true, false, false}},
        {"no wrapping, no mark", CSI + "?7labcdefghijklm", {false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        child_screen mine(3, 10);
        mine.write(c.bytes.data(), c.bytes.size());
        for (int row = 0; row < 3; ++row) EXPECT_EQ(mine.row(row)[9].runs_on, c.marked[row]) << "row " << row;
    }
}

// Entering the alternate screen clears it as the terminal does: tmux in no colour,
// others in the pen's background; entering it again leaves it be, but for xterm's 1049.
TEST(ChildScreen, TheAlternateScreenIsClearedAsTheTerminalClearsIt) {
    const struct {
        terminal_flavour flavour;
        const char* again;
        bool cleared_again;
        bool coloured;
    } cases[] = {
        {terminal_flavour::tmux, "1047", false, false}, {terminal_flavour::tmux, "1049", false, false},
        {terminal_flavour::xterm, "1047", false, true}, {terminal_flavour::xterm, "1049", true, true},
        {terminal_flavour::other, "47", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.again) + (c.flavour == terminal_flavour::tmux ? " on tmux" : " elsewhere"));
        child_screen mine(5, 10);
        mine.set_flavour(c.flavour);
        std::string bytes = CSI + "44m" + CSI + "?1049h" + CSI + "3HA" + CSI + "?" + c.again + "h";
        mine.write(bytes.data(), bytes.size());
        EXPECT_EQ(mine.row(2)[0].ch, c.cleared_again ? 0u : uint32_t('A'));
        EXPECT_EQ(mine.row(0)[5].pen != 0, c.coloured);
    }
}

// A rendition of more parameters than libvterm takes is read whole, as terminals read
// it; tmux drops one of more than 24.
TEST(ChildScreen, ARenditionIsReadWholePastWhatLibvtermTakes) {
    child_screen mine(5, 40);
    mine.set_flavour(terminal_flavour::tmux);
    std::string bytes = CSI + ":::3::79;:2::7:8:;58;5;0;4:0mu" + CSI + "0m" + CSI + "1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;3m" +
                        "i" + CSI + "0m" + CSI + std::string(24, '1') + ";" + std::string(24, ';') + "4mx";
    mine.write(bytes.data(), bytes.size());
    EXPECT_EQ(mine.pen_of(mine.row(0)[0]).underline, 0);
    EXPECT_TRUE(mine.pen_of(mine.row(0)[1]).flags & sgr_pen::ITALIC);
    EXPECT_EQ(mine.pen_of(mine.row(0)[2]).underline, 0);
}

// Shrinking and growing make the reference move rows into and out of its scrollback, and the text
// written after each step shows whether the cursor ended on the same row in both.
TEST(ChildScreen, FollowsTheTerminalBetween25And24Rows) {
    struct resize_case {
        const char* name;
        std::string before;
    } cases[] = {
        {"cursor at the bottom", lines(1, 40)},
        {"cursor near the top", lines(1, 3)},
        {"on the alternate screen", lines(1, 40) + CSI + "?1049h" + lines(1, 30, "alt ")},
    };
    for (const resize_case& c : cases) {
        SCOPED_TRACE(c.name);
        pc::test_pc pc;
        child_screen mine(25, 80);
        pc_view view;
        reference_screen want(25, 80);
        mine.write(c.before.data(), c.before.size());
        want.write(c.before);
        // 24 comes first so that the step to 25 has a row to regain.
        for (int rows : {24, 25}) {
            mine.resize(rows, 80);
            want.resize(rows, 80);
            std::string more = "after " + std::to_string(rows) + "\r\n";
            mine.write(more.data(), more.size());
            want.write(more);
            EXPECT_EQ(mine.rows(), rows);
            copy(mine, view, pc.m);
            expect_same(pc.m, want, false);
        }
    }
}

TEST(ChildScreen, CopiesOnlyRowsThatChangedAndTheCursorsVisibility) {
    pc::test_pc pc;
    child_screen mine(25, 80);
    pc_view view;
    std::string text = "hello\r\nworld";
    mine.write(text.data(), text.size());
    copy(mine, view, pc.m);
    // Something else draws on row 5 (a pop-up would); rows the program left alone
    // are not copied again.
    pc.m.set_word_at(0xB800, pc::cell_offset(pc.m, 0, 5, 0), 0x1F41);
    std::string more = "!";
    mine.write(more.data(), more.size());
    copy(mine, view, pc.m);
    EXPECT_EQ(pc.m.word_at(0xB800, pc::cell_offset(pc.m, 0, 5, 0)), 0x1F41);
    EXPECT_EQ(pc.m.word_at(0xB800, pc::cell_offset(pc.m, 0, 1, 5)), 0x0721);  // "!" after "world"
    EXPECT_EQ(pc::get_page_cursor(pc.m, 0).col, 6);

    std::string hide = CSI + "?25l";
    mine.write(hide.data(), hide.size());
    copy(mine, view, pc.m);
    // Bit 2000h of the cursor shape word is bit 5 of the start line byte, which turns the cursor
    // off on PC video hardware.
    EXPECT_TRUE(pc::bda_word(pc.m, pc::BDA_CURSOR_SHAPE) & 0x2000);
    std::string show = CSI + "?25h";
    mine.write(show.data(), show.size());
    copy(mine, view, pc.m);
    EXPECT_FALSE(pc::bda_word(pc.m, pc::BDA_CURSOR_SHAPE) & 0x2000);
}

TEST(ChildScreen, StartsBelowWhatThePcShowsAndLeavesQueriesToTheTerminal) {
    pc::test_pc pc;
    kel::regs r;
    for (char ch : std::string("Sign-on\r\ninstalled\r\n")) {
        r.ax = uint16_t(0x0E00 | uint8_t(ch));
        kel::int86(0x10, r);
    }
    child_screen mine(25, 80);
    pc_view view;
    mine.seed_from(pc.m);
    std::string prompt = "$ " + CSI + "6n";  // and where is the cursor?
    mine.write(prompt.data(), prompt.size());
    copy(mine, view, pc.m);
    EXPECT_EQ(pc.m.word_at(0xB800, pc::cell_offset(pc.m, 0, 0, 0)), 0x0753);  // "S" stays
    EXPECT_EQ(pc.m.word_at(0xB800, pc::cell_offset(pc.m, 0, 2, 0)), 0x0724);  // "$" below
    EXPECT_EQ(mine.to_program(), "");  // the real terminal answers
    // ... and its answer will be a cursor report, to be told from a key.
    EXPECT_EQ(mine.take_cursor_reports_asked(), 1u);
    EXPECT_EQ(mine.take_cursor_reports_asked(), 0u);
    std::string others = CSI + "?6n" + CSI + "5n" + CSI + "6n" + CSI + "6n";  // DECXCPR's answer has a form of its own
    mine.write(others.data(), others.size());
    EXPECT_EQ(mine.take_cursor_reports_asked(), 2u);
}

}  // namespace
}  // namespace host
