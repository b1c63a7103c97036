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

// The program underneath: raw mode, then its process id on fd 3 as the ready signal,
// then one byte on fd 3 for every byte read, until Ctrl-D or the terminal goes away.
int echo_main();
const uint8_t END_KEY = 0x04;  // Ctrl-D: the program underneath ends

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
// fd 3; false with errno set when it cannot.  The caller should be the subreaper of
// what it starts (see `become_subreaper`).
bool start(const std::vector<std::string>& command, terminal_size size, pty_child& c);
// The program underneath keldict comes back to this process once keldict has gone,
// so that `stop` can reap it.
void become_subreaper();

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
// Waits for the ready signal of the program underneath; false with a message
// (prefixed by `tool` and `what`) when it does not come.
bool wait_ready(pty_child& c, const char* tool, const char* what);
// Asks the program underneath to end, gives the outer one a moment to follow, then
// kills whatever is left and reaps it.
void stop(pty_child& c, const char* tool, const char* what);

// This program's own file, to run again as the program underneath; empty when
// unknown.
std::string self_path();
// keldict with `dictionary` (a host path, given as a DOS name on C:) over
// `self --echo`.
std::vector<std::string> keldict_over_echo(const std::string& keldict, const std::string& dictionary,
                                           const std::string& self);

// Nearest rank over sorted values: the smallest with at least `percent` of them at
// or below it, in microseconds.
double percentile_us(const std::vector<int64_t>& sorted_ns, int32_t percent);

}  // namespace bench
