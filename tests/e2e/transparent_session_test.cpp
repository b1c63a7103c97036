// The program under keldict keeps the whole terminal: the same commands in two tmux
// windows of one size, one under keldict and one on its own, leave the same screen
// (colours, renditions and characters as tmux keeps them), the same scrollback, the
// same paste and mouse input; and a pop-up over any of them leaves the screen, the
// cursor and the terminal's modes as they were.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "tests/e2e/tmux_session.h"

namespace {

const std::string KELDICT = KELDICT_PATH;
const std::string BUILD_DIR = KELDICT_DIR;
const std::string TITLE = "\u2554\u2550Kelvane Dictionary\u2550\u2557";
const std::string PROMPT = "kel$ ";
const std::string PROMPT_SHOWN = "kel$";  // as capture-pane gives it, trailing blank cut
// Clears the screen and the scrollback, so that both windows start alike.
const std::string CLEAR = "printf '\\033[H\\033[2J\\033[3J'";

std::string shell_in_build(const std::string& program) {
    return "cd " + e2e::shell_quote(BUILD_DIR) + " && HOME=/nonexistent SHELL=/bin/sh PS1=" + e2e::shell_quote(PROMPT) +
           " " + program + "; exec sleep 600";
}

// A script file of the test's own, removed at the end.
struct script_file {
    std::string path;
    explicit script_file(const std::string& text) {
        path = "/tmp/kel-transparent-" + std::to_string(getpid()) + "-" + std::to_string(++count) + ".sh";
        std::ofstream(path) << text;
    }
    ~script_file() { std::remove(path.c_str()); }
    static inline int count = 0;
};

// The same shell in two windows: under keldict and on its own.
struct twin {
    e2e::tmux_session with;
    e2e::tmux_session without;
    twin(int cols, int rows, const std::string& shell = "/bin/sh")
        : with(shell_in_build(e2e::shell_quote(KELDICT) + " -- " + shell), cols, rows),
          without(shell_in_build(shell), cols, rows) {}

    // Both prompts are up, and both screens and scrollbacks cleared.
    bool ready() {
        if (!with.started() || !without.started()) return false;
        if (!with.wait_for("Kelvane Dictionary installed") || !with.wait_for(PROMPT_SHOWN)) return false;
        if (!without.wait_for(PROMPT_SHOWN)) return false;
        run(CLEAR);
        return settle();
    }
    void run(const std::string& command) { run_each(command, command); }
    void run_each(const std::string& under_keldict, const std::string& alone) {
        with.send_text(under_keldict);
        without.send_text(alone);
        for (e2e::tmux_session* s : {&with, &without}) s->send_keys({"Enter"});
    }
    // Waits until both windows show the same and stop changing.
    bool settle(double seconds = 10.0) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        std::string last;
        while (std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            std::string a = with.screen_with_attributes();
            std::string b = without.screen_with_attributes();
            if (a == b && a == last) return true;
            last = a == b ? a : "";
        }
        return false;
    }
};

// Waits until the window shows the same on two looks in a row.
bool still(e2e::tmux_session& s, double seconds = 10.0) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::string last;
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        std::string now = s.screen_with_attributes();
        if (now == last) return true;
        last = now;
    }
    return false;
}

// A pop-up opened, a word typed in it, and closed again.
void pop_up(e2e::tmux_session& s, int cols = 80) {
    s.send_keys({"M-p"});
    ASSERT_TRUE(s.wait_for(TITLE)) << s.last_screen_text();
    int row = -1, col = -1;
    e2e::find_text(s.screen(), TITLE, row, col);
    EXPECT_EQ(col + 22, cols) << "the window lies at the right edge\n" << s.last_screen_text();
    s.send_text("recieve");
    s.send_keys({"Enter"});
    ASSERT_TRUE(s.wait_for("\u2551recife ")) << s.last_screen_text();
    s.send_keys({"Escape"});
    ASSERT_TRUE(s.wait_until([](const std::vector<std::string>& rows) {
        int r, c;
        return !e2e::find_text(rows, TITLE, r, c) && !e2e::find_text(rows, "F1 for Help", r, c);
    })) << s.last_screen_text();
}

