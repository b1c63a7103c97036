// A terminal emulator's window on a virtual X server, driven as a person would:
// focused, typed into with xdotool, looked at with xwd.  Each emulator starts at a
// fixed size and place, with a fixed font, a fixed TERM and no user configuration.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/child_process.h"
#include "tests/e2e/screenshot.h"
#include "tests/e2e/x_server.h"

namespace e2e {

// How one emulator is started: `program` `geometry_option` COLSxROWS+0+0 `options`
// -e COMMAND...
struct emulator {
    std::string name;     // for test names
    std::string program;  // on PATH
    std::string geometry_option;
    std::vector<std::string> options;
};

// xterm as installed (Meta sets the eighth bit), xterm with metaSendsEscape, urxvt, st.
const std::vector<emulator>& emulators();

class terminal_window {
public:
    // Starts `command` in the emulator at cols x rows in the screen's top left corner,
    // in `folder`, with `environment` ("NAME=value") over a plain one (PATH, DISPLAY,
    // LANG=C.UTF-8, HOME=`folder`/home); waits for its window and focuses it.  Its
    // screenshots and its log go to `shots`.
    terminal_window(const x_server& x, const emulator& e, int cols, int rows, const std::vector<std::string>& command,
                    const std::string& folder, const std::vector<std::string>& environment, const std::string& shots);
    terminal_window(const terminal_window&) = delete;
    terminal_window& operator=(const terminal_window&) = delete;

    bool started() const { return !window_.empty(); }
    const std::string& failure() const { return failure_; }
    int cols() const { return cols_; }
    int rows() const { return rows_; }

    // Keys by their X names ("alt+p", "Escape", "Return"), and text, typed with a
    // small delay between keys and a pause after, so that ESC is never read as Alt.
    void key(const std::vector<std::string>& names);
    void type(const std::string& text);

    // A screenshot of the window, written to `shots`/`label`.xwd.
    std::optional<screenshot> shoot(const std::string& label);
    // Screenshots until two in a row are the same; the last, or nothing when the
    // window has not stood still within `seconds`.
    std::optional<screenshot> settle(const std::string& label, double seconds = 10.0);
    // Screenshots until one differs from `before`, then until they settle.
    std::optional<screenshot> change_from(const screenshot& before, const std::string& label, double seconds = 10.0);
    // Screenshots until one is the same as `expected`; the last taken either way.
    std::optional<screenshot> until_same_as(const screenshot& expected, const std::string& label,
                                            double seconds = 5.0);

    // Waits at most `seconds` for the emulator to end (its program ended).
    bool wait_for_exit(double seconds) { return program_->wait_for_exit(seconds); }

private:
    bool xdotool(const std::vector<std::string>& arguments, double seconds = 10.0);
    std::unique_ptr<background_program> program_;
    std::string display_;
    std::string shots_;
    std::string window_;
    std::string failure_;
    int cols_, rows_;
};

}  // namespace e2e
