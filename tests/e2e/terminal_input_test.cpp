// The terminal's input is more than keys: what the terminal answers a program's
// questions reaches that program whole and never opens the window, while the same
// bytes typed as a key (Alt-Shift-P is ESC P) still do.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/e2e/tmux_session.h"
#include "tests/support/temp_folder.h"

namespace {

const std::string KELDICT = KELDICT_PATH;
const std::string BUILD_DIR = KELDICT_DIR;
const std::string TITLE_ROW = "\u2554\u2550Kelvane Dictionary\u2550\u2557";

// A program that asks the terminal for its version (DCS), its attributes (CSI > c),
// its background colour (OSC), a mode and where the cursor is, and shows what came
// back, byte for byte.
std::string asking_program(const std::string& folder) {
    const std::string script = folder + "/ask.sh";
    std::ofstream out(script);
    out << "printf '\\033[H\\033[2J'\n"
           "stty raw -echo\n"
           "printf '\\033[>q\\033[>c\\033]11;?\\007\\033[?1036$p\\033[6n'\n"
           "timeout --foreground 1 cat > " << e2e::shell_quote(folder + "/answers") << "\n"
           "stty sane\n"
           "printf 'answers:'; od -An -c " << e2e::shell_quote(folder + "/answers") << " | tr -s ' \\n' ' '; echo\n"
           "echo asked; exec sleep 600\n";
    return "sh " + e2e::shell_quote(script);
}

std::string row_with(const std::vector<std::string>& screen, const std::string& text) {
    for (const std::string& row : screen)
        if (row.find(text) != std::string::npos) return row;
    return "";
}

TEST(TerminalInput, AnswersReachTheProgramWholeAndNeverOpenTheWindow) {
    kel_test::temp_folder folder;
    const std::string program = asking_program(folder.path.string());
    e2e::tmux_session alone(program, 80, 25);
    e2e::tmux_session under(e2e::shell_quote(KELDICT) + " /D " + e2e::shell_quote(BUILD_DIR + "/KELSMALL") + " -- " +
                                program,
                            80, 25);
    ASSERT_TRUE(alone.wait_for("asked")) << alone.last_screen_text();
    ASSERT_TRUE(under.wait_for("asked")) << under.last_screen_text();
    std::string answers = row_with(alone.screen(), "answers:");
    EXPECT_NE(answers.find("P > | t m u x"), std::string::npos) << answers;  // the version answer is there
    EXPECT_EQ(row_with(under.screen(), "answers:"), answers);
    EXPECT_EQ(row_with(under.screen(), TITLE_ROW), "") << under.last_screen_text();

    // The hotkey still opens the window, also typed as Alt-Shift-P: ESC P, then a pause.
    under.send_keys({"M-P"});
    EXPECT_TRUE(under.wait_for(TITLE_ROW)) << under.last_screen_text();
    under.send_keys({"Escape"});
    EXPECT_TRUE(under.wait_until([](const std::vector<std::string>& rows) {
        return row_with(rows, "Kelvane Dictionary").empty();
    })) << under.last_screen_text();
}

}  // namespace