// Output in colours and renditions the PC has not got, and characters outside code
// page 437.
const char COLOURFUL[] =
    "printf '\\033[38;5;208m256 \\033[38;2;10;200;30mdirect \\033[48;5;17mbg \\033[0m"
    "\\033[3mitalic\\033[0m \\033[4munder\\033[0m \\033[2mdim\\033[0m \\033[9mstrike\\033[0m"
    " \\033[31m31\\033[0m \\033[38;5;1m38;5;1\\033[0m \\033[91mbright\\033[0m"
    " \\342\\202\\254 \\342\\234\\223 \\346\\227\\245\\346\\234\\254\\n'";

TEST(TransparentSession, ColoursCharactersAndScrollbackAreTheTerminalsOwn) {
    twin t(100, 30);
    ASSERT_TRUE(t.ready()) << t.with.last_screen_text();
    t.run(COLOURFUL);
    ASSERT_TRUE(t.settle()) << t.with.screen_with_attributes() << "\n---\n" << t.without.screen_with_attributes();
    t.run("seq 1 300");
    ASSERT_TRUE(t.with.wait_for("300")) << t.with.last_screen_text();
    ASSERT_TRUE(t.settle()) << t.with.last_screen_text();
    EXPECT_EQ(t.with.history_size(), t.without.history_size());
    EXPECT_GT(t.with.history_size(), 250);
}

TEST(TransparentSession, APopUpOverColourfulOutputLeavesItExactlyAsItWas) {
    twin t(132, 43);
    ASSERT_TRUE(t.ready()) << t.with.last_screen_text();
    // Long lines under the window, wide characters cut by its edge, and a pen left set.
    std::string wide;
    for (int i = 0; i < 70; ++i) wide += "\\346\\227\\245";
    for (int i = 0; i < 12; ++i) t.run(COLOURFUL);
    t.run("printf '\\033[44;33m%0130d\\033[0m\\n' 0; printf 'x" + wide + "\\n'; printf '\\033[1;35m'");
    ASSERT_TRUE(t.settle()) << t.with.last_screen_text();
    std::string before = t.with.screen_with_attributes();
    std::pair<int, int> cursor = t.with.cursor();
    pop_up(t.with, 132);
    // The bottom line was on the last row.
    EXPECT_TRUE(t.settle()) << t.with.screen_with_attributes();
    EXPECT_EQ(t.with.screen_with_attributes(), before);
    EXPECT_EQ(t.with.cursor(), cursor);
    // The program's pen is still set: what it writes next is bold magenta in both.
    t.run("echo after");
    EXPECT_TRUE(t.settle()) << t.with.screen_with_attributes() << "\n---\n" << t.without.screen_with_attributes();
}

// What the terminal showed before goes into its scrollback, and the sign-on starts
// at the top, as the program's screen starts.
TEST(TransparentSession, TheScreenBeforeGoesIntoTheScrollbackAndTheSignOnStartsAtTheTop) {
    e2e::tmux_session s("cd " + e2e::shell_quote(BUILD_DIR) + " && seq 1 50 && HOME=/nonexistent SHELL=/bin/sh PS1=" +
                            e2e::shell_quote(PROMPT) + " " + e2e::shell_quote(KELDICT) + " -- /bin/sh; exec sleep 600",
                        80, 30);
    ASSERT_TRUE(s.wait_for(PROMPT_SHOWN)) << s.last_screen_text();
    std::vector<std::string> rows = s.screen();
    int row = -1, col = -1;
    ASSERT_TRUE(e2e::find_text(rows, "Scrivlet's Dictionary", row, col)) << s.last_screen_text();
    EXPECT_LE(row, 1) << s.last_screen_text();
    EXPECT_FALSE(e2e::find_text(rows, "50", row, col) && col == 0) << s.last_screen_text();
    EXPECT_GE(s.history_size(), 50);
    // The sign-on's own lines and the prompt below them, as the program's model has them:
    // a pop-up closes onto the same screen.
    std::string before = s.screen_with_attributes();
    pop_up(s);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(s.screen_with_attributes(), before);
}

// Without a UTF-8 locale the window's frame is the terminal's own line drawing
// (its alternate character set), never blanks, and the screen comes back whole.
TEST(TransparentSession, TheFrameShowsWithoutAUtf8Locale) {
    e2e::tmux_session s(shell_in_build("LANG=C LC_ALL=C " + e2e::shell_quote(KELDICT) + " -- /bin/sh"), 80, 25);
    ASSERT_TRUE(s.wait_for(PROMPT_SHOWN)) << s.last_screen_text();
    std::string before = s.screen_with_attributes();
    s.send_keys({"M-p"});
    // tmux gives line-drawing cells back as the VT100 characters that chose them
    // ("lq" is a corner and a line), marked as such (SO) with their attributes.
    ASSERT_TRUE(s.wait_for("lqKelvane Dictionaryqk")) << s.last_screen_text();
    ASSERT_TRUE(s.wait_for("x>")) << s.last_screen_text();
    EXPECT_NE(s.screen_with_attributes().find("\x0elq"), std::string::npos) << s.screen_with_attributes();
    s.send_keys({"Escape"});
    EXPECT_TRUE(s.wait_until([&](const std::vector<std::string>&) { return s.screen_with_attributes() == before; }))
        << s.screen_with_attributes();
}

