// keldict resident over real programs in a real terminal (tmux): a lookup typed into
// the shell, a pop-up over less and vi that leaves their screens as they were, the
// hotkey pressed twice reaching the program, a second copy refused, the program's
// exit status, a program writing while the pop-up is open, the terminal's size
// passed on, a 24-row terminal and one too small for the window.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "tests/e2e/tmux_session.h"

namespace {

const std::string KELDICT = KELDICT_PATH;
const std::string BUILD_DIR = KELDICT_DIR;  // where KELSMALL.DCT is
const std::string TITLE_ROW = "\u2554\u2550Kelvane Dictionary\u2550\u2557";
const std::string PROMPT = "kel$ ";
const std::string PROMPT_SHOWN = "kel$";  // as capture-pane gives it, trailing blank cut

// A shell in the build folder that starts keldict with `args` over the plain shell
// (which reads no start-up files and takes its prompt from the environment), then says how keldict ended and whether the terminal's
// modes are what they were before.
std::string session_command(const std::string& args) {
    return "cd " + e2e::shell_quote(BUILD_DIR) + " && modes=$(stty -g); " +
           "HOME=/nonexistent SHELL=/bin/sh PS1=" + e2e::shell_quote(PROMPT) + " " +
           e2e::shell_quote(KELDICT) + " " + args +
           "; status=$?; [ \"$modes\" = \"$(stty -g)\" ] && echo 'terminal modes kept';"
           " echo \"keldict ended with $status\"; exec sleep 600";
}

bool has_program(const char* name) {
    std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// The row that holds `text`, or -1.
int row_of(const std::vector<std::string>& screen, const std::string& text) {
    int row = -1, col = -1;
    return e2e::find_text(screen, text, row, col) ? row : -1;
}

// Waits until some row is exactly `text` (a whole line of output).
bool wait_for_row(e2e::tmux_session& s, const std::string& text, double seconds = 10.0) {
    return s.wait_until([&](const std::vector<std::string>& rows) {
        for (const std::string& row : rows)
            if (row == text) return true;
        return false;
    }, seconds);
}

// Starts the session and waits for the shell's first prompt below the sign-on.
void start_shell(e2e::tmux_session& s) {
    ASSERT_TRUE(s.started());
    ASSERT_TRUE(s.wait_for(PROMPT_SHOWN)) << s.last_screen_text();
    std::vector<std::string> screen = s.screen();
    int installed = row_of(screen, "Kelvane Dictionary installed");
    EXPECT_GE(installed, 0) << s.last_screen_text();
    EXPECT_GT(row_of(screen, PROMPT_SHOWN), installed) << s.last_screen_text();
}

void look_up_recieve_into_the_shell(e2e::tmux_session& s, int bottom_row) {
    s.send_text("echo ");
    ASSERT_TRUE(s.wait_for(PROMPT + "echo")) << s.last_screen_text();
    s.send_keys({"M-p"});
    ASSERT_TRUE(s.wait_for(TITLE_ROW)) << s.last_screen_text();
    ASSERT_TRUE(s.wait_until([&](const std::vector<std::string>& rows) {
        return int(rows.size()) > bottom_row && rows[bottom_row].find("F1 for Help") != std::string::npos;
    })) << s.last_screen_text();
    s.send_text("recieve");
    s.send_keys({"Enter"});
    ASSERT_TRUE(s.wait_until([](const std::vector<std::string>& rows) {
        return rows.size() > 8 && rows[8].find("\u2551recife ") != std::string::npos;
    })) << s.last_screen_text();
    s.send_keys({"M-e"});
    ASSERT_TRUE(s.wait_for(PROMPT + "echo recife")) << s.last_screen_text();
    EXPECT_EQ(row_of(s.screen(), TITLE_ROW), -1) << s.last_screen_text();
    s.send_keys({"Enter"});
    ASSERT_TRUE(wait_for_row(s, "recife")) << s.last_screen_text();
}

TEST(Session, AWordLookedUpOverTheShellIsTypedIntoItsCommandLine) {
    e2e::tmux_session s(session_command(""), 80, 25);
    start_shell(s);
    look_up_recieve_into_the_shell(s, 24);
}

// Runs `stty size` in the shell until it shows the program's rows and columns (tmux
// passes a new size on in its own time, so the first may come too early).
void expect_size(e2e::tmux_session& s, const std::string& size) {
    bool shown = false;
    for (int attempt = 0; attempt < 5 && !shown; ++attempt) {
        s.send_text("clear; stty size");
        s.send_keys({"Enter"});
        shown = wait_for_row(s, size, 2.0);
    }
    EXPECT_TRUE(shown) << s.last_screen_text();
}

TEST(Session, OnA24RowTerminalTheLookupWorksWithTheBottomLineOnTheLastRow) {
    e2e::tmux_session s(session_command(""), 80, 24);
    start_shell(s);
    expect_size(s, "24 80");
    look_up_recieve_into_the_shell(s, 23);
}

TEST(Session, TheProgramGetsTheTerminalsWholeSizeAndFollowsIt) {
    const struct {
        int cols, rows;
    } sizes[] = {{132, 43}, {80, 25}, {80, 24}, {60, 20}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.cols) + "x" + std::to_string(size.rows));
        e2e::tmux_session s(session_command(""), size.cols, size.rows);
        start_shell(s);
        expect_size(s, std::to_string(size.rows) + " " + std::to_string(size.cols));
    }
    e2e::tmux_session s(session_command(""), 100, 30);
    start_shell(s);
    expect_size(s, "30 100");
    s.resize(80, 24);
    expect_size(s, "24 80");
    s.resize(132, 43);
    expect_size(s, "43 132");
}

