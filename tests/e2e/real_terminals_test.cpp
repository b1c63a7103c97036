// keldict in real terminal emulators (xterm as installed, xterm with metaSendsEscape,
// urxvt and st), each on a virtual X server of its test's own, typed into with xdotool
// and looked at in screenshots: vim starts under keldict with the pixels it has alone;
// Alt-P opens the window at the right over vim, bash, less and output the model reads
// otherwise than terminals do, and ESC gives their pixels back exactly; the word Alt-E
// types reaches vim in insert mode and bash's command line; and when keldict ends, the terminal's modes and its Alt-P are as they
// were before it.  A failing test keeps its screenshots (PNG) where its output says
// (KEL_KEEP_SCREENSHOTS=1: every test).
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "tests/e2e/child_process.h"
#include "tests/e2e/screenshot.h"
#include "tests/e2e/terminal_window.h"
#include "tests/e2e/x_server.h"
#include "tests/support/temp_folder.h"

namespace e2e {
// Test names and messages show an emulator by its name.
void PrintTo(const emulator& e, std::ostream* out) { *out << e.name; }
}  // namespace e2e

namespace {

namespace fs = std::filesystem;

const std::string KELDICT = KELDICT_PATH;
const std::string DICTIONARY = std::string(KELDICT_DIR) + "/KELSMALL";
const std::string KEPT_SCREENSHOTS = SCREENSHOTS_DIR;

// The terminal's size: its emulator's default, where the pop-up's bottom line takes
// the last row.
constexpr int COLS = 80;
constexpr int ROWS = 24;

struct cell_rect {
    int col, row, cols, rows;
    bool holds(int c, int r) const { return c >= col && c < col + cols && r >= row && r < row + rows; }
};
// The dictionary window, 22 x 15 cells, at the right from the top row; its bottom line
// across the last row.
constexpr cell_rect WINDOW = {COLS - 22, 0, 22, 15};
constexpr cell_rect BOTTOM_LINE = {0, ROWS - 1, COLS, 1};

const std::string LETTER =
    "Dear Ms Okafor,\n\nThank you for your letter of the 14th. We were pleased to receive the revised\n"
    "drawings, and the committee will review them at its next meeting.\n\nYours sincerely,\n\nA. Lindqvist\n";

// Output that the model of the program's screen reads otherwise than terminals do,
// where the window opens: a repeat after a cursor move, a wide character of no
// width for libvterm, CSI s (a cursor save, which libvterm reads as margins); and the
// cursor left in origin mode inside a scroll region, where terminals differ on how
// they report it.
const std::string ODD_OUTPUT = "\033[H\033[2J\033[2;60Hq\033[3;60H\033[10b\033[5;61H\xe3\x80\xaaZ\033[7;60Hab"
                               "\033[s\033[1;3sXY\033[20;1Hthe shell's own screen\r\n\033[17;22r\033[?6h\033[2;10Hx";

struct program {
    std::string name;
    std::vector<std::string> argv;  // run in the test's folder, which holds letter.txt and odd.txt
    // The model reads the program's screen as the terminal does, so the window's
    // surroundings stay as they were while it is open (a pop-up over a program on the
    // main screen is drawn on the alternate screen, over a copy from the model).
    bool model_agrees = true;
};
void PrintTo(const program& p, std::ostream* out) { *out << p.name; }
const std::vector<program> PROGRAMS = {
    {"Vim", {"vim.basic", "letter.txt"}},
    {"Bash", {"bash", "--norc", "--noprofile"}},
    {"Less", {"less", "letter.txt"}},
    {"OddOutput", {"sh", "-c", "cat odd.txt; exec sleep 600"}, false},
};
const std::vector<std::string> ENVIRONMENT = {"PS1=kel$ "};

// `argv` started once the file `ready` is made, so that the test knows when to look.
std::vector<std::string> announced(const std::string& ready, const std::vector<std::string>& argv) {
    std::vector<std::string> out = {"sh", "-c", "touch \"$0\" && exec \"$@\"", ready};
    out.insert(out.end(), argv.begin(), argv.end());
    return out;
}

std::vector<std::string> under_keldict(const std::vector<std::string>& argv) {
    std::vector<std::string> out = {KELDICT, "/D", DICTIONARY, "--"};
    out.insert(out.end(), argv.begin(), argv.end());
    return out;
}

bool wait_for_file(const fs::path& path, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!fs::exists(path)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The cells that changed, '#' on '.', row by row, for a failure's message.
std::string cell_map(const std::vector<bool>& changed) {
    std::string map;
    for (int r = 0; r < ROWS; ++r) {
        for (int c = 0; c < COLS; ++c) map += changed[size_t(r * COLS + c)] ? '#' : '.';
        map += '\n';
    }
    return map;
}

int count_changed(const std::vector<bool>& changed, const cell_rect& in) {
    int n = 0;
    for (int r = in.row; r < in.row + in.rows; ++r)
        for (int c = in.col; c < in.col + in.cols; ++c) n += changed[size_t(r * COLS + c)];
    return n;
}

int count_changed_outside(const std::vector<bool>& changed, const cell_rect& a, const cell_rect& b) {
    int n = 0;
    for (int r = 0; r < ROWS; ++r)
        for (int c = 0; c < COLS; ++c) n += changed[size_t(r * COLS + c)] && !a.holds(c, r) && !b.holds(c, r);
    return n;
}

// One emulator on an X server of the test's own, in a folder of its own; the
// screenshots of a failed test are kept as PNG files.
class real_terminal_test : public testing::Test {
protected:
    virtual const e2e::emulator& emulator_under_test() const = 0;

    void SetUp() override {
        const e2e::emulator& e = emulator_under_test();
        if (!e2e::on_path(e.program)) GTEST_SKIP() << e.program << " is not installed (scripts/setup real-terminals installs it)";
        shots_ = (folder_.path / "shots").string();
        fs::create_directories(shots_);
        x_ = std::make_unique<e2e::x_server>(1024, 768, shots_ + "/xvfb.log");
        if (!x_->started()) GTEST_SKIP() << "no X server: " << x_->failure();
        std::ofstream(folder_.path / "letter.txt") << LETTER;
        std::ofstream(folder_.path / "odd.txt") << ODD_OUTPUT;
    }

    void TearDown() override {
        window_.reset();
        // KEL_KEEP_SCREENSHOTS=1 keeps them when it passes too.
        const char* keep = std::getenv("KEL_KEEP_SCREENSHOTS");
        if (shots_.empty() || (!HasFailure() && !(keep && *keep == '1'))) return;
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "." + test->name();
        for (char& c : name)
            if (c == '/') c = '-';
        fs::path kept = fs::path(KEPT_SCREENSHOTS) / name;
        std::error_code ignored;
        fs::remove_all(kept, ignored);
        fs::create_directories(kept, ignored);
        for (const auto& entry : fs::directory_iterator(shots_)) {
            const fs::path& p = entry.path();
            if (p.extension() == ".xwd")
                e2e::write_png(p.string(), (kept / p.stem()).string() + ".png");
            else
                fs::copy_file(p, kept / p.filename(), fs::copy_options::overwrite_existing, ignored);
        }
        std::cout << "Screenshots and logs kept in " << kept.string() << "\n";
    }

    // Starts `command` in the emulator, in the test's folder, and waits for the file
    // `ready` it makes (see announced) and for the screen to settle after it.
    std::optional<e2e::screenshot> start(const std::vector<std::string>& command, const std::string& ready,
                                         const std::string& label) {
        window_.reset();
        window_ = std::make_unique<e2e::terminal_window>(*x_, emulator_under_test(), COLS, ROWS, command,
                                                         folder_.path.string(), ENVIRONMENT, shots_);
        EXPECT_TRUE(window_->started()) << window_->failure();
        if (!window_->started()) return std::nullopt;
        EXPECT_TRUE(wait_for_file(folder_.path / ready, 20.0)) << "the program did not start; see " << shots_;
        std::optional<e2e::screenshot> shot = window_->settle(label);
        EXPECT_TRUE(shot) << "the screen did not settle after start-up";
        return shot;
    }

    // The pixels that differ between two screenshots, by compare; a picture of where
    // kept as `label`.
    long absolute_error(const e2e::screenshot& a, const e2e::screenshot& b, const std::string& label) {
        std::optional<long> ae = e2e::absolute_error(a.path, b.path, shots_ + "/" + label + ".png");
        EXPECT_TRUE(ae) << "compare could not read " << a.path << " and " << b.path;
        return ae.value_or(-1);
    }

    e2e::cell_grid grid(const e2e::screenshot& shot) const { return e2e::grid_for(shot.width, shot.height, COLS, ROWS); }

    kel_test::temp_folder folder_;
    std::string shots_;
    std::unique_ptr<e2e::x_server> x_;
    std::unique_ptr<e2e::terminal_window> window_;
};

class RealTerminal : public real_terminal_test, public testing::WithParamInterface<e2e::emulator> {
protected:
    const e2e::emulator& emulator_under_test() const override { return GetParam(); }
};

class RealTerminalPopUp : public real_terminal_test,
                          public testing::WithParamInterface<std::tuple<e2e::emulator, program>> {
protected:
    const e2e::emulator& emulator_under_test() const override { return std::get<0>(GetParam()); }
};

// vim asks the terminal for its version and its termcap strings at start-up; the
// answers go to vim, and the window does not open by itself.
TEST_P(RealTerminal, VimStartsUnderKeldictWithThePixelsItHasAlone) {
    const std::vector<std::string> vim = PROGRAMS[0].argv;
    std::optional<e2e::screenshot> alone = start(announced("ready-alone", vim), "ready-alone", "1-vim-alone");
    ASSERT_TRUE(alone);
    window_.reset();

    std::optional<e2e::screenshot> under = start(under_keldict(announced("ready", vim)), "ready", "2-vim-under-keldict");
    ASSERT_TRUE(under);
    // vim may still be taking in the answers; give the two screens a moment to agree,
    // then see that they stay so.
    window_->until_same_as(*alone, "2-vim-under-keldict");
    under = window_->settle("2-vim-under-keldict");
    ASSERT_TRUE(under);
    EXPECT_EQ(absolute_error(*alone, *under, "2-difference"), 0);
}

TEST_P(RealTerminalPopUp, AltPOpensTheWindowAtTheRightAndEscGivesThePixelsBack) {
    const program& p = std::get<1>(GetParam());
    std::optional<e2e::screenshot> before = start(under_keldict(announced("ready", p.argv)), "ready", "1-before");
    ASSERT_TRUE(before);

    window_->key({"alt+p"});
    std::optional<e2e::screenshot> open = window_->change_from(*before, "2-alt-p");
    ASSERT_TRUE(open) << "nothing changed on Alt-P";
    // Where the screen changed: the window's cells (a few of its blanks may look as
    // what they cover), most of the last row, and elsewhere at most the cell the
    // cursor left.
    std::vector<bool> changed = e2e::changed_cells(*before, *open, grid(*open));
    std::string map = cell_map(changed);
    EXPECT_GE(count_changed(changed, WINDOW), WINDOW.cols * WINDOW.rows * 9 / 10) << map;
    EXPECT_GE(count_changed(changed, BOTTOM_LINE), COLS * 3 / 4) << map;
    if (p.model_agrees) {
        EXPECT_LE(count_changed_outside(changed, WINDOW, BOTTOM_LINE), 1) << map;
    }

    window_->key({"Escape"});
    std::optional<e2e::screenshot> closed = window_->until_same_as(*before, "3-escape");
    ASSERT_TRUE(closed);
    EXPECT_EQ(absolute_error(*before, *closed, "3-difference"), 0);
}

TEST_P(RealTerminal, AltEsWordReachesVimInInsertMode) {
    std::optional<e2e::screenshot> shot = start(under_keldict(announced("ready", {"vim.basic", "word.txt"})), "ready",
                                                "1-vim");
    ASSERT_TRUE(shot);
    // Each step waits for the screen to show it before the next; the screenshots
    // tell which did not.
    window_->key({"i"});
    shot = window_->change_from(*shot, "2-insert", 5.0).value_or(*shot);
    window_->key({"alt+p"});
    shot = window_->change_from(*shot, "3-alt-p", 5.0).value_or(*shot);
    window_->type("recieve");
    window_->key({"Return"});
    shot = window_->change_from(*shot, "4-looked-up", 5.0).value_or(*shot);
    window_->key({"alt+e"});
    window_->change_from(*shot, "5-alt-e", 5.0);
    window_->key({"Escape"});
    window_->type(":wq");
    window_->key({"Return"});
    EXPECT_TRUE(window_->wait_for_exit(10.0)) << "vim did not end on :wq";
    EXPECT_EQ(read_file(folder_.path / "word.txt"), "recife\n");
}

TEST_P(RealTerminal, AltEsWordReachesTheShellsCommandLine) {
    std::optional<e2e::screenshot> shot = start(under_keldict(announced("ready", PROGRAMS[1].argv)), "ready",
                                                "1-bash");
    ASSERT_TRUE(shot);
    window_->type("echo ");
    shot = window_->change_from(*shot, "2-echo", 5.0).value_or(*shot);
    window_->key({"alt+p"});
    shot = window_->change_from(*shot, "3-alt-p", 5.0).value_or(*shot);
    window_->type("recieve");
    window_->key({"Return"});
    shot = window_->change_from(*shot, "4-looked-up", 5.0).value_or(*shot);
    window_->key({"alt+e"});
    window_->change_from(*shot, "5-alt-e", 5.0);
    window_->type(" > out.txt");
    window_->key({"Return"});
    fs::path out = folder_.path / "out.txt";
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (read_file(out).empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    window_->shoot("6-return");
    EXPECT_EQ(read_file(out), "recife\n");
}

// What the terminal says of itself, before keldict and after it, in raw mode: its
// answers to questions about the modes a program under keldict may turn on (DECRQM:
// alternate screen, metaSendsEscape, bracketed paste, application cursor keys, cursor
// shown, mouse reports, focus events; XTQMODKEYS: modifyOtherKeys), up to the answer
// to DA1, which every terminal gives (st takes XTQMODKEYS for SGR 4, hence the SGR 0
// after it); then the bytes of the keys the test types, up to
// an "x".  Each step makes a file, so that the test knows when to type.
const std::string STATE_SCRIPT = R"(
read_until() { while c=$(dd bs=1 count=1 2>/dev/null); [ "$c" != "$1" ]; do printf %s "$c"; done; }
state() {
    stty raw -echo
    printf '\033[?1049$p\033[?1036$p\033[?2004$p\033[?1$p\033[?25$p\033[?1000$p\033[?1002$p\033[?1006$p'
    printf '\033[?1004$p\033[?4m\033[m\033[c'
    read_until c > "$1.modes"
    touch "$1.listening"
    read_until x > "$1.keys"
    stty sane
}
state before
"$@"
state after
touch done
)";

// Bytes as cat -v shows them, for messages.
std::string visible(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c == 0x1B)
            out += "^[";
        else if (c < 0x20 || c == 0x7F)
            out += "^" + std::string(1, char(c ^ 0x40));
        else if (c >= 0x80)
            out += "\\x" + std::string(1, "0123456789abcdef"[c >> 4]) + "0123456789abcdef"[c & 15];
        else
            out += char(c);
    }
    return out;
}

