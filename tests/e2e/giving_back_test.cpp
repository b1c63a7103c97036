// The terminal given back whole: keldict started from an interactive shell in tmux,
// ended by a signal (those it takes, and a fatal one) under vi or under a program
// that sets every mode it can, or ending with a program that leaves its modes set,
// leaves the pane's modes as they were before it; and keys typed ahead are kept,
// those typed with the command that starts keldict for the program under it, those
// typed with the program's last command for the shell that started keldict.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "tests/e2e/tmux_session.h"

namespace {

const std::string KELDICT = KELDICT_PATH;
const std::string BUILD_DIR = KELDICT_DIR;
const std::string OUTER_PROMPT = "out$";

// An interactive shell in the build folder, as a user has one.
std::string outer_shell(const std::string& shell = "/bin/sh") {
    return "cd " + e2e::shell_quote(BUILD_DIR) + " && unset KEL_RESIDENT_KERNELS; HOME=/nonexistent " +
           "SHELL=/bin/sh PS1='out$ ' exec " + shell;
}

// Every mode tmux shows of a pane.
const char PANE_MODES[] =
    "alternate_on=#{alternate_on} mouse_any=#{mouse_any_flag} mouse_standard=#{mouse_standard_flag} "
    "mouse_button=#{mouse_button_flag} mouse_all=#{mouse_all_flag} mouse_sgr=#{mouse_sgr_flag} "
    "mouse_utf8=#{mouse_utf8_flag} keypad=#{keypad_flag} keypad_cursor=#{keypad_cursor_flag} "
    "cursor=#{cursor_flag} insert=#{insert_flag} origin=#{origin_flag} wrap=#{wrap_flag} "
    "region=#{scroll_region_upper}-#{scroll_region_lower}";

bool wait_for_row(e2e::tmux_session& s, const std::string& text, double seconds = 10.0) {
    return s.wait_until([&](const std::vector<std::string>& rows) {
        for (const std::string& row : rows)
            if (row == text) return true;
        return false;
    }, seconds);
}

// A script file of the test's own, removed at the end.
struct script_file {
    std::string path;
    explicit script_file(const std::string& text) {
        path = "/tmp/kel-giving-back-" + std::to_string(getpid()) + "-" + std::to_string(++count) + ".sh";
        std::ofstream(path) << text;
    }
    ~script_file() { std::remove(path.c_str()); }
    static inline int count = 0;
};

// Sets every mode a program can leave set, says so, and then, unless told to end,
// waits.  The pen and character sets come last, after the words.
const char EVERY_MODE[] =
    "printf '\\033[?1049h\\033[?1h\\033=\\033[?1000h\\033[?1002h\\033[?1006h\\033[?1005h\\033[?1004h"
    "\\033[?2004h\\033[>4;2m\\033[>1u\\033[3 q\\033[?12h\\033[?5h\\033[20h\\033[?69h\\033[5;20r\\033[?6h"
    "\\033[4h\\033[?7l\\033[?25l'\n"
    "printf 'every mode set'\n"
    "printf '\\033[1;31m\\033(0\\033)0\\016'\n"
    "[ \"$1\" = end ] || exec sleep 600\n";

// The pane after keldict ended: the modes as before, no paste brackets, plain text
// in the plain pen and the ASCII character set.
void expect_given_back(e2e::tmux_session& s, const std::string& modes_before) {
    EXPECT_EQ(s.pane_format(PANE_MODES), modes_before);
    s.paste("echo pasted");
    s.send_keys({"Enter"});
    ASSERT_TRUE(wait_for_row(s, "pasted")) << s.last_screen_text();
    EXPECT_EQ(s.last_screen_text().find("200~"), std::string::npos) << s.last_screen_text();
    s.send_text("echo 'plain qx'");
    s.send_keys({"Enter"});
    ASSERT_TRUE(wait_for_row(s, "plain qx")) << s.last_screen_text();
    // Its row as tmux gives it with attributes: nothing but the default pen (which
    // tmux names when a row before ended in another) before the text.
    std::string with_attributes = s.screen_with_attributes();
    size_t end = with_attributes.find("plain qx\n");
    ASSERT_NE(end, std::string::npos) << with_attributes;
    size_t start = with_attributes.rfind('\n', end);
    std::string row = with_attributes.substr(start == std::string::npos ? 0 : start + 1, end + 8 - (start + 1));
    for (const char* plain : {"\x1b[39m", "\x1b[49m", "\x1b[0m"})
        for (size_t at = row.find(plain); at != std::string::npos; at = row.find(plain)) row.erase(at, std::strlen(plain));
    EXPECT_EQ(row, "plain qx") << with_attributes;
}

TEST(GivingBack, KeldictEndedByASignalLeavesThePaneInTheModesItHadBefore) {
    script_file every_mode(EVERY_MODE);
    const struct {
        const char* name;
        std::string command;
        std::string shown;
    } programs[] = {
        {"vi", "vi " + every_mode.path, "every mode set"},
        {"a program that sets every mode", "sh " + every_mode.path, "every mode set"},
    };
    for (const auto& p : programs) {
        // SIGPIPE is fatal to keldict as SIGSEGV and SIGABRT are, through the same
        // handler, and leaves no core file behind.
        for (int signal : {SIGTERM, SIGHUP, SIGPIPE}) {
            SCOPED_TRACE(std::string(p.name) + ", signal " + std::to_string(signal));
            e2e::tmux_session s(outer_shell(), 80, 25);
            ASSERT_TRUE(s.started());
            ASSERT_TRUE(s.wait_for(OUTER_PROMPT)) << s.last_screen_text();
            std::string before = s.pane_format(PANE_MODES);
            s.send_text("./keldict -- " + p.command + "; echo \"keldict ended with $?\"");
            s.send_keys({"Enter"});
            ASSERT_TRUE(s.wait_for(p.shown)) << s.last_screen_text();
            ASSERT_TRUE(s.wait_until([&](const std::vector<std::string>&) {
                return s.pane_format("#{alternate_on}#{keypad_cursor_flag}") == "11";
            })) << s.pane_format(PANE_MODES);
            s.signal_children(signal);
            ASSERT_TRUE(s.wait_for("keldict ended with " + std::to_string(128 + signal))) << s.last_screen_text();
            expect_given_back(s, before);
        }
    }
}

// Killed while a pop-up is drawn over the shell, which leaves the terminal's pen
// and cursor as they were: those the drawing used go back to the defaults too.
TEST(GivingBack, AFatalSignalWithThePopUpOpenGivesThePaneBackAsWell) {
    e2e::tmux_session s(outer_shell(), 80, 25);
    ASSERT_TRUE(s.started());
    ASSERT_TRUE(s.wait_for(OUTER_PROMPT)) << s.last_screen_text();
    std::string before = s.pane_format(PANE_MODES);
    s.send_text("PS1='kel$ ' ./keldict; echo \"keldict ended with $?\"");
    s.send_keys({"Enter"});
    ASSERT_TRUE(wait_for_row(s, "kel$")) << s.last_screen_text();
    s.send_keys({"M-p"});
    ASSERT_TRUE(s.wait_for("Kelvane Dictionary\u2550\u2557")) << s.last_screen_text();
    s.signal_children(SIGPIPE);
    ASSERT_TRUE(s.wait_for("keldict ended with " + std::to_string(128 + SIGPIPE))) << s.last_screen_text();
    expect_given_back(s, before);
}

TEST(GivingBack, AProgramThatEndsWithItsModesSetLeavesThePaneAsBefore) {
    script_file every_mode(EVERY_MODE);
    e2e::tmux_session s(outer_shell(), 80, 25);
    ASSERT_TRUE(s.started());
    ASSERT_TRUE(s.wait_for(OUTER_PROMPT)) << s.last_screen_text();
    std::string before = s.pane_format(PANE_MODES);
    s.send_text("./keldict -- sh " + every_mode.path + " end; echo \"keldict ended with $?\"");
    s.send_keys({"Enter"});
    ASSERT_TRUE(s.wait_for("keldict ended with 0")) << s.last_screen_text();
    expect_given_back(s, before);
}

// Keys typed in one burst: the command that starts keldict and one for the shell
// under it; then that shell's exit and one for the shell keldict was started from.
// Each shell says which it is by the variable keldict gives the program under it.
TEST(GivingBack, KeysTypedAheadReachTheShellTheyWereTypedFor) {
    for (const char* shell : {"/bin/sh", "bash --norc --noprofile"}) {
        SCOPED_TRACE(shell);
        e2e::tmux_session s(outer_shell(shell), 80, 25);
        ASSERT_TRUE(s.started());
        ASSERT_TRUE(s.wait_for(OUTER_PROMPT)) << s.last_screen_text();
        s.send_bytes("PS1='kel$ ' ./keldict -- " + std::string(shell) +
                     "\recho \"in:${KEL_RESIDENT_KERNELS:+under keldict}\"\r");
        ASSERT_TRUE(s.wait_for("in:under keldict")) << s.last_screen_text();
        s.send_bytes("exit\recho \"out:${KEL_RESIDENT_KERNELS:-outside}\"\r");
        EXPECT_TRUE(s.wait_for("out:outside")) << s.last_screen_text();
    }
}

}  // namespace
