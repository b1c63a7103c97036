// The keystroke latency of a program run under a resident keldict, against the same
// program on a pseudo-terminal of its own.  Each key is written to the outer terminal
// and timed until the program underneath reports, on a pipe it inherits as fd 3, that
// it has read the key; whatever the outer terminal shows meanwhile is read and dropped.
//
//   key_latency [--keys N] KELDICT DICTIONARY   both measures and what keldict adds
//   key_latency [--keys N]                      the program on its own terminal only
//   key_latency --echo                          the program underneath (not run by hand)
//
// DICTIONARY is a host path to a .DCT file; it reaches keldict as a DOS name on C:.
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
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const int32_t TERMINAL_ROWS = 25;
const int32_t TERMINAL_COLS = 80;
const char TERMINAL_TYPE[] = "xterm-256color";
const int REPORT_FD = 3;           // where the program underneath reports each key
const uint8_t END_KEY = 0x04;      // Ctrl-D: the program underneath ends
const int32_t DEFAULT_KEYS = 1000;
const int32_t WARM_UP_KEYS = 50;
const int64_t MS = 1000 * 1000;
const int64_t READY_TIMEOUT_NS = 10000 * MS;
const int64_t KEY_TIMEOUT_NS = 2000 * MS;
const int64_t END_TIMEOUT_NS = 3000 * MS;
const int64_t PAUSE_NS = 1500 * 1000;  // between keys, so each one arrives alone

int64_t monotonic_ns() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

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

// ---- the program underneath ----

// Raw mode, then its process id on fd 3 as the ready signal, then one byte on fd 3
// for every byte read, until Ctrl-D or the terminal goes away.
int echo_main() {
    struct termios mode;
    if (tcgetattr(STDIN_FILENO, &mode) != 0) return 1;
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
            if (buffer[i] == END_KEY) return 0;
            if (!write_all(REPORT_FD, &buffer[i], 1)) return 1;
        }
    }
}

// ---- the measurer ----

struct options {
    int32_t keys = DEFAULT_KEYS;
    std::string keldict;     // empty: the direct measure only
    std::string dictionary;  // host path
};

struct child {
    pid_t pid = -1;        // the program on the outer terminal
    pid_t echo_pid = -1;   // the program underneath (pid itself when run directly)
    int master = -1;       // the outer terminal, non-blocking
    int report = -1;       // read side of the report pipe
    bool master_open = false;
};

struct latencies {
    std::vector<int64_t> ns;  // sorted
};

// A host path as keldict's one drive names it: C: and backslashes.
std::string dos_name(const std::string& host_path) {
    std::string name = "C:";
    for (char c : host_path) name += c == '/' ? '\\' : c;
    return name;
}

std::string self_path() {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "";
    path[n] = '\0';
    return path;
}

// Starts `command` on a new 80 × 25 pseudo-terminal with the report pipe as its fd 3.
bool start(const std::vector<std::string>& command, child& c) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    struct winsize size = {};
    size.ws_row = uint16_t(TERMINAL_ROWS);
    size.ws_col = uint16_t(TERMINAL_COLS);
    pid_t pid = forkpty(&c.master, nullptr, nullptr, &size);
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
        if (fds[1] == REPORT_FD)
            fcntl(REPORT_FD, F_SETFD, 0);
        else if (dup2(fds[1], REPORT_FD) < 0)
            _exit(127);
        setenv("TERM", TERMINAL_TYPE, 1);
        unsetenv("LINES");
        unsetenv("COLUMNS");
        std::vector<char*> argv;
        for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        std::fprintf(stderr, "key_latency: cannot run %s: %s\n", argv[0], std::strerror(errno));
        _exit(127);
    }
    close(fds[1]);
    fcntl(c.master, F_SETFD, FD_CLOEXEC);
    fcntl(c.master, F_SETFL, fcntl(c.master, F_GETFL) | O_NONBLOCK);
    c.pid = pid;
    c.report = fds[0];
    c.master_open = true;
    return true;
}

