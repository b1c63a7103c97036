/*
 * Runs keldict on a pseudo-terminal over a small echo program, and gives the bench tools their
 * sending, waiting and timing steps. begin_tool either becomes that echo program or fills in the
 * options; run_over_keldict then starts the pair, hands them to the tool's body and stops them.
 * Keys and drawing pass through the terminal's master, while a separate pipe carries the echo
 * program's pid and then each key byte it receives. The waits share one pty_child and keep
 * draining the master, so that keldict does not block on a full terminal buffer.
 */
#include "bench/pty_driver.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench {

namespace {

const char TERMINAL_TYPE[] = "xterm-256color";
const int REPORT_FD = 3;
const int64_t READY_TIMEOUT_NS = 10000 * MS;
const int64_t END_TIMEOUT_NS = 3000 * MS;
const int64_t SETTLE_TIMEOUT_NS = 10000 * MS;

// Rounds up: with 1 ns left the wait is 1 ms, where rounding down would give 0 and make the
// callers spin.
int poll_ms(int64_t left_ns) { return int((left_ns + MS - 1) / MS); }

// True once `pid` (a child of this process) has ended and been reaped, or is not one.
bool reaped(pid_t pid) {
    // WNOHANG gives 0 while the child still runs. ECHILD counts as ended, so asking again after a
    // successful reap still says true.
    pid_t got = waitpid(pid, nullptr, WNOHANG);
    return got == pid || (got < 0 && errno == ECHILD);
}

// A host path as keldict's one drive names it: C: and backslashes.
std::string dos_name(const std::string& host_path) {
    std::string name = "C:";
    for (char c : host_path) name += c == '/' ? '\\' : c;
    return name;
}

// This program's own file; empty when unknown.
std::string self_path() {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "";
    path[n] = '\0';
    return path;
}

// Options come in pairs before the file names. For "--opens 50 K D", i moves from 1 to 3 and argc
// - i is 2, the two names; no names at all pass only when the tool allows it.
bool parse_tool_options(int argc, char** argv, const tool& t, tool_options& o) {
    int i = 1;
    while (i + 1 < argc && argv[i][0] == '-') {
        if (std::strcmp(argv[i], t.count_option) == 0) {
            if (!parse_count(argv[i + 1], t.count_low, t.count_high, o.count)) return false;
        } else if (std::strcmp(argv[i], "--size") != 0 || !parse_size(argv[i + 1], o.size)) {
            return false;
        }
        i += 2;
    }
    if (argc - i == 2) {
        o.keldict = argv[i];
        o.dictionary = argv[i + 1];
        return true;
    }
    return argc == i && t.keldict_optional;
}

}  // namespace

// Returns -1 when the tool should go on, otherwise the exit status. The echo mode is tested first
// because keldict starts this same program file with that one argument.
int begin_tool(int argc, char** argv, const tool& t, tool_options& o) {
    if (argc == 2 && std::strcmp(argv[1], "--echo") == 0) return echo_main();
    if (!parse_tool_options(argc, argv, t, o)) {
        const char* keldict = t.keldict_optional ? "[KELDICT DICTIONARY]" : "KELDICT DICTIONARY";
        std::fprintf(stderr, "usage: %s [%s N] [--size COLSxROWS] %s\n       %s --echo\n", t.name, t.count_option,
                     keldict, t.name);
        return 2;
    }
    o.self = self_path();
    if (o.self.empty()) {
        std::fprintf(stderr, "%s: cannot find its own program file\n", t.name);
        return 1;
    }
    // The program underneath keldict comes back to this process once keldict has
    // gone, so that `stop` can reap it.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    return -1;
}

int run_over_keldict(const tool& t, const tool_options& o, const std::function<bool(pty_child&)>& body) {
    pty_child c;
    if (!start(keldict_over_echo(o.keldict, o.dictionary, o.self), o.size, c)) {
        std::fprintf(stderr, "%s: cannot start keldict on a pseudo-terminal: %s\n", t.name, std::strerror(errno));
        return 1;
    }
    bool ok = body(c);
    c.on_output = nullptr;  // it may refer to what `body` held
    // Reached when the body failed too, so that neither program is left running. It still drains
    // output, which is why the callback had to go first.
    stop(c, t.name, "keldict");
    return ok ? 0 : 1;
}

int64_t monotonic_ns() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Continues after short writes. The master is non-blocking, so a full terminal buffer there ends
// in false, not in a wait.
bool write_all(int fd, const void* data, size_t size) {
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = write(fd, at, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += n;
        size -= size_t(n);
    }
    return true;
}

const char SHOWN_TEXT_VARIABLE[] = "KEL_BENCH_SHOWN_TEXT";

