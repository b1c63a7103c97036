// keldict TEST in a real terminal (tmux) on the build's default dictionary: the
// sign-on, Alt-P, a lookup by order (Return) and by spelling (F2), the help, ESC,
// and the terminal given back as it was.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "tests/e2e/tmux_session.h"

namespace {

const std::string KELDICT = KELDICT_PATH;
const std::string BUILD_DIR = KELDICT_DIR;  // where KELSMALL.DCT is

// keldict run by a shell in the build folder that then says how it ended and whether
// the terminal's modes are what they were before.
std::string keldict_command(const std::string& args) {
    return "cd " + e2e::shell_quote(BUILD_DIR) + " && printf 'before keldict\\n'; modes=$(stty -g); " +
           e2e::shell_quote(KELDICT) + " " + args +
           "; status=$?; [ \"$modes\" = \"$(stty -g)\" ] && echo 'terminal modes kept';"
           " echo \"keldict ended with $status\"; exec sleep 600";
}

const std::string TITLE_ROW = "\u2554\u2550Kelvane Dictionary\u2550\u2557";

TEST(Keldict, TestModeLooksUpAWordInARealTerminalAndGivesItBack) {
    e2e::tmux_session s(keldict_command("TEST"), 80, 25);
    ASSERT_TRUE(s.started());
    ASSERT_TRUE(s.wait_for("Press Alt-P to activate the Scrivlet's Dictionary")) << s.last_screen_text();
    std::vector<std::string> screen = s.screen();
    int row = -1, col = -1;
    EXPECT_TRUE(e2e::find_text(screen, "Reading words --> ", row, col)) << s.last_screen_text();
    EXPECT_TRUE(e2e::find_text(screen, "<-- Done", row, col)) << s.last_screen_text();
    EXPECT_TRUE(e2e::find_text(screen, "Kelvane Dictionary installed", row, col)) << s.last_screen_text();

    s.send_keys({"M-p"});
    ASSERT_TRUE(s.wait_for(TITLE_ROW)) << s.last_screen_text();
    screen = s.screen();
    ASSERT_TRUE(e2e::find_text(screen, TITLE_ROW, row, col));
    EXPECT_EQ(row, 0);
    EXPECT_EQ(col, 58);
    EXPECT_NE(screen[24].find("F1 for Help"), std::string::npos) << s.last_screen_text();
    EXPECT_NE(screen[24].find("ESC to Quit"), std::string::npos) << s.last_screen_text();

    s.send_text("recieve");
    s.send_keys({"Enter"});
    // The closest word stands in the middle row, window row 8.
    ASSERT_TRUE(s.wait_until([](const std::vector<std::string>& rows) {
        return rows.size() == 25 && rows[1].find(">recieve") != std::string::npos &&
               rows[8].find("\u2551recife ") != std::string::npos;
    })) << s.last_screen_text();
    // F2 puts the nearest spelling there instead, the typed text left as it was.
    s.send_keys({"F2"});
    ASSERT_TRUE(s.wait_until([](const std::vector<std::string>& rows) {
        return rows.size() == 25 && rows[1].find(">recieve") != std::string::npos &&
               rows[8].find("\u2551receive ") != std::string::npos;
    })) << s.last_screen_text();

    s.send_keys({"F1"});
    EXPECT_TRUE(s.wait_for("Scrivlet's Dictionary Help Screen")) << s.last_screen_text();
    EXPECT_TRUE(s.wait_for("Scrivlet's Dictionary Help ->")) << s.last_screen_text();
    s.send_keys({"Escape"});
    EXPECT_TRUE(s.wait_for("F1 for Help")) << s.last_screen_text();

    s.send_keys({"Escape"});  // closes the window, and with it test mode
    ASSERT_TRUE(s.wait_for("keldict ended with 0")) << s.last_screen_text();
    screen = s.screen();
    EXPECT_EQ(screen[0], "before keldict");
    EXPECT_TRUE(e2e::find_text(screen, "terminal modes kept", row, col)) << s.last_screen_text();
    EXPECT_FALSE(e2e::find_text(screen, TITLE_ROW, row, col)) << s.last_screen_text();
}

TEST(Keldict, OnA24RowTerminalThePopUpsBottomLineTakesTheLastRow) {
    e2e::tmux_session s(keldict_command("TEST"), 80, 24);
    ASSERT_TRUE(s.started());
    ASSERT_TRUE(s.wait_for("Press Alt-P to activate")) << s.last_screen_text();
    s.send_keys({"M-p"});
    ASSERT_TRUE(s.wait_until([](const std::vector<std::string>& rows) {
        return rows.size() == 24 && rows[23].find("F1 for Help") != std::string::npos;
    })) << s.last_screen_text();
    s.send_keys({"Escape"});
    EXPECT_TRUE(s.wait_for("keldict ended with 0")) << s.last_screen_text();
}

TEST(Keldict, ASignalInTestModeStillGivesTheTerminalBack) {
    e2e::tmux_session s(keldict_command("TEST"), 80, 25);
    ASSERT_TRUE(s.started());
    ASSERT_TRUE(s.wait_for("Press Alt-P to activate")) << s.last_screen_text();
    s.send_keys({"M-p"});
    ASSERT_TRUE(s.wait_for(TITLE_ROW)) << s.last_screen_text();
    s.signal_children(SIGTERM);
    ASSERT_TRUE(s.wait_for("keldict ended with 143")) << s.last_screen_text();
    int row = -1, col = -1;
    EXPECT_TRUE(e2e::find_text(s.screen(), "terminal modes kept", row, col)) << s.last_screen_text();
}

TEST(Keldict, ALoadingFaultOrAProgramThatCannotRunSaysSoInTheTerminalAndFails) {
    struct fault_case {
        std::string args;
        std::string message;
    };
    const fault_case cases[] = {
        {"/D nowhere", "File NOWHERE.DCT not found"},
        {"-- /nonexistent/x", "keldict: The program cannot be run (/nonexistent/x: No such file or directory)"},
    };
    for (const fault_case& c : cases) {
        SCOPED_TRACE(c.args);
        e2e::tmux_session s(keldict_command(c.args), 80, 25);
        ASSERT_TRUE(s.started());
        ASSERT_TRUE(s.wait_for("keldict ended with 1")) << s.last_screen_text();
        int row = -1, col = -1;
        EXPECT_TRUE(e2e::find_text(s.screen(), c.message, row, col)) << s.last_screen_text();
        EXPECT_TRUE(e2e::find_text(s.screen(), "terminal modes kept", row, col)) << s.last_screen_text();
    }
}

}  // namespace