TEST(Session, ASignalToKeldictGivesTheTerminalBack) {
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        e2e::tmux_session s(session_command(""), 80, 25);
        start_shell(s);
        s.send_keys({"M-p"});
        ASSERT_TRUE(s.wait_for(TITLE_ROW)) << s.last_screen_text();
        s.signal_children(signal);
        ASSERT_TRUE(s.wait_for("keldict ended with " + std::to_string(128 + signal))) << s.last_screen_text();
        EXPECT_GE(row_of(s.screen(), "terminal modes kept"), 0) << s.last_screen_text();
        EXPECT_EQ(row_of(s.screen(), TITLE_ROW), -1) << s.last_screen_text();
    }
}

TEST(Session, APopUpOverAFullScreenProgramLeavesItsScreenAsItWas) {
    const char* programs[] = {"less", "vi"};
    char folder[] = "/tmp/kel-session-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string file = std::string(folder) + "/notes.txt";
    {
        std::ofstream out(file);
        for (int i = 1; i <= 200; ++i) out << "line " << i << " of the notes, \u00e9t\u00e9 \u2192 caf\u00e9\n";
    }
    for (const char* program : programs) {
        SCOPED_TRACE(program);
        if (!has_program(program)) {
            ADD_FAILURE() << program << " is not installed";
            continue;
        }
        e2e::tmux_session s(session_command("-- " + std::string(program) + " " + e2e::shell_quote(file)), 80, 25);
        ASSERT_TRUE(s.started());
        ASSERT_TRUE(s.wait_for("line 3 of the notes")) << s.last_screen_text();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::vector<std::string> before = s.screen();
        EXPECT_GE(row_of(before, "\u00e9t\u00e9 \u2192 caf\u00e9"), 0) << s.last_screen_text();
        s.send_keys({"M-p"});
        ASSERT_TRUE(s.wait_for(TITLE_ROW)) << s.last_screen_text();
        s.send_keys({"Escape"});
        ASSERT_TRUE(s.wait_until([&](const std::vector<std::string>& rows) { return rows == before; }))
            << s.last_screen_text();
        // The program still answers its keys: to the end of the file (every vi and
        // less show its last line then), then quit.
        s.send_keys({"G"});
        ASSERT_TRUE(s.wait_for("line 200 of the notes")) << s.last_screen_text();
        s.send_keys(std::string(program) == "vi" ? std::vector<std::string>{":", "q", "!", "Enter"}
                                                  : std::vector<std::string>{"q"});
        EXPECT_TRUE(s.wait_for("keldict ended with 0")) << s.last_screen_text();
        EXPECT_GE(row_of(s.screen(), "terminal modes kept"), 0) << s.last_screen_text();
    }
    std::remove(file.c_str());
    rmdir(folder);
}