TEST(TransparentSession, TheWindowLiesAtTheRightWithItsBottomLineOnTheLastRow) {
    e2e::tmux_session s(shell_in_build(e2e::shell_quote(KELDICT) + " -- /bin/sh"), 132, 43);
    ASSERT_TRUE(s.wait_for(PROMPT_SHOWN)) << s.last_screen_text();
    s.send_keys({"M-p"});
    ASSERT_TRUE(s.wait_for(TITLE)) << s.last_screen_text();
    std::vector<std::string> rows = s.screen();
    int row = -1, col = -1;
    ASSERT_TRUE(e2e::find_text(rows, TITLE, row, col));
    EXPECT_EQ(row, 43 - 25);
    EXPECT_EQ(col, 132 - 22);
    ASSERT_EQ(rows.size(), 43u);
    EXPECT_NE(rows[42].find("F1 for Help"), std::string::npos) << s.last_screen_text();
    EXPECT_NE(rows[42].find("ESC to Quit"), std::string::npos) << s.last_screen_text();
    s.send_keys({"Escape"});
}

// Full-screen programs: vi and less over a long text, and a program of the test's own
// that draws in colours with line drawing (DEC special graphics) on the alternate
// screen, under a scroll region in origin mode, with insert mode on.
TEST(TransparentSession, PopUpsOverFullScreenProgramsLeaveThemExactlyAsTheyWere) {
    // One file for each window, in folders of their own: the two editors see the
    // same name and do not meet over it.
    const std::string folders[2] = {"/tmp/kel-transparent-a-" + std::to_string(getpid()),
                                    "/tmp/kel-transparent-b-" + std::to_string(getpid())};
    for (const std::string& folder : folders) {
        mkdir(folder.c_str(), 0700);
        std::ofstream out(folder + "/notes.txt");
        for (int i = 1; i <= 200; ++i) out << "line " << i << " of the notes, long enough to reach the window's side of the screen\n";
    }
    script_file drawing(
        "printf '\\033[?1049h\\033[H\\033[2J'\n"
        "i=1; while [ $i -le 20 ]; do printf '\\033[%dm\\033[48;5;%dmrow %02d \\033(0lqqqqk\\033(B %s\\033[0m\\n' "
        "$((30 + i % 8)) $((i * 11)) $i \"$(printf '%0100d' $i)\"; i=$((i + 1)); done\n"
        "printf '\\033[5;15r\\033[?6h\\033[3;4H\\033[4h\\033)0\\016'\n"
        "read x\n"
        "printf 'qq\\017X\\033[4l'; i=0; while [ $i -lt 15 ]; do printf '\\nscrolled %d' $i; i=$((i + 1)); done\n"
        "read y\n");
    const struct {
        const char* name;
        std::string command;
        std::string shown;  // text on the screen once it is up
    } programs[] = {
        {"vi", "vi notes.txt", "line 2 of the notes"},
        {"less", "less notes.txt", "line 2 of the notes"},
        {"a drawing of its own", "sh " + drawing.path, "row 20"},
    };
    for (const auto& p : programs) {
        SCOPED_TRACE(p.name);
        if (p.command.rfind("vi ", 0) == 0 && std::system("command -v vi >/dev/null 2>&1") != 0) continue;
        twin t(100, 30);
        ASSERT_TRUE(t.ready()) << t.with.last_screen_text();
        t.run_each("cd " + folders[0] + " && " + p.command, "cd " + folders[1] + " && " + p.command);
        ASSERT_TRUE(t.with.wait_for(p.shown)) << t.with.last_screen_text();
        ASSERT_TRUE(t.settle()) << t.with.screen_with_attributes() << "\n---\n" << t.without.screen_with_attributes();
        std::string before = t.with.screen_with_attributes();
        std::pair<int, int> cursor = t.with.cursor();
        pop_up(t.with, 100);
        EXPECT_TRUE(t.settle()) << t.with.screen_with_attributes();
        EXPECT_EQ(t.with.screen_with_attributes(), before);
        EXPECT_EQ(t.with.cursor(), cursor);
        // The program goes on in the modes it set: both windows go on alike.
        t.run("");
        EXPECT_TRUE(t.settle()) << t.with.screen_with_attributes() << "\n---\n" << t.without.screen_with_attributes();
        for (e2e::tmux_session* s : {&t.with, &t.without}) s->send_keys({"Escape", ":", "q", "!", "Enter", "q", "Enter"});
    }
    for (const std::string& folder : folders) {
        std::remove((folder + "/notes.txt").c_str());
        rmdir(folder.c_str());
    }
}

