// The program's screen drawn again from the model: what the painter writes, given to
// a fresh model of the same terminal, makes every cell as the program drew it (its
// characters, width, pen and character set), and leaves the pen, the character
// sets, the modes and the cursor as the program left them.
#include "host/session/program_painter.h"

#include <gtest/gtest.h>

#include <string>

#include "host/session/child_screen.h"

namespace host {
namespace {

const std::string CSI = "\x1b[";

void expect_same_cells(const child_screen& want, const child_screen& got) {
    int differences = 0;
    for (int row = 0; row < want.rows(); ++row) {
        for (int col = 0; col < want.cols(); ++col) {
            const screen_cell& a = want.row(row)[col];
            const screen_cell& b = got.row(row)[col];
            uint32_t a_chars[CELL_CHARS_MAX] = {}, b_chars[CELL_CHARS_MAX] = {};
            size_t a_count = want.chars_of(a, a_chars), b_count = got.chars_of(b, b_chars);
            bool same = a_count == b_count && std::equal(a_chars, a_chars + a_count, b_chars) && a.width == b.width &&
                        want.pen_of(a) == got.pen_of(b) && a.line_drawing == b.line_drawing;
            if (!same && ++differences <= 5)
                ADD_FAILURE() << "row " << row << " col " << col << ": U+" << std::hex << a.ch << " drawn as U+" << b.ch
                              << std::dec << ", width " << int(a.width) << "/" << int(b.width);
        }
    }
}

struct painted_case {
    const char* name;
    std::string bytes;
    // What the terminal keeps of the program's that the painter never changes: the
    // scroll region, the G1 set.
    std::string kept = "";
    terminal_flavour flavour = terminal_flavour::other;
};

// top's last row: text to the last column, then an erase, with the cursor waiting.
const std::string TOP_END = CSI + "25;1H" + std::string(80, 't') + CSI + "m\x0f" + CSI + "39;49m" + CSI + "K";
// A row erased whole in colour while the cursor waits after it.
const std::string ROW_ERASED = CSI + "10;1H" + CSI + "44m" + std::string(80, 'e') + CSI + "2K";

std::string wide_to_the_end() {
    std::string wide;
    for (int i = 0; i < 40; ++i) wide += "\xe6\x97\xa5";
    return CSI + "6;1H" + wide;
}

const painted_case CASES[] = {
    {"colours and renditions", CSI + "38;5;208;48;2;1;2;3;1;3;4:3;58;5;9mfancy" + CSI + "0m plain " + CSI +
                                   "31mred" + CSI + "0m " + CSI + "38;5;1malso red" + CSI + "2;9;53m dim"},
    {"erased in colour, and left alone", CSI + "44m" + CSI + "2J" + CSI + "5;10Hon blue" + CSI + "0m" + CSI +
                                             "6;1H" + CSI + "K" + CSI + "7;20H" + CSI + "43m" + CSI + "5X"},
    {"wide characters and combining marks", "\xe6\x97\xa5\xe6\x9c\xac e\xcc\x81 " + std::string(77, 'x') +
                                                "\xe6\x97\xa5\xe6\x97\xa5"},
    {"line drawing through G0 and through SO",
     "\x1b(0lqqk\x1b(B text \x1b)0\x0etqu\x0f after " + CSI + "3;1H" + "\x1b(0" + "x", "\x1b)0"},
    {"a scroll region in origin mode with insert mode on",
     std::string(30, '-') + CSI + "4;12r" + CSI + "?6h" + CSI + "2;5H" + CSI + "4h" + CSI + "1;32m", CSI + "4;12r"},
    {"a cursor waiting to wrap", CSI + "10;1H" + std::string(80, 'w')},
    {"a cursor waiting to wrap after a wide character", wide_to_the_end()},
    {"a cursor waiting to wrap in origin mode", CSI + "3;10r" + CSI + "?6h" + CSI + "8;1H" + std::string(80, 'w'),
     CSI + "3;10r"},
    {"origin mode left on by a restore with nothing saved, on tmux", CSI + "?6h" + CSI + "?1049l" + CSI + "20r" + "x",
     CSI + "20r", terminal_flavour::tmux},
    {"a pen left by a restore with nothing saved, on tmux", CSI + "3m" + CSI + "?1049l" + "\xc3\xa9", "",
     terminal_flavour::tmux},
    {"a hidden cursor and a saved one", CSI + "?25l" + CSI + "33m" + "\x1b" "7" + CSI + "0m" + CSI + "20;5H"},
    {"an erase while the cursor waits to wrap", TOP_END},
    {"an erase while the cursor waits to wrap, on xterm", TOP_END, "", terminal_flavour::xterm},
    {"an erase while the cursor waits to wrap, on tmux", TOP_END, "", terminal_flavour::tmux},
    {"a row erased while the cursor waits to wrap", ROW_ERASED},
    {"a row erased while the cursor waits to wrap, on xterm", ROW_ERASED, "", terminal_flavour::xterm},
    {"a row erased while the cursor waits to wrap, on tmux", ROW_ERASED, "", terminal_flavour::tmux},
};

TEST(ProgramPainter, DrawsTheProgramsScreenAgainAsTheProgramDrewIt) {
    ASSERT_TRUE(use_terminal_type("xterm-256color"));
    for (const painted_case& c : CASES) {
        SCOPED_TRACE(c.name);
        child_screen program(25, 80);
        program.set_flavour(c.flavour);
        program.write(c.bytes.data(), c.bytes.size());

        program_painter painter(true);
        painter.begin(program);
        painter.program_screen(program);
        painter.hand_back(program);

        child_screen copy(25, 80);
        copy.set_flavour(c.flavour);
        copy.write(c.kept.data(), c.kept.size());
        copy.write(painter.pending().data(), painter.pending().size());
        expect_same_cells(program, copy);
        EXPECT_EQ(copy.pen(), program.pen());
        EXPECT_EQ(copy.modes(), program.modes());
        EXPECT_EQ(copy.cursor().row, program.cursor().row);
        EXPECT_EQ(copy.cursor().col, program.cursor().col);
        EXPECT_EQ(copy.margin_top(), program.margin_top());
        VTermPos a{}, b{};
        EXPECT_EQ(copy.wrap_pending(a), program.wrap_pending(b));
        // What the copy draws next lands where the program's would.
        std::string next = "Z";
        copy.write(next.data(), next.size());
        program.write(next.data(), next.size());
        EXPECT_EQ(copy.cursor().row, program.cursor().row);
        EXPECT_EQ(copy.cursor().col, program.cursor().col);
        expect_same_cells(program, copy);
    }
}

}  // namespace
}  // namespace host
