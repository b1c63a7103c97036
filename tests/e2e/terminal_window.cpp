#include "tests/e2e/terminal_window.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace e2e {

namespace {

using clock = std::chrono::steady_clock;

// Between keys typed, and after the last: well past the escape timeout of keldict
// and of the programs under it, so that ESC and the key after it stay two keys.
constexpr int KEY_DELAY_MS = 60;
constexpr int AFTER_KEYS_MS = 150;
// Between two screenshots that are to be the same for the screen to count as still.
constexpr int SETTLE_GAP_MS = 150;

// Fonts are named so that every machine draws the same: xterm's own default, the misc
// "fixed" bitmap font of xfonts-base; DejaVu Sans Mono for the other two.
const std::vector<emulator> EMULATORS = {
    {"Xterm", "xterm", "-geometry", {"-tn", "xterm"}},
    {"XtermMetaSendsEscape", "xterm", "-geometry", {"-tn", "xterm", "-xrm", "XTerm*metaSendsEscape: true"}},
    {"Urxvt", "urxvt", "-geometry", {"-tn", "rxvt-unicode-256color", "+sb", "-fn", "xft:DejaVu Sans Mono:pixelsize=12"}},
    // st sets TERM itself (st-256color).
    {"St", "st", "-g", {"-f", "DejaVu Sans Mono:pixelsize=12"}},
};

}  // namespace

const std::vector<emulator>& emulators() { return EMULATORS; }

terminal_window::terminal_window(const x_server& x, const emulator& e, int cols, int rows,
                                 const std::vector<std::string>& command, const std::string& folder,
                                 const std::vector<std::string>& environment, const std::string& shots)
    : display_(x.display()), shots_(shots), cols_(cols), rows_(rows) {
    std::string home = folder + "/home";
    mkdir(home.c_str(), 0700);
    mkdir(shots.c_str(), 0700);
    std::vector<std::string> argv = {e.program, e.geometry_option,
                                     std::to_string(cols) + "x" + std::to_string(rows) + "+0+0"};
    argv.insert(argv.end(), e.options.begin(), e.options.end());
    argv.push_back("-e");
    argv.insert(argv.end(), command.begin(), command.end());
    const char* path = std::getenv("PATH");
    std::vector<std::string> env = {"PATH=" + std::string(path ? path : "/usr/bin:/bin"), "DISPLAY=" + display_,
                                    "HOME=" + home, "LANG=C.UTF-8",
                                    // as in tmux panes: no leak check where the terminal goes first
                                    "ASAN_OPTIONS=detect_leaks=0"};
    env.insert(env.end(), environment.begin(), environment.end());
    program_ = std::make_unique<background_program>(argv, env, shots + "/" + e.name + ".log", folder);
    if (!program_->started()) {
        failure_ = "could not start " + e.program;
        return;
    }
    // The emulator names its top-level window with its process id (_NET_WM_PID).
    program_result found = run_program({"xdotool", "search", "--sync", "--onlyvisible", "--pid",
                                        std::to_string(program_->pid())},
                                       {"DISPLAY=" + display_}, 15.0);
    std::string id = found.output.substr(0, found.output.find('\n'));
    if (!found.ran || found.status != 0 || id.empty() || id.find_first_not_of("0123456789") != std::string::npos) {
        failure_ = "no window of " + e.program + " (xdotool: " + found.output + "); see " + shots + "/" + e.name + ".log";
        return;
    }
    // With no window manager, focus goes where it is put and stays.
    if (!xdotool({"windowfocus", "--sync", id})) {
        failure_ = "could not focus the window of " + e.program;
        return;
    }
    window_ = id;
}

bool terminal_window::xdotool(const std::vector<std::string>& arguments, double seconds) {
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    program_result r = run_program(argv, {"DISPLAY=" + display_}, seconds);
    return r.ran && r.status == 0;
}

void terminal_window::key(const std::vector<std::string>& names) {
    std::vector<std::string> arguments = {"key", "--delay", std::to_string(KEY_DELAY_MS)};
    arguments.insert(arguments.end(), names.begin(), names.end());
    xdotool(arguments);
    std::this_thread::sleep_for(std::chrono::milliseconds(AFTER_KEYS_MS));
}

void terminal_window::type(const std::string& text) {
    xdotool({"type", "--delay", std::to_string(KEY_DELAY_MS), text});
    std::this_thread::sleep_for(std::chrono::milliseconds(AFTER_KEYS_MS));
}

std::optional<screenshot> terminal_window::shoot(const std::string& label) {
    if (window_.empty()) return std::nullopt;
    std::string path = shots_ + "/" + label + ".xwd";
    program_result r = run_program({"xwd", "-silent", "-id", window_, "-out", path}, {"DISPLAY=" + display_}, 10.0);
    if (!r.ran || r.status != 0) return std::nullopt;
    return read_xwd(path);
}

std::optional<screenshot> terminal_window::settle(const std::string& label, double seconds) {
    auto deadline = clock::now() + std::chrono::duration<double>(seconds);
    std::optional<screenshot> last = shoot(label);
    while (clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(SETTLE_GAP_MS));
        std::optional<screenshot> now = shoot(label);
        if (last && now && same_pixels(*last, *now)) return now;
        last = now;
    }
    return std::nullopt;
}

std::optional<screenshot> terminal_window::change_from(const screenshot& before, const std::string& label,
                                                       double seconds) {
    auto deadline = clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        std::optional<screenshot> now = shoot(label);
        if (now && !same_pixels(*now, before)) break;
        if (clock::now() > deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return settle(label, std::chrono::duration<double>(deadline - clock::now()).count() + 1.0);
}

std::optional<screenshot> terminal_window::until_same_as(const screenshot& expected, const std::string& label,
                                                         double seconds) {
    auto deadline = clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        std::optional<screenshot> now = shoot(label);
        if ((now && same_pixels(*now, expected)) || clock::now() > deadline) return now;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

}  // namespace e2e