// A script run in both windows, a pop-up over it in one, and the script let go on:
// the same screen and cursor in both.
void expect_alike_after_a_pop_up(const script_file& script, int cols = 80, int rows = 25) {
    twin t(cols, rows);
    ASSERT_TRUE(t.ready()) << t.with.last_screen_text();
    t.run("sh " + script.path);
    ASSERT_TRUE(t.settle());
    pop_up(t.with, cols);
    t.run("");
    ASSERT_TRUE(t.settle()) << t.with.screen_with_attributes() << "\n---\n" << t.without.screen_with_attributes();
    EXPECT_EQ(t.with.cursor(), t.without.cursor());
    t.run("");
}

// The cursor as the program left it: its own saved place (ESC 7) and a cursor
// waiting past the last column to wrap.
TEST(TransparentSession, TheProgramsCursorStateSurvivesAPopUp) {
    script_file saving("printf '\\033[5;10H\\0337\\033[20;1H'; read x; printf '\\0338X'; read y\n");
    script_file wrapping("stty -echo; printf '\\033[3;1H%080d' 0; read x; printf 'Y'; read y; stty echo\n");
    // ... after a wide character in the last two columns, and in origin mode.
    script_file wide("stty -echo; printf '\\033[6;1H'; i=0; while [ $i -lt 40 ]; do printf '\\346\\227\\245';"
                     " i=$((i + 1)); done; read x; printf 'Y'; read y; stty echo\n");
    script_file in_origin_mode("stty -echo; printf '\\033[3;10r\\033[?6h\\033[8;1H%080d' 0; read x; printf 'Y'; read y;"
                               " printf '\\033[?6l\\033[r'; stty echo\n");
    for (const script_file* script : {&saving, &wrapping, &wide, &in_origin_mode}) expect_alike_after_a_pop_up(*script);
}

// The pen and the modes the program left set come back after a pop-up as the
// terminal reads what set them: a colour selection cut short (tmux reads the 1 of
// 38;2;1 as bold) or with a palette of sub-parameters, and a restore of the
// alternate screen's cursor with nothing saved (tmux keeps the pen and origin mode).
TEST(TransparentSession, ThePenAndModesTheProgramLeftSurviveAPopUpAsTheTerminalReadThem) {
    const struct {
        const char* name;
        const char* set;    // printf's text, before the pop-up
        const char* after;  // ... and after it
        int cols, rows;
    } cases[] = {
        {"a direct colour cut short", "\\033[38;2;1m", "bold", 80, 25},
        {"a palette of sub-parameters", "\\033[38;58:2::150:74:160m", "u", 80, 25},
        {"italic over a restore with nothing saved", "\\033[3m\\033[?1049l", "\\303\\251", 80, 25},
        {"origin mode over a restore with nothing saved", "\\033[?6h\\033[?1049l\\033[27r", "X", 132, 43},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        script_file script(std::string("stty -echo; printf '") + c.set + "'; read x; printf '" + c.after +
                           "'; read y; printf '\\033[0m\\033[?6l\\033[r'; stty echo\n");
        expect_alike_after_a_pop_up(script, c.cols, c.rows);
    }
}

// As top ends its screen: the last row filled to the last column, then an erase,
// which on tmux leaves the cursor waiting and the last column as it was; the
// pop-up's bottom line covers that row.
TEST(TransparentSession, AnEraseWhileTheCursorWaitsToWrapSurvivesAPopUp) {
    script_file erasing("stty -echo; printf '\\033[25;1H%080d\\033[m\\017\\033[39;49m\\033[K' 0; read x; printf 'Y';"
                        " read y; stty echo\n");
    expect_alike_after_a_pop_up(erasing);
}