enum class ending { vim_quits, keldict_is_terminated };
const char* ending_name(ending e) { return e == ending::vim_quits ? "VimQuits" : "KeldictIsTerminated"; }
void PrintTo(ending e, std::ostream* out) { *out << ending_name(e); }

class RealTerminalGivenBack : public real_terminal_test,
                              public testing::WithParamInterface<std::tuple<e2e::emulator, ending>> {
protected:
    const e2e::emulator& emulator_under_test() const override { return std::get<0>(GetParam()); }
};

// Whichever way keldict ends, the terminal has the modes it had before keldict over
// vim (which turns on the alternate screen, application cursor keys, mouse reports,
// bracketed paste and, in xterm, modifyOtherKeys), and Alt-P reaches the shell as it
// did before.
TEST_P(RealTerminalGivenBack, AfterKeldictEndsTheTerminalAnswersAndSendsAltPAsBefore) {
    const ending how = std::get<1>(GetParam());
    std::ofstream(folder_.path / "state.sh") << STATE_SCRIPT;
    // The shell keldict starts writes keldict's process id, its parent's, to `ready`.
    std::vector<std::string> command = {"sh", "state.sh"};
    for (const std::string& word : under_keldict({"sh", "-c", "echo $PPID > ready && exec vim.basic word.txt"}))
        command.push_back(word);
    ASSERT_TRUE(start(command, "before.listening", "1-before"));
    window_->key({"alt+p", "x"});
    ASSERT_TRUE(wait_for_file(folder_.path / "ready", 20.0)) << "keldict did not start vim";
    std::optional<e2e::screenshot> vim = window_->settle("2-vim");
    ASSERT_TRUE(vim);

    if (how == ending::vim_quits) {
        window_->type(":q");
        window_->key({"Return"});
    } else {
        pid_t keldict = pid_t(std::atol(read_file(folder_.path / "ready").c_str()));
        ASSERT_GT(keldict, 0);
        kill(keldict, SIGTERM);
    }
    bool ended = wait_for_file(folder_.path / "after.listening", 10.0);
    std::optional<e2e::screenshot> after = window_->settle("3-after");
    ASSERT_TRUE(ended) << "keldict did not end, or the terminal did not answer after it";
    ASSERT_TRUE(after);
    // The shell's screen (keldict's sign-on above it), not vim's, even where the
    // terminal does not answer DECRQM: seen left of where the window opens, above its
    // bottom line, as the window may be open over vim.
    std::vector<bool> changed = e2e::changed_cells(*vim, *after, grid(*after));
    EXPECT_GT(count_changed(changed, {0, 0, WINDOW.col, ROWS - 1}), ROWS)
        << "vim's screen is still there: the alternate screen was not left\n" << cell_map(changed);
    window_->key({"alt+p", "x"});
    ASSERT_TRUE(wait_for_file(folder_.path / "done", 10.0)) << "the keys typed after keldict did not arrive";

    std::string modes = read_file(folder_.path / "before.modes");
    std::string keys = read_file(folder_.path / "before.keys");
    EXPECT_FALSE(keys.empty());
    EXPECT_EQ(visible(read_file(folder_.path / "after.modes")), visible(modes));
    EXPECT_EQ(visible(read_file(folder_.path / "after.keys")), visible(keys));
}