int echo_main() {
    // The text goes out before the pid is reported, so it has already been written when wait_ready
    // returns on the other side.
    if (const char* shown = std::getenv(SHOWN_TEXT_VARIABLE))
        if (!write_all(STDOUT_FILENO, shown, std::strlen(shown))) return 1;
    struct termios mode;
    if (tcgetattr(STDIN_FILENO, &mode) != 0) return 1;
    // Raw mode passes each byte on at once, unechoed and without turning control characters into
    // signals. It is set before the pid is sent, so no key sent after wait_ready meets the old
    // mode.
    cfmakeraw(&mode);
    if (tcsetattr(STDIN_FILENO, TCSANOW, &mode) != 0) return 1;
    pid_t self = getpid();
    if (!write_all(REPORT_FD, &self, sizeof self)) return 1;
    uint8_t buffer[256];
    for (;;) {
        ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return 0;
        for (ssize_t i = 0; i < n; ++i) {
            // The end key is not reported, and bytes after it in the same read are dropped.
            if (buffer[i] == END_KEY) return 0;
            if (!write_all(REPORT_FD, &buffer[i], 1)) return 1;
        }
    }
}

// Accepts only a whole decimal number within low..high; "", "12x" and an overflowing number fail
// and leave value as it was. errno is cleared first because strtol sets it only on error.
bool parse_count(const char* text, long low, long high, long& value) {
    char* end = nullptr;
    errno = 0;
    long got = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno != 0 || got < low || got > high) return false;
    value = got;
    return true;
}

// "80x25" gives 80 columns and 25 rows. Nothing is stored unless both parse, and the limit of 1000
// fits the 16-bit fields of winsize.
bool parse_size(const char* text, terminal_size& size) {
    const char* x = std::strchr(text, 'x');
    if (x == nullptr) return false;
    std::string cols(text, x);
    long c = 0, r = 0;
    if (!parse_count(cols.c_str(), 1, 1000, c) || !parse_count(x + 1, 1, 1000, r)) return false;
    size.cols = int32_t(c);
    size.rows = int32_t(r);
    return true;
}

// False, with errno set, when the pipe or the fork fails. A failed exec still returns true here:
// the child exits, the pipe closes, and wait_ready reports it. The command's first word must be a
// path, as execv does not search PATH.
bool start(const std::vector<std::string>& command, terminal_size size, pty_child& c) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    struct winsize window = {};
    window.ws_row = uint16_t(size.rows);
    window.ws_col = uint16_t(size.cols);
    pid_t pid = forkpty(&c.master, nullptr, nullptr, &window);
    if (pid < 0) {
        int saved = errno;
        close(fds[0]);
        close(fds[1]);
        errno = saved;
        return false;
    }
    if (pid == 0) {
        // dup2 onto the same number would change nothing and leave close-on-exec set, so the flag
        // is cleared by hand. Otherwise the copy made by dup2 starts without the flag, and the
        // pipe's original ends close at exec.
        if (fds[1] == REPORT_FD)
            fcntl(REPORT_FD, F_SETFD, 0);
        else if (dup2(fds[1], REPORT_FD) < 0)
            _exit(127);
        setenv("TERM", TERMINAL_TYPE, 1);
        // Inherited values could override the size given to the pseudo-terminal.
        unsetenv("LINES");
        unsetenv("COLUMNS");
        std::vector<char*> argv;
        for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        std::fprintf(stderr, "cannot run %s: %s\n", argv[0], std::strerror(errno));
        _exit(127);
    }
    // With this copy left open, the pipe would never report end of file when the programs are
    // gone, and receive would wait out its deadline.
    close(fds[1]);
    fcntl(c.master, F_SETFD, FD_CLOEXEC);
    // drain reads until EAGAIN, which needs a non-blocking master.
    fcntl(c.master, F_SETFL, fcntl(c.master, F_GETFL) | O_NONBLOCK);
    c.pid = pid;
    c.report = fds[0];
    c.master_open = true;
    return true;
}