// top fills its last row to the last column and then erases the rest of it
// (ESC [ K), which leaves the cursor waiting to wrap; a pop-up over it gives the
// cursor back waiting there.  Sleeping processes enough to fill every row, gone with
// top, and no refresh while the test looks keep its screen still.
TEST(TransparentSession, APopUpOverTopGivesTheCursorBackWaitingToWrap) {
    script_file top("i=0; while [ $i -lt 60 ]; do tail --pid=$$ -f /dev/null & i=$((i + 1)); done; exec top -d 100\n");
    for (auto [cols, rows] : {std::pair{80, 24}, std::pair{132, 43}, std::pair{200, 50}}) {
        SCOPED_TRACE(std::to_string(cols) + " x " + std::to_string(rows));
        twin t(cols, rows);
        ASSERT_TRUE(t.ready()) << t.with.last_screen_text();
        t.run("sh " + top.path);
        for (e2e::tmux_session* s : {&t.with, &t.without}) {
            ASSERT_TRUE(s->wait_for("%Cpu")) << s->last_screen_text();
            ASSERT_TRUE(still(*s)) << s->last_screen_text();
            // top's last row reaches the last column, on tmux alone too.
            ASSERT_EQ(s->cursor(), std::pair(cols, rows - 1)) << s->screen_with_attributes();
        }
        std::string before = t.with.screen_with_attributes();
        pop_up(t.with, cols);
        EXPECT_TRUE(still(t.with)) << t.with.screen_with_attributes();
        EXPECT_EQ(t.with.screen_with_attributes(), before);
        EXPECT_EQ(t.with.cursor(), std::pair(cols, rows - 1));
        for (e2e::tmux_session* s : {&t.with, &t.without}) s->send_text("q");
    }
}

// vim in the C locale shows a UTF-8 file's typographic quotes as the bytes it takes
// for Latin-1, the first of each cut short by what follows it, and tmux shows
// nothing of those; a pop-up gives the screen back as tmux alone shows it.
TEST(TransparentSession, APopUpOverMalformedUtf8GivesTheScreenBackAsTheTerminalShowsIt) {
    if (std::system("command -v vi >/dev/null 2>&1") != 0) GTEST_SKIP() << "no vi";
    const std::string folders[2] = {"/tmp/kel-quotes-a-" + std::to_string(getpid()),
                                    "/tmp/kel-quotes-b-" + std::to_string(getpid())};
    for (const std::string& folder : folders) {
        mkdir(folder.c_str(), 0700);
        std::ofstream out(folder + "/quotes.txt");
        for (int i = 1; i <= 40; ++i)
            out << i << " \u2018one\u2019 \u201ctwo\u201d \u2018three\u2019 \u201cfour\u201d \u2018five\u2019 \u201csix\u201d"
                << " \u2018seven\u2019 \u201ceight\u201d\n";
    }
    twin t(80, 25);
    ASSERT_TRUE(t.ready()) << t.with.last_screen_text();
    t.run_each("cd " + folders[0] + " && LANG=C LC_ALL=C vi quotes.txt", "cd " + folders[1] + " && LANG=C LC_ALL=C vi quotes.txt");
    ASSERT_TRUE(t.with.wait_for("eight")) << t.with.last_screen_text();
    ASSERT_TRUE(t.settle()) << t.with.screen_with_attributes() << "\n---\n" << t.without.screen_with_attributes();
    std::string before = t.with.screen_with_attributes();
    std::pair<int, int> cursor = t.with.cursor();
    pop_up(t.with);
    EXPECT_TRUE(t.settle()) << t.with.screen_with_attributes() << "\n---\n" << t.without.screen_with_attributes();
    EXPECT_EQ(t.with.screen_with_attributes(), before);
    EXPECT_EQ(t.with.cursor(), cursor);
    for (e2e::tmux_session* s : {&t.with, &t.without}) s->send_keys({"Escape", ":", "q", "!", "Enter"});
    for (const std::string& folder : folders) {
        std::remove((folder + "/quotes.txt").c_str());
        rmdir(folder.c_str());
    }
}