// Reads and drops what the outer terminal has to show.
void drain(child& c) {
    char buffer[65536];
    while (c.master_open) {
        ssize_t n = read(c.master, buffer, sizeof buffer);
        if (n > 0) continue;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return;
        c.master_open = false;  // EIO: the program's side is closed
    }
}

// Waits until `size` bytes have come on the report pipe, draining the terminal
// meanwhile; false at `deadline` or when the pipe closes.
bool receive(child& c, void* data, size_t size, int64_t deadline) {
    char* at = static_cast<char*>(data);
    while (size > 0) {
        int64_t left = deadline - monotonic_ns();
        if (left <= 0) return false;
        struct pollfd fds[2] = {{c.report, POLLIN, 0}, {c.master_open ? c.master : -1, POLLIN, 0}};
        int ready = poll(fds, 2, int((left + MS - 1) / MS));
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

// Drains the terminal until `deadline`.
void pause_until(child& c, int64_t deadline) {
    for (;;) {
        int64_t left = deadline - monotonic_ns();
        if (left <= 0) return;
        struct pollfd fd = {c.master_open ? c.master : -1, POLLIN, 0};
        int ready = poll(&fd, 1, int((left + MS - 1) / MS));
        if (ready > 0) drain(c);
    }
}

// Waits for the ready signal; false with a message when it does not come.
bool wait_ready(child& c, const char* what) {
    pid_t echo_pid = -1;
    int64_t deadline = monotonic_ns() + READY_TIMEOUT_NS;
    if (receive(c, &echo_pid, sizeof echo_pid, deadline)) {
        c.echo_pid = echo_pid;
        return true;
    }
    if (monotonic_ns() >= deadline)
        std::fprintf(stderr, "key_latency: %s: the program underneath was not ready within %lld ms\n", what,
                     (long long)(READY_TIMEOUT_NS / MS));
    else
        std::fprintf(stderr, "key_latency: %s: ended before the program underneath was ready (run it by hand to see why)\n",
                     what);
    return false;
}

// Times `count` keys after the warm-up; false with a message on a lost key.
bool time_keys(child& c, int32_t count, latencies& out, const char* what) {
    for (int32_t i = -WARM_UP_KEYS; i < count; ++i) {
        uint8_t key = uint8_t('a' + (i + WARM_UP_KEYS) % 26);
        pause_until(c, monotonic_ns() + PAUSE_NS);
        int64_t sent = monotonic_ns();
        if (!write_all(c.master, &key, 1)) {
            std::fprintf(stderr, "key_latency: %s: the terminal takes no more keys\n", what);
            return false;
        }
        uint8_t got = 0;
        if (!receive(c, &got, 1, sent + KEY_TIMEOUT_NS)) {
            std::fprintf(stderr, "key_latency: %s: no answer to key %d\n", what, int(i + WARM_UP_KEYS));
            return false;
        }
        int64_t arrived = monotonic_ns();
        if (got != key) {
            std::fprintf(stderr, "key_latency: %s: sent '%c', got byte 0x%02x\n", what, key, got);
            return false;
        }
        if (i >= 0) out.ns.push_back(arrived - sent);
    }
    std::sort(out.ns.begin(), out.ns.end());
    return true;
}

// True once `pid` (a child of this process) has ended and been reaped, or is not one.
bool reaped(pid_t pid) {
    pid_t got = waitpid(pid, nullptr, WNOHANG);
    return got == pid || (got < 0 && errno == ECHILD);
}

// Asks the program underneath to end, gives the outer one a moment to follow, then
// kills whatever is left and reaps it.  This process is the subreaper of the
// programs it starts, so the one underneath comes back to it once keldict is gone.
void stop(child& c, const char* what) {
    if (c.pid < 0) return;
    if (c.master_open) write_all(c.master, &END_KEY, 1);
    int64_t deadline = monotonic_ns() + END_TIMEOUT_NS;
    while (!reaped(c.pid) && monotonic_ns() < deadline) pause_until(c, monotonic_ns() + 10 * MS);
    if (!reaped(c.pid)) {
        std::fprintf(stderr, "key_latency: %s: still running %lld ms after its program was told to end; killed\n",
                     what, (long long)(END_TIMEOUT_NS / MS));
        kill(c.pid, SIGKILL);
        waitpid(c.pid, nullptr, 0);
    }
    if (c.echo_pid > 0 && c.echo_pid != c.pid && !reaped(c.echo_pid)) {
        kill(c.echo_pid, SIGKILL);
        waitpid(c.echo_pid, nullptr, 0);
    }
    if (c.master >= 0) close(c.master);
    if (c.report >= 0) close(c.report);
    c = child{};
}

// Runs `command` and times keys through it; false with a message when it fails.
bool measure(const std::vector<std::string>& command, int32_t keys, latencies& out, const char* what) {
    child c;
    if (!start(command, c)) {
        std::fprintf(stderr, "key_latency: %s: cannot start on a pseudo-terminal: %s\n", what, std::strerror(errno));
        return false;
    }
    bool ok = wait_ready(c, what) && time_keys(c, keys, out, what);
    stop(c, what);
    return ok;
}

// Nearest rank: the smallest value with at least `percent` of them at or below it.
double percentile_us(const latencies& l, int32_t percent) {
    size_t n = l.ns.size();
    size_t rank = (n * size_t(percent) + 99) / 100;
    return double(l.ns[rank > 0 ? rank - 1 : 0]) / 1000.0;
}

void print_line(const char* name, double median_us, double p99_us) {
    std::printf("  %-16s median %9.1f   p99 %9.1f\n", name, median_us, p99_us);
}

bool parse(int argc, char** argv, options& o) {
    int i = 1;
    if (i + 1 < argc && std::strcmp(argv[i], "--keys") == 0) {
        char* end = nullptr;
        long keys = std::strtol(argv[i + 1], &end, 10);
        if (*end != '\0' || keys < 1 || keys > 1000000) return false;
        o.keys = int32_t(keys);
        i += 2;
    }
    if (argc - i == 2) {
        o.keldict = argv[i];
        o.dictionary = argv[i + 1];
        return true;
    }
    return argc == i;
}

int measure_main(const options& o) {
    std::string self = self_path();
    if (self.empty()) {
        std::fprintf(stderr, "key_latency: cannot find its own program file\n");
        return 1;
    }
    // The program underneath keldict comes back here once keldict has gone.
    prctl(PR_SET_CHILD_SUBREAPER, 1);

    latencies direct;
    if (!measure({self, "--echo"}, o.keys, direct, "direct")) return 1;
    std::printf("key latency over %d keys (after %d warm-up), microseconds:\n", int(o.keys), int(WARM_UP_KEYS));
    print_line("direct", percentile_us(direct, 50), percentile_us(direct, 99));
    if (o.keldict.empty()) return 0;

    latencies resident;
    if (!measure({o.keldict, "/D", dos_name(o.dictionary), "--", self, "--echo"}, o.keys, resident, "keldict"))
        return 1;
    print_line("under keldict", percentile_us(resident, 50), percentile_us(resident, 99));
    double added_median = percentile_us(resident, 50) - percentile_us(direct, 50);
    double added_p99 = percentile_us(resident, 99) - percentile_us(direct, 99);
    print_line("added by keldict", added_median, added_p99);
    std::printf("added median latency: %.1f us (target under 2000 us)\n", added_median);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--echo") == 0) return echo_main();
    options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: key_latency [--keys N] [KELDICT DICTIONARY]\n       key_latency --echo\n");
        return 2;
    }
    return measure_main(o);
}