// Output that crashed or froze the terminal emulation: the session answers the next
// command, also after a cursor saved on row 25 is restored on a terminal of 24 rows.
TEST(Session, HostileOutputNeitherEndsNorFreezesTheSession) {
    char folder[] = "/tmp/kel-session-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string file = std::string(folder) + "/hostile.txt";
    {
        std::ofstream out(file, std::ios::binary);
        out << "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17mX\n"
            << "\x1b[1" << std::string(300, ':') << ";31m\n"
            << "\n\u200b\x1b[b\n"
            << "\xc2\x88\xc2\x85\x08\x08\xc2\x88\x1bH\n"
            << "\x1bP$qx\x1b\\\x1b[38m\x1b[99999999999999999999@\x1b[0m\n";
    }
    e2e::tmux_session s(session_command(""), 80, 25);
    start_shell(s);
    s.send_text("cat " + e2e::shell_quote(file) + "; echo alive $((1+1))");
    s.send_keys({"Enter"});
    ASSERT_TRUE(wait_for_row(s, "alive 2")) << s.last_screen_text();

    s.send_text("printf '\\033[25;1H\\0337'");
    s.send_keys({"Enter"});
    s.resize(80, 24);
    s.send_text("printf '\\0338\\033[2@'; echo; echo alive $((2+1))");
    s.send_keys({"Enter"});
    ASSERT_TRUE(wait_for_row(s, "alive 3")) << s.last_screen_text();
    s.send_keys({"M-p"});
    ASSERT_TRUE(s.wait_for(TITLE_ROW)) << s.last_screen_text();
    s.send_keys({"Escape"});
    s.send_text("exit");
    s.send_keys({"Enter"});
    EXPECT_TRUE(s.wait_for("keldict ended with 0")) << s.last_screen_text();
    std::remove(file.c_str());
    rmdir(folder);
}

TEST(Session, TheHotkeyPressedTwiceAndKeysThePcLacksReachTheProgram) {
    e2e::tmux_session s(session_command("-- cat -v"), 80, 25);
    ASSERT_TRUE(s.started());
    ASSERT_TRUE(s.wait_for("Kelvane Dictionary installed")) << s.last_screen_text();
    s.send_keys({"M-p"});
    ASSERT_TRUE(s.wait_for(TITLE_ROW)) << s.last_screen_text();
    s.send_keys({"M-p"});
    s.send_keys({"Enter"});
    ASSERT_TRUE(wait_for_row(s, "^[p")) << s.last_screen_text();
    EXPECT_EQ(row_of(s.screen(), TITLE_ROW), -1) << s.last_screen_text();
    // A character the PC has no key for still reaches the program as typed.
    s.send_text("\u20ac");
    s.send_keys({"Enter"});
    ASSERT_TRUE(wait_for_row(s, "M-bM-^BM-,")) << s.last_screen_text();
    s.send_keys({"C-d"});
    EXPECT_TRUE(s.wait_for("keldict ended with 0")) << s.last_screen_text();
}

TEST(Session, ASecondCopyInsideIsRefusedAndTheShellsStatusEndsKeldict) {
    e2e::tmux_session s(session_command(""), 80, 25);
    start_shell(s);
    s.send_text("./keldict; echo \"inner ended with $?\"");
    s.send_keys({"Enter"});
    ASSERT_TRUE(s.wait_for("inner ended with 1")) << s.last_screen_text();
    EXPECT_GE(row_of(s.screen(), "Kelvane Dictionary is already installed"), 0) << s.last_screen_text();
    EXPECT_GE(row_of(s.screen(), "Press Alt-P to activate the Scrivlet's Dictionary"), 0) << s.last_screen_text();

    // The test mode of a copy inside still runs; ESC reaches it through the resident one.
    s.send_text("clear; ./keldict TEST; echo \"test mode ended with $?\"");
    s.send_keys({"Enter"});
    ASSERT_TRUE(s.wait_for("Kelvane Dictionary installed")) << s.last_screen_text();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    s.send_keys({"Escape"});
    ASSERT_TRUE(s.wait_for("test mode ended with 0")) << s.last_screen_text();

    s.send_text("exit 3");
    s.send_keys({"Enter"});
    ASSERT_TRUE(s.wait_for("keldict ended with 3")) << s.last_screen_text();
    EXPECT_GE(row_of(s.screen(), "terminal modes kept"), 0) << s.last_screen_text();
}