// keldict's test mode draws the whole screen itself: Alt-P opens the window there too
// (in xterm as installed as well), ESC closes it and ends keldict, and the terminal's
// modes and its Alt-P are then as they were before.
TEST_P(RealTerminal, TestModeOpensTheWindowAndGivesTheTerminalBack) {
    std::ofstream(folder_.path / "state.sh") << STATE_SCRIPT;
    ASSERT_TRUE(start({"sh", "state.sh", KELDICT, "/D", DICTIONARY, "TEST"}, "before.listening", "1-before"));
    window_->key({"alt+p", "x"});
    std::optional<e2e::screenshot> signed_on = window_->settle("2-signed-on");
    ASSERT_TRUE(signed_on);
    window_->key({"alt+p"});
    std::optional<e2e::screenshot> open = window_->change_from(*signed_on, "3-alt-p");
    ASSERT_TRUE(open) << "nothing changed on Alt-P";
    std::vector<bool> changed = e2e::changed_cells(*signed_on, *open, grid(*open));
    EXPECT_GE(count_changed(changed, WINDOW), WINDOW.cols * WINDOW.rows * 9 / 10) << cell_map(changed);
    window_->key({"Escape"});
    ASSERT_TRUE(wait_for_file(folder_.path / "after.listening", 10.0)) << "keldict did not end on ESC";
    window_->key({"alt+p", "x"});
    ASSERT_TRUE(wait_for_file(folder_.path / "done", 10.0)) << "the keys typed after keldict did not arrive";
    EXPECT_EQ(visible(read_file(folder_.path / "after.modes")), visible(read_file(folder_.path / "before.modes")));
    EXPECT_EQ(visible(read_file(folder_.path / "after.keys")), visible(read_file(folder_.path / "before.keys")));
}

std::string emulator_name(const testing::TestParamInfo<e2e::emulator>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Emulators, RealTerminal, testing::ValuesIn(e2e::emulators()), emulator_name);
INSTANTIATE_TEST_SUITE_P(
    Emulators, RealTerminalPopUp, testing::Combine(testing::ValuesIn(e2e::emulators()), testing::ValuesIn(PROGRAMS)),
    [](const testing::TestParamInfo<std::tuple<e2e::emulator, program>>& info) {
        return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
    });
INSTANTIATE_TEST_SUITE_P(
    Emulators, RealTerminalGivenBack,
    testing::Combine(testing::ValuesIn(e2e::emulators()), testing::Values(ending::vim_quits, ending::keldict_is_terminated)),
    [](const testing::TestParamInfo<std::tuple<e2e::emulator, ending>>& info) {
        return std::get<0>(info.param).name + "_" + ending_name(std::get<1>(info.param));
    });

}  // namespace
