// What the session benchmarks share: a program started on a pseudo-terminal of a
// chosen size with a report pipe as its fd 3, driven from the terminal's outer side,
// and the small program (`--echo`) that each of them runs underneath keldict.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bench {

const int64_t MS = 1000 * 1000;  // in nanoseconds

int64_t monotonic_ns();
bool write_all(int fd, const void* data, size_t size);

// The program underneath: the text of SHOWN_TEXT_VARIABLE on its screen where that is
// set, raw mode, then its process id on fd 3 as the ready signal, then one byte on
// fd 3 for every byte read, until Ctrl-D or the terminal goes away.
int echo_main();
const uint8_t END_KEY = 0x04;  // Ctrl-D: the program underneath ends
extern const char SHOWN_TEXT_VARIABLE[];

struct terminal_size {
    int32_t rows = 25;
    int32_t cols = 80;
};
// "COLSxROWS", as tmux and xterm write it.
bool parse_size(const char* text, terminal_size& size);
// A whole number in [low, high].
bool parse_count(const char* text, long low, long high, long& value);

struct pty_child {
    pid_t pid = -1;        // the program on the outer terminal
    pid_t echo_pid = -1;   // the program underneath (pid itself when run directly)
    int master = -1;       // the outer terminal, non-blocking
    int report = -1;       // read side of the report pipe
    bool master_open = false;
    // Given what the outer terminal shows, as it comes, with the time each read
    // returned; without one it is dropped.
    std::function<void(const char* data, size_t size, int64_t at_ns)> on_output;
};

// Starts `command` on a new pseudo-terminal of `size` with the report pipe as its
// fd 3; false with errno set when it cannot.  `begin_tool` has made this process the
// subreaper of what it starts.
bool start(const std::vector<std::string>& command, terminal_size size, pty_child& c);

// Reads what the outer terminal has to show, handing it to `on_output`.
void drain(pty_child& c);
// Waits until `size` bytes have come on the report pipe, draining the terminal
// meanwhile; false at `deadline` or when the pipe closes.
bool receive(pty_child& c, void* data, size_t size, int64_t deadline);
// Drains the terminal until `done()` holds after some output, or `deadline`; true
// when `done()` held.
bool drain_until(pty_child& c, const std::function<bool()>& done, int64_t deadline);
// Drains the terminal until `deadline`.
void pause_until(pty_child& c, int64_t deadline);
// Drains the terminal until it has been silent for `quiet_ns`; false at `deadline`.
bool wait_quiet(pty_child& c, int64_t quiet_ns, int64_t deadline);
// Writes `keys` (none when null) to the outer terminal; false with a message when it
// takes no more.
bool send(pty_child& c, const char* tool, const char* keys);
// Sends `keys`, then drains the terminal until it has been silent for `quiet_ns`;
// false with a message (prefixed by `tool` and `what`) when it is not within 10 s.
bool settle(pty_child& c, const char* tool, const char* keys, int64_t quiet_ns, const char* what);
// Waits for the ready signal of the program underneath; false with a message
// (prefixed by `tool` and `what`) when it does not come.
bool wait_ready(pty_child& c, const char* tool, const char* what);
// Asks the program underneath to end, gives the outer one a moment to follow, then
// kills whatever is left and reaps it.
void stop(pty_child& c, const char* tool, const char* what);

// keldict with `dictionary` (a host path, given as a DOS name on C:) over
// `self --echo`.
std::vector<std::string> keldict_over_echo(const std::string& keldict, const std::string& dictionary,
                                           const std::string& self);

// What a session tool takes on its command line: one count option of its own, the
// terminal size, and keldict with its dictionary (a host path).
struct tool {
    const char* name;          // in messages
    const char* count_option;  // e.g. "--keys"
    long count_low, count_high;
    bool keldict_optional;     // without it the tool measures the program alone
};
struct tool_options {
    long count = 0;  // preset to the tool's default
    terminal_size size;
    std::string keldict;  // empty when left out
    std::string dictionary;
    std::string self;  // this program's file, run again as the program underneath
};
// What every tool does first: `--echo` runs the program underneath; anything else is
// parsed into `o`.  The exit status to end with (after a usage message on a wrong
// command line), or -1 to go on.
int begin_tool(int argc, char** argv, const tool& t, tool_options& o);
// Starts keldict over the program underneath, runs `body` on it and stops it; the
// exit status.
int run_over_keldict(const tool& t, const tool_options& o, const std::function<bool(pty_child&)>& body);

// Nearest rank over sorted values: the smallest with at least `percent` of them at
// or below it, in microseconds.
double percentile_us(const std::vector<int64_t>& sorted_ns, int32_t percent);

}  // namespace bench
