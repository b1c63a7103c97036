// F3 and Alt-R over real programs in a real terminal (tmux), on the build's default
// dictionary: the misspelt word just typed into bash's command line or into vim in
// insert mode is taken into the window and replaced by the chosen spelling, and the
// line holds the corrected word and nothing else changed; on a terminal of 200 x 60
// with the cursor far from the corner the window is anchored to; and the Backspaces
// reach the program as the terminal's erase character.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/e2e/tmux_session.h"

namespace {

const std::string KELDICT = KELDICT_PATH;
const std::string BUILD_DIR = KELDICT_DIR;  // where KELSMALL.DCT is
const std::string TITLE_ROW = "\u2554\u2550Kelvane Dictionary\u2550\u2557";
const std::string PROMPT = "kel$ ";

bool has_program(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// keldict in the build folder over `program`, the terminal's erase character set first
// when `erase` is given.
std::string under_keldict(const std::string& program, const std::string& erase = "") {
    return "cd " + e2e::shell_quote(BUILD_DIR) + " && " + (erase.empty() ? "" : "stty erase '" + erase + "' && ") +
           "HOME=/nonexistent PS1=" + e2e::shell_quote(PROMPT) + " " + e2e::shell_quote(KELDICT) + " -- " + program +
           "; exec sleep 600";
}

bool has_row(const std::vector<std::string>& rows, const std::string& text) {
    for (const std::string& row : rows)
        if (row == text) return true;
    return false;
}

bool shows(const std::vector<std::string>& rows, const std::string& text) {
    int row = 0, col = 0;
    return e2e::find_text(rows, text, row, col);
}

// Alt-P and F3 over the word `taken`, which the window shows with `chosen` in its
// middle row; then Alt-R, and the window is gone.
void replace(e2e::tmux_session& s, const std::string& taken, const std::string& chosen) {
    s.send_keys({"M-p"});
    ASSERT_TRUE(s.wait_for(TITLE_ROW)) << s.last_screen_text();
    s.send_keys({"F3"});
    ASSERT_TRUE(s.wait_until([&](const std::vector<std::string>& rows) {
        return shows(rows, "\u2551>" + taken + " ") && shows(rows, "\u2551" + chosen + " ");
    })) << s.last_screen_text();
    s.send_keys({"M-r"});
    ASSERT_TRUE(s.wait_until([&](const std::vector<std::string>& rows) { return !shows(rows, TITLE_ROW); }))
        << s.last_screen_text();
}

TEST(WordReplace, OverBashsCommandLineTheLineHoldsTheCorrectedWord) {
    if (!has_program("bash")) GTEST_SKIP() << "bash is not installed";
    const struct {
        const char* what;
        std::string typed, taken, chosen;
        std::string typed_after;  // after Alt-R, before Return
        std::string line, output;
    } cases[] = {
        {"the word before the cursor", "echo the recieve", "recieve", "receive", "", "echo the receive", "the receive"},
        {"a space after it", "echo seperate ", "seperate", "separate", "ways", "echo separate ways", "separate ways"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::tmux_session s(under_keldict("bash --norc --noprofile"), 80, 25);
        ASSERT_TRUE(s.started());
        ASSERT_TRUE(s.wait_for("kel$")) << s.last_screen_text();
        s.send_text(c.typed);
        // As tmux shows the row: without its trailing blanks.
        ASSERT_TRUE(s.wait_for(PROMPT + c.typed.substr(0, c.typed.find_last_not_of(' ') + 1))) << s.last_screen_text();
        replace(s, c.taken, c.chosen);
        if (!c.typed_after.empty()) s.send_text(c.typed_after);
        ASSERT_TRUE(s.wait_until([&](const std::vector<std::string>& rows) { return has_row(rows, PROMPT + c.line); }))
            << s.last_screen_text();
        s.send_keys({"Enter"});
        ASSERT_TRUE(s.wait_until([&](const std::vector<std::string>& rows) { return has_row(rows, c.output); }))
            << s.last_screen_text();
    }
}

TEST(WordReplace, OverVimInInsertModeTheFileHoldsTheCorrectedWord) {
    const char* vim = has_program("vim.basic") ? "vim.basic" : has_program("vi") ? "vi" : nullptr;
    if (vim == nullptr) GTEST_SKIP() << "vim is not installed";
    char folder[] = "/tmp/kel-word-replace-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string file = std::string(folder) + "/letter.txt";
    {
        e2e::tmux_session s(under_keldict(std::string(vim) + " -u NONE -N " + e2e::shell_quote(file)), 80, 25);
        ASSERT_TRUE(s.started());
        ASSERT_TRUE(s.wait_for("letter.txt")) << s.last_screen_text();
        s.send_text("iDear Ms Okafor, we recieve");
        ASSERT_TRUE(s.wait_for("we recieve")) << s.last_screen_text();
        replace(s, "recieve", "receive");
        s.send_text(" the seperate ");
        ASSERT_TRUE(s.wait_for("we receive the seperate")) << s.last_screen_text();
        replace(s, "seperate", "separate");
        s.send_text("drawings.");
        ASSERT_TRUE(s.wait_for("Dear Ms Okafor, we receive the separate drawings.")) << s.last_screen_text();
        s.send_keys({"Escape"});
        s.send_text(":wq");
        s.send_keys({"Enter"});
        ASSERT_TRUE(s.wait_until([&](const std::vector<std::string>&) { return access(file.c_str(), F_OK) == 0; }))
            << s.last_screen_text();
    }
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "Dear Ms Okafor, we receive the separate drawings.\n");
    std::remove(file.c_str());
    rmdir(folder);
}

// The PC's 80 x 25 screen looks onto the bottom-right corner of a terminal of 200 x 60;
// the word is typed on its first row, far outside that view.
TEST(WordReplace, OnALargeTerminalFarFromTheViewsCorner) {
    e2e::tmux_session s(under_keldict("/bin/sh"), 200, 60);
    ASSERT_TRUE(s.started());
    ASSERT_TRUE(s.wait_for("kel$")) << s.last_screen_text();
    s.send_text("clear");
    s.send_keys({"Enter"});
    ASSERT_TRUE(s.wait_until([&](const std::vector<std::string>& rows) { return rows.size() == 60 && rows[0] == "kel$"; }))
        << s.last_screen_text();
    s.send_text("echo seperate");
    ASSERT_TRUE(s.wait_for(PROMPT + "echo seperate")) << s.last_screen_text();
    replace(s, "seperate", "separate");
    ASSERT_TRUE(s.wait_until([&](const std::vector<std::string>& rows) { return rows[0] == PROMPT + "echo separate"; }))
        << s.last_screen_text();
    EXPECT_EQ(s.cursor(), std::make_pair(int(PROMPT.size() + 13), 0));
    s.send_keys({"Enter"});
    ASSERT_TRUE(s.wait_until([&](const std::vector<std::string>& rows) { return rows[1] == "separate"; }))
        << s.last_screen_text();
}

// A program that shows what it reads, byte by byte: Alt-R's Backspaces come as the
// erase character of the terminal keldict runs in, whichever that is.
TEST(WordReplace, TheBackspacesReachTheProgramAsTheTerminalsEraseCharacter) {
    const struct {
        const char* erase;
        const char* shown;  // as od -c shows the byte
    } cases[] = {{"^?", "177"}, {"^H", "\\b"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.erase);
        e2e::tmux_session s(
            under_keldict("sh -c 'printf \"we recieve\"; stty raw -echo; dd bs=1 count=14 2>/dev/null | od -An -c; "
                          "stty sane; printf \"read\\n\"; sleep 600'",
                          c.erase),
            80, 25);
        ASSERT_TRUE(s.started());
        ASSERT_TRUE(s.wait_for("we recieve")) << s.last_screen_text();
        replace(s, "recieve", "receive");
        ASSERT_TRUE(s.wait_for("read")) << s.last_screen_text();
        std::string erased;
        for (int i = 0; i < 7; ++i) erased += std::string(4 - std::string(c.shown).size(), ' ') + c.shown;
        EXPECT_TRUE(shows(s.screen(), erased + "   r   e   c   e   i   v   e")) << s.last_screen_text();
    }
}

}  // namespace
