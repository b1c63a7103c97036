// The screen demonstration in a real terminal (tmux): what a person sees when the
// windows open, move and close, and that the terminal comes back as it was.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/e2e/tmux_session.h"

namespace {

const std::string DEMO = SCREEN_DEMO_PATH;
const std::string UPPER_CORNER = "\u2554";  // the upper window's double frame
const std::string LOWER_CORNER = "\u250C";  // the lower window's single frame

// The demonstration run by a shell that then says how it ended and whether the
// terminal's modes are what they were before; `env` is set for the demonstration
// alone ("TERM=dumb ").
std::string demo_command(const std::string& env = "") {
    // `env` stands directly before the program's path, so the shell sets it for that one command;
    // it has to be empty or end in a blank. The line about the modes is printed ahead of the
    // status, so a test that has waited for the status can look for both. The final sleep keeps
    // the pane alive, and its screen readable.
    return "printf 'before the demo\\n'; modes=$(stty -g); " + env + e2e::shell_quote(DEMO) +
           "; status=$?; [ \"$modes\" = \"$(stty -g)\" ] && echo 'terminal modes kept';"
           " echo \"demo ended with $status\"; exec sleep 600";
}

// Counted from 0, in rows of the captured screen and characters within a row; -1 in both means the
// text is not there.
struct place {
    int row = -1;
    int col = -1;
};

place where(const std::vector<std::string>& screen, const std::string& text) {
    place p;
    if (!e2e::find_text(screen, text, p.row, p.col)) p = place{};
    return p;
}

// Sends keys and waits for the upper window's corner to reach (row, col).
bool corner_reaches(e2e::tmux_session& s, const std::vector<std::string>& keys, int row, int col) {
    s.send_keys(keys);
    // The program redraws in its own time, so the screen is polled for up to 5 seconds. Positions
    // passed on the way are no failure, and a missing corner gives (-1, -1), which matches no
    // target.
    return s.wait_until(
        [&](const std::vector<std::string>& screen) {
            place p = where(screen, UPPER_CORNER);
            return p.row == row && p.col == col;
        },
        5.0);
}

TEST(ScreenDemo, WindowsOpenMoveAndCloseInARealTerminal) {
    e2e::tmux_session s(demo_command(), 80, 25);
    ASSERT_TRUE(s.started());
    ASSERT_TRUE(s.wait_for("The upper window")) << s.last_screen_text();

    std::vector<std::string> screen = s.screen();
    place upper = where(screen, UPPER_CORNER);
    place lower = where(screen, LOWER_CORNER);
    EXPECT_EQ(upper.row, 6);
    EXPECT_EQ(upper.col, 34);
    EXPECT_EQ(lower.row, 2);
    EXPECT_EQ(lower.col, 6);
    // Ends the test here if rows are missing, as the lines below index row 24, the last of 25.
    ASSERT_EQ(screen.size(), 25u);
    EXPECT_NE(screen[24].find("F1 for Help"), std::string::npos) << screen[24];
    EXPECT_NE(screen[24].find("Kelvane Dictionary"), std::string::npos) << screen[24];
    EXPECT_NE(screen[24].find("ESC to Quit"), std::string::npos) << screen[24];
    EXPECT_NE(screen[0].find("C:\\>screen_demo"), std::string::npos) << screen[0];

    // Each step starts where the one before left the window, so their order matters. From (6, 34)
    // three times Left gives column 31 and one Up gives row 5.
    EXPECT_TRUE(corner_reaches(s, {"Left", "Left", "Left", "Up"}, 5, 31)) << s.last_screen_text();
    EXPECT_TRUE(corner_reaches(s, {"Home"}, 5, 0)) << s.last_screen_text();
    EXPECT_TRUE(corner_reaches(s, {"End"}, 5, 58)) << s.last_screen_text();
    EXPECT_TRUE(corner_reaches(s, {"PageDown"}, 9, 58)) << s.last_screen_text();
    EXPECT_TRUE(corner_reaches(s, {"PageUp"}, 0, 58)) << s.last_screen_text();
    // Down goes from row 0 to 1, while Right leaves column 58 as it is: End has already put the
    // window as far right as it goes.
    EXPECT_TRUE(corner_reaches(s, {"Down", "Right"}, 1, 58)) << s.last_screen_text();

    // What the upper window uncovered is the lower window and the page again.
    screen = s.screen();
    lower = where(screen, LOWER_CORNER);
    EXPECT_EQ(lower.row, 2);
    EXPECT_EQ(lower.col, 6);
    EXPECT_EQ(screen[16], "Line 12 of the page underneath ........................");

    s.send_keys({"F1"});
    EXPECT_TRUE(s.wait_for("Demonstration Help ->")) << s.last_screen_text();
    s.send_keys({"F1"});
    EXPECT_TRUE(s.wait_for("F1 for Help")) << s.last_screen_text();

    s.send_keys({"Escape"});
    ASSERT_TRUE(s.wait_for("demo ended with 0")) << s.last_screen_text();
    screen = s.screen();
    // The line printed ahead of the demonstration is on top again and the shell's next output
    // follows directly below it, with nothing of the page between them.
    EXPECT_EQ(screen[0], "before the demo");
    EXPECT_EQ(screen[1], "terminal modes kept");
    EXPECT_EQ(where(screen, UPPER_CORNER).row, -1) << s.last_screen_text();
    EXPECT_EQ(where(screen, "F1 for Help").row, -1) << s.last_screen_text();
}

TEST(ScreenDemo, ASignalStillGivesTheTerminalBack) {
    e2e::tmux_session s(demo_command(), 80, 25);
    ASSERT_TRUE(s.started());
    ASSERT_TRUE(s.wait_for("The upper window")) << s.last_screen_text();
    // The demonstration is the shell's child, so the signal reaches it and not the shell, which
    // lives on to report the status: 128 + 15 for SIGTERM makes 143.
    s.signal_children(SIGTERM);
    ASSERT_TRUE(s.wait_for("demo ended with 143")) << s.last_screen_text();
    std::vector<std::string> screen = s.screen();
    EXPECT_EQ(screen[0], "before the demo");
    // Looked for on any row, as a shell may print a line of its own about a child that a signal
    // ended.
    EXPECT_NE(where(screen, "terminal modes kept").row, -1) << s.last_screen_text();
    EXPECT_EQ(where(screen, UPPER_CORNER).row, -1) << s.last_screen_text();
}

TEST(ScreenDemo, OnA24RowTerminalTheBottomLineTakesTheLastRow) {
    e2e::tmux_session s(demo_command(), 80, 24);
    ASSERT_TRUE(s.started());
    ASSERT_TRUE(s.wait_for("The upper window")) << s.last_screen_text();
    std::vector<std::string> screen = s.screen();
    ASSERT_EQ(screen.size(), 24u);
    EXPECT_NE(screen[23].find("F1 for Help"), std::string::npos) << s.last_screen_text();
    s.send_keys({"Escape"});
    EXPECT_TRUE(s.wait_for("demo ended with 0")) << s.last_screen_text();
}

TEST(ScreenDemo, AResizedTerminalIsRedrawnAtItsNewSize) {
    e2e::tmux_session s(demo_command(), 80, 25);
    ASSERT_TRUE(s.started());
    ASSERT_TRUE(s.wait_for("The upper window")) << s.last_screen_text();
    // Down to 24 rows the bottom line moves up into the last row; back at 25 it is
    // below the page again.
    s.resize(80, 24);
    EXPECT_TRUE(s.wait_until([](const std::vector<std::string>& rows) {
        // The size is tested first, so that rows[23] is read just when it exists; a capture taken
        // too early gives false and the next one is tried.
        return rows.size() == 24 && rows[0].find("C:\\>screen_demo") != std::string::npos &&
               rows[23].find("F1 for Help") != std::string::npos;
    })) << s.last_screen_text();
    s.resize(80, 25);
    // Row 23 must have lost the bottom line too, or a copy left over from the 24-row screen would
    // pass unnoticed.
    EXPECT_TRUE(s.wait_until([](const std::vector<std::string>& rows) {
        return rows.size() == 25 && rows[0].find("C:\\>screen_demo") != std::string::npos &&
               rows[24].find("F1 for Help") != std::string::npos &&
               rows[23].find("F1 for Help") == std::string::npos;
    })) << s.last_screen_text();
    s.send_keys({"Escape"});
    EXPECT_TRUE(s.wait_for("demo ended with 0")) << s.last_screen_text();
}

TEST(ScreenDemo, ATerminalItCannotDrawOnIsRefusedWithAMessage) {
    struct refusal {
        int cols, rows;
        std::string term;  // empty: tmux's own
        std::string message;
    };
    const refusal cases[] = {
        {60, 20, "", "screen_demo: The terminal has 60 columns and 20 rows"},
        {80, 25, "dumb", "screen_demo: The terminal cannot place its cursor"},
        {80, 25, "no-such-terminal", "screen_demo: The terminal type is unknown"},
    };
    for (const refusal& c : cases) {
        SCOPED_TRACE(c.term);
        // An empty `term` adds no assignment at all, since "TERM= " would clear the variable
        // instead of leaving tmux's value.
        e2e::tmux_session s(demo_command(c.term.empty() ? "" : "TERM=" + c.term + " "), c.cols,
                            c.rows);
        ASSERT_TRUE(s.started());
        // Once the status is shown the message is there too. It has to fit in one row to be found:
        // the first has 52 characters on a terminal of 60 columns.
        ASSERT_TRUE(s.wait_for("demo ended with 1")) << s.last_screen_text();
        EXPECT_TRUE(s.wait_for(c.message)) << s.last_screen_text();
    }
}

TEST(ScreenDemo, WithoutATerminalItSaysSoAndFails) {
    std::string out = testing::TempDir() + "screen_demo_no_terminal.txt";
    // Neither input nor output is a terminal here, and 2>&1 comes after the file so that error
    // text goes there as well.
    std::string command = e2e::shell_quote(DEMO) + " < /dev/null > " + e2e::shell_quote(out) + " 2>&1";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::FILE* f = std::fopen(out.c_str(), "r");
    ASSERT_NE(f, nullptr);
    // Room for 255 bytes, enough for the one line expected; anything printed besides it makes the
    // comparison fail.
    char text[256] = {};
    size_t n = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    EXPECT_EQ(std::string(text, n),
              "screen_demo: The full-screen display needs a terminal on standard input and output\n");
}

}  // namespace
