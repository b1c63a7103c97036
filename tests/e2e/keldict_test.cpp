// keldict TEST in a real terminal (tmux) on the build's default dictionary: the
// sign-on, Alt-P, a lookup by order (Return) and by spelling (F2), the help, ESC,
// and the terminal given back as it was.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "tests/e2e/tmux_session.h"
#include "tests/support/temp_folder.h"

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

// A Linux path that names nothing is still taken for a path, so the message names
// the file meant; a program that cannot run, or a name that cannot reach keldict, is
// refused before the sign-on.
TEST(Keldict, ALoadingFaultOrAProgramThatCannotRunSaysSoInTheTerminalAndFails) {
    struct fault_case {
        std::string args;
        std::string message;
        bool signs_on;
    };
    const fault_case cases[] = {
        {"/D nowhere", "File NOWHERE.DCT not found", true},
        {"/D /srv/kb/nonexistent", "File C:\\SRV\\KB\\NONEXISTENT.DCT not found", true},
        {"/D kb/nosuch", "File KB\\NOSUCH.DCT not found", true},
        {"-- /nonexistent/x", "keldict: The program cannot be run (/nonexistent/x: No such file or directory)", false},
        {"/D nowhere -- /nonexistent/x", "keldict: The program cannot be run (/nonexistent/x: No such", false},
        {"/D '/tmp/no such folder/mine'", "keldict: No such folder (/tmp/no such folder/mine)", false},
    };
    for (const fault_case& c : cases) {
        SCOPED_TRACE(c.args);
        e2e::tmux_session s(keldict_command(c.args), 80, 25);
        ASSERT_TRUE(s.started());
        ASSERT_TRUE(s.wait_for("keldict ended with 1")) << s.last_screen_text();
        int row = -1, col = -1;
        EXPECT_TRUE(e2e::find_text(s.screen(), c.message, row, col)) << s.last_screen_text();
        EXPECT_EQ(e2e::find_text(s.screen(), "Scrivlet's Dictionary", row, col), c.signs_on) << s.last_screen_text();
        EXPECT_TRUE(e2e::find_text(s.screen(), "terminal modes kept", row, col)) << s.last_screen_text();
    }
}

// A dictionary in a folder whose name holds a blank: the folder reaches keldict as a
// drive of its own, and the dictionary loads from it.
TEST(Keldict, ADictionaryInAFolderWithABlankLoadsThroughADrive) {
    kel_test::temp_folder folder;
    const std::filesystem::path dicts = folder.path / "my dicts";
    std::filesystem::create_directory(dicts);
    std::filesystem::copy_file(BUILD_DIR + "/KELSMALL.DCT", dicts / "Mine.dct");
    e2e::tmux_session s(keldict_command("/D " + e2e::shell_quote((dicts / "Mine").string()) + " TEST"), 80, 25);
    ASSERT_TRUE(s.started());
    EXPECT_TRUE(s.wait_for("Press Alt-P to activate")) << s.last_screen_text();
    int row = -1, col = -1;
    EXPECT_TRUE(e2e::find_text(s.screen(), "Reading dictionary D:\\MINE.DCT", row, col)) << s.last_screen_text();
    s.send_keys({"M-p"});
    EXPECT_TRUE(s.wait_for(TITLE_ROW)) << s.last_screen_text();
    s.send_keys({"Escape"});
    EXPECT_TRUE(s.wait_for("keldict ended with 0")) << s.last_screen_text();
}

// Asked about itself, keldict answers on standard output, with no terminal needed,
// and starts nothing.
TEST(Keldict, HelpAndVersionAnswerWithoutATerminal) {
    const struct {
        const char* word;
        const char* starts;
    } cases[] = {{"--help", "Usage: keldict"}, {"-h", "Usage: keldict"}, {"/?", "Usage: keldict"},
                 {"--version", "keldict 1.02\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        std::string command = e2e::shell_quote(KELDICT) + " " + e2e::shell_quote(c.word) + " </dev/null 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string out;
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        int status = pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
        EXPECT_EQ(out.rfind(c.starts, 0), 0u) << out;
    }
}

// TEST mode looks at the terminal before anything else: one too small gets the
// message and no sign-on.
TEST(Keldict, TestModeChecksTheTerminalBeforeItSignsOn) {
    e2e::tmux_session s(keldict_command("TEST"), 79, 30);
    ASSERT_TRUE(s.started());
    ASSERT_TRUE(s.wait_for("keldict ended with 1")) << s.last_screen_text();
    int row = -1, col = -1;
    EXPECT_TRUE(e2e::find_text(s.screen(), "keldict: The terminal has 79 columns and 30 rows", row, col))
        << s.last_screen_text();
    EXPECT_FALSE(e2e::find_text(s.screen(), "Dictionary", row, col)) << s.last_screen_text();
}

// Without a UTF-8 locale the window still has its frame and rule: the terminal's
// line-drawing characters, never blanks.
TEST(Keldict, TheFrameShowsWithoutAUtf8Locale) {
    e2e::tmux_session s(keldict_command("TEST").replace(0, 0, "export LANG=C LC_ALL=C; "), 80, 25);
    ASSERT_TRUE(s.started());
    ASSERT_TRUE(s.wait_for("Kelvane Dictionary installed")) << s.last_screen_text();
    s.send_keys({"M-p"});
    // The window's 22 columns from column 58, rows 0 to 14; the rule under the input on row 2.
    auto framed = [](const std::vector<std::string>& rows) {
        if (rows.size() < 15) return false;
        for (int row = 0; row < 15; ++row) {
            if (rows[row].size() < 80 || rows[row][58] == ' ' || rows[row][79] == ' ') return false;
        }
        return rows[2].substr(59, 20).find(' ') == std::string::npos && rows[0].find("Kelvane Dictionary") != std::string::npos;
    };
    EXPECT_TRUE(s.wait_until(framed)) << s.last_screen_text();
    s.send_keys({"Escape"});
    EXPECT_TRUE(s.wait_for("keldict ended with 0")) << s.last_screen_text();
}

}  // namespace