TEST(TransparentSession, PastesAndMouseReportsReachTheProgramAsTheTerminalSentThem) {
    twin t(80, 25, "bash --norc --noprofile");
    ASSERT_TRUE(t.with.started() && t.without.started());
    ASSERT_TRUE(t.with.wait_for("$") && t.without.wait_for("$"));
    // bash holds a bracketed paste for review instead of running its lines.
    for (e2e::tmux_session* s : {&t.with, &t.without}) s->paste("echo one\necho two\n");
    ASSERT_TRUE(t.with.wait_for("echo two")) << t.with.last_screen_text();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    int row = -1, col = -1;
    EXPECT_FALSE(e2e::find_text(t.with.screen(), "one\n", row, col));
    std::vector<std::string> rows = t.with.screen();
    for (const std::string& r : rows) EXPECT_NE(r, "one") << t.with.last_screen_text();
    for (e2e::tmux_session* s : {&t.with, &t.without}) s->send_keys({"C-c"});

    // A program that asks for mouse reports gets the click's report as sent.
    script_file mouse(
        "printf '\\033[?1000h\\033[?1006h'; stty raw -echo; r=$(dd bs=1 count=10 2>/dev/null | od -An -c | tr -s ' ');"
        " stty sane; printf '\\033[?1000l\\033[?1006l'; echo \"got:$r\"\n");
    for (e2e::tmux_session* s : {&t.with, &t.without}) {
        s->send_text("sh " + mouse.path);
        s->send_keys({"Enter"});
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    for (e2e::tmux_session* s : {&t.with, &t.without}) s->send_bytes("\x1b[<0;12;7M");
    ASSERT_TRUE(t.with.wait_for("got:")) << t.with.last_screen_text();
    ASSERT_TRUE(t.without.wait_for("got:")) << t.without.last_screen_text();
    int with_row = -1, without_row = -1;
    e2e::find_text(t.with.screen(), "got:", with_row, col);
    e2e::find_text(t.without.screen(), "got:", without_row, col);
    EXPECT_EQ(t.with.screen()[size_t(with_row)], t.without.screen()[size_t(without_row)]);
    EXPECT_NE(t.with.screen()[size_t(with_row)].find("< 0 ; 1 2 ; 7 M"), std::string::npos) << t.with.last_screen_text();
}

// Lines deleted at the top of the screen are not scrolled into the terminal's
// history: a taller window gets the history back, as the program's model has it.
TEST(TransparentSession, LinesDeletedAtTheTopStayOutOfTheHistory) {
    twin t(80, 25);
    ASSERT_TRUE(t.ready()) << t.with.last_screen_text();
    t.run("seq 1 60; printf '\\033[H\\033[3M'");
    ASSERT_TRUE(t.settle()) << t.with.screen_with_attributes() << "\n---\n" << t.without.screen_with_attributes();
    t.with.resize(80, 30);
    t.without.resize(80, 30);
    EXPECT_TRUE(t.settle()) << t.with.screen_with_attributes() << "\n---\n" << t.without.screen_with_attributes();
    EXPECT_EQ(t.with.history_size(), t.without.history_size());
}

TEST(TransparentSession, AResizeWorksWithTheWindowOpenAndClosed) {
    twin t(120, 40);
    ASSERT_TRUE(t.ready()) << t.with.last_screen_text();
    t.run("seq 1 60");
    ASSERT_TRUE(t.settle()) << t.with.last_screen_text();

    // Closed: smaller, then larger again (rows come back from the scrollback).
    for (auto size : {std::pair{100, 30}, std::pair{120, 40}}) {
        t.with.resize(size.first, size.second);
        t.without.resize(size.first, size.second);
        EXPECT_TRUE(t.settle()) << t.with.screen_with_attributes() << "\n---\n" << t.without.screen_with_attributes();
        std::string before = t.with.screen_with_attributes();
        pop_up(t.with, size.first);
        EXPECT_TRUE(t.settle());
        EXPECT_EQ(t.with.screen_with_attributes(), before);
    }

    // Open: the window follows the corner, and the screen is the program's after.
    t.with.send_keys({"M-p"});
    ASSERT_TRUE(t.with.wait_for(TITLE));
    t.with.resize(90, 28);
    t.without.resize(90, 28);
    ASSERT_TRUE(t.with.wait_until([](const std::vector<std::string>& rows) {
        int row, col;
        return e2e::find_text(rows, TITLE, row, col) && row == 3 && col == 90 - 22;
    })) << t.with.last_screen_text();
    t.with.send_keys({"Escape"});
    EXPECT_TRUE(t.settle()) << t.with.screen_with_attributes() << "\n---\n" << t.without.screen_with_attributes();
    t.run("echo resized");
    EXPECT_TRUE(t.settle()) << t.with.screen_with_attributes() << "\n---\n" << t.without.screen_with_attributes();
}

}  // namespace