// The highest "count N" on the screen, 0 when there is none.
int highest_count(const std::vector<std::string>& screen) {
    int highest = 0;
    for (const std::string& row : screen) {
        size_t at = row.find("count ");
        if (at != std::string::npos) highest = std::max(highest, std::atoi(row.c_str() + at + 6));
    }
    return highest;
}

TEST(Session, AProgramWritingWhileThePopUpIsOpenNeitherSpoilsItNorLosesItsPlace) {
    e2e::tmux_session s(session_command(""), 80, 25);
    start_shell(s);
    s.send_text("i=0; while :; do i=$((i+1)); echo \"count $i\"; done");
    s.send_keys({"Enter"});
    ASSERT_TRUE(s.wait_until([](const std::vector<std::string>& rows) { return highest_count(rows) > 2000; }))
        << s.last_screen_text();
    s.send_keys({"M-p"});
    ASSERT_TRUE(s.wait_for(TITLE_ROW)) << s.last_screen_text();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::vector<std::string> open = s.screen();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(s.screen(), open) << "the screen changed under the open pop-up";
    EXPECT_EQ(row_of(open, TITLE_ROW), 0) << s.last_screen_text();
    EXPECT_NE(open[24].find("F1 for Help"), std::string::npos) << s.last_screen_text();
    // Counting goes on from where it stood when the window opened.
    const int shown = highest_count(open);
    s.send_keys({"Escape"});
    ASSERT_TRUE(s.wait_until([&](const std::vector<std::string>& rows) {
        return highest_count(rows) > shown + 5000 && row_of(rows, TITLE_ROW) == -1;
    }, 20.0)) << s.last_screen_text();
    // Once it is stopped and the screen settles, the lines are whole and in order:
    // nothing was lost or torn on the way.
    s.send_keys({"C-c"});
    ASSERT_TRUE(wait_for_row(s, PROMPT_SHOWN)) << s.last_screen_text();
    std::vector<std::string> after = s.screen();
    for (size_t row = 0; row + 1 < after.size(); ++row) {
        int a = 0, b = 0;
        if (std::sscanf(after[row].c_str(), "count %d", &a) == 1 &&
            std::sscanf(after[row + 1].c_str(), "count %d", &b) == 1 && b != a + 1)
            ADD_FAILURE() << "row " << row << ": " << after[row] << " then " << after[row + 1];
    }
    s.send_text("exit");
    s.send_keys({"Enter"});
    EXPECT_TRUE(s.wait_for("keldict ended with", 20.0)) << s.last_screen_text();
}

TEST(Session, OnATerminalTooSmallForTheWindowAPopUpIsANoticeUntilTheNextKey) {
    e2e::tmux_session s(session_command(""), 79, 30);
    start_shell(s);
    s.send_text("echo small");
    s.send_keys({"Enter"});
    ASSERT_TRUE(wait_for_row(s, "small")) << s.last_screen_text();
    std::vector<std::string> before = s.screen();
    s.send_keys({"M-p"});
    ASSERT_TRUE(s.wait_for("the window needs a terminal of 80 x 24 or more")) << s.last_screen_text();
    EXPECT_EQ(row_of(s.screen(), "the window needs"), 29);
    s.send_keys({"x"});
    ASSERT_TRUE(s.wait_until([&](const std::vector<std::string>& rows) { return rows == before; }))
        << s.last_screen_text();
    // The key only closed the notice; the shell goes on as before.
    s.send_text("echo still here");
    s.send_keys({"Enter"});
    EXPECT_TRUE(wait_for_row(s, "still here")) << s.last_screen_text();
}

}  // namespace