void drain(pty_child& c) {
    char buffer[65536];
    while (c.master_open) {
        ssize_t n = read(c.master, buffer, sizeof buffer);
        if (n > 0) {
            // The time is taken right after the read, before the callback's own work, so that work
            // does not count towards this read's time.
            if (c.on_output) c.on_output(buffer, size_t(n), monotonic_ns());
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return;
        c.master_open = false;  // EIO: the program's side is closed
    }
}

// Reads exactly size bytes from the report pipe; on false, data may be partly filled.
bool receive(pty_child& c, void* data, size_t size, int64_t deadline) {
    char* at = static_cast<char*>(data);
    while (size > 0) {
        int64_t left = deadline - monotonic_ns();
        if (left <= 0) return false;
        // poll ignores a negative descriptor, so a closed master no longer wakes it.
        struct pollfd fds[2] = {{c.report, POLLIN, 0}, {c.master_open ? c.master : -1, POLLIN, 0}};
        int ready = poll(fds, 2, poll_ms(left));
        if (ready < 0 && errno != EINTR) return false;
        if (ready <= 0) continue;
        if (fds[1].revents) drain(c);
        if (fds[0].revents == 0) continue;
        ssize_t n = read(c.report, at, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += n;
        size -= size_t(n);
    }
    return true;
}

// The condition is tested before the deadline, so output that satisfies it in the last drain still
// counts. With the master closed, this sleeps until the deadline.
bool drain_until(pty_child& c, const std::function<bool()>& done, int64_t deadline) {
    for (;;) {
        if (done()) return true;
        int64_t left = deadline - monotonic_ns();
        if (left <= 0) return false;
        struct pollfd fd = {c.master_open ? c.master : -1, POLLIN, 0};
        if (poll(&fd, 1, poll_ms(left)) > 0) drain(c);
    }
}

void pause_until(pty_child& c, int64_t deadline) {
    drain_until(c, [] { return false; }, deadline);
}

bool wait_quiet(pty_child& c, int64_t quiet_ns, int64_t deadline) {
    for (;;) {
        int64_t now = monotonic_ns();
        if (now >= deadline) return false;
        struct pollfd fd = {c.master_open ? c.master : -1, POLLIN, 0};
        int ready = poll(&fd, 1, poll_ms(std::min(quiet_ns, deadline - now)));
        // Near the deadline the poll is cut short: with 100 ms left and 300 ms of quiet wanted,
        // its timeout proves only 100 ms, and the next round returns false.
        if (ready == 0 && monotonic_ns() - now >= quiet_ns) return true;
        if (ready > 0) drain(c);
        if (!c.master_open) return false;
    }
}

// Null keys send nothing and succeed, which lets settle just wait for output already under way.
bool send(pty_child& c, const char* tool, const char* keys) {
    if (keys == nullptr || write_all(c.master, keys, std::strlen(keys))) return true;
    std::fprintf(stderr, "%s: the terminal takes no more keys\n", tool);
    return false;
}

bool settle(pty_child& c, const char* tool, const char* keys, int64_t quiet_ns, const char* what) {
    if (!send(c, tool, keys)) return false;
    if (wait_quiet(c, quiet_ns, monotonic_ns() + SETTLE_TIMEOUT_NS)) return true;
    std::fprintf(stderr, "%s: %s: the output did not stop within %lld ms\n", tool, what,
                 (long long)(SETTLE_TIMEOUT_NS / MS));
    return false;
}

// The pid is the first thing on the report pipe, so this must come before any other receive. A
// failure ahead of the deadline means that the pipe closed or broke, hence the two messages.
bool wait_ready(pty_child& c, const char* tool, const char* what) {
    pid_t echo_pid = -1;
    int64_t deadline = monotonic_ns() + READY_TIMEOUT_NS;
    if (receive(c, &echo_pid, sizeof echo_pid, deadline)) {
        c.echo_pid = echo_pid;
        return true;
    }
    if (monotonic_ns() >= deadline)
        std::fprintf(stderr, "%s: %s: the program underneath was not ready within %lld ms\n", tool, what,
                     (long long)(READY_TIMEOUT_NS / MS));
    else
        std::fprintf(stderr, "%s: %s: ended before the program underneath was ready (run it by hand to see why)\n",
                     tool, what);
    return false;
}

void stop(pty_child& c, const char* tool, const char* what) {
    if (c.pid < 0) return;
    if (c.master_open) write_all(c.master, &END_KEY, 1);
    int64_t deadline = monotonic_ns() + END_TIMEOUT_NS;
    while (!reaped(c.pid) && monotonic_ns() < deadline) pause_until(c, monotonic_ns() + 10 * MS);
    if (!reaped(c.pid)) {
        std::fprintf(stderr, "%s: %s: still running %lld ms after its program was told to end; killed\n", tool,
                     what, (long long)(END_TIMEOUT_NS / MS));
        kill(c.pid, SIGKILL);
        waitpid(c.pid, nullptr, 0);
    }
    // Once keldict has gone, the echo program is this process's child, as begin_tool arranged. A
    // pid that is not a child counts as reaped, so a number since reused by a stranger is not
    // killed.
    if (c.echo_pid > 0 && c.echo_pid != c.pid && !reaped(c.echo_pid)) {
        kill(c.echo_pid, SIGKILL);
        waitpid(c.echo_pid, nullptr, 0);
    }
    if (c.master >= 0) close(c.master);
    if (c.report >= 0) close(c.report);
    c = pty_child{};
}


std::vector<std::string> keldict_over_echo(const std::string& keldict, const std::string& dictionary,
                                           const std::string& self) {
    return {keldict, "/D", dos_name(dictionary), "--", self, "--echo"};
}

// Nearest rank over times sorted ascending: for 200 values, 90 percent gives rank 180, index 179.
// Zero percent gives the first value, and an empty list gives 0.
double percentile_us(const std::vector<int64_t>& sorted_ns, int32_t percent) {
    size_t n = sorted_ns.size();
    if (n == 0) return 0;
    size_t rank = (n * size_t(percent) + 99) / 100;
    return double(sorted_ns[rank > 0 ? rank - 1 : 0]) / 1000.0;
}

}  // namespace bench
