// How long the terminal it runs in takes to answer where its cursor is (DSR 6), the
// question keldict asks each time its window opens: asked N times in raw mode, the
// round trip from the question written to its answer read; the median, p90 and
// longest, in microseconds.  Run it in the terminal to be measured:
//
//   build/bench/cursor_report_time [--asks N] [--out FILE]
#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

double now_us() {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// Reads up to the answer's final R; false after a second without it.
bool read_answer() {
    for (;;) {
        struct pollfd p = {STDIN_FILENO, POLLIN, 0};
        if (poll(&p, 1, 1000) <= 0) return false;
        char c;
        if (read(STDIN_FILENO, &c, 1) != 1) return false;
        if (c == 'R') return true;
    }
}

}  // namespace

int main(int argc, char** argv) {
    int asks = 200;
    const char* out = nullptr;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--asks") == 0) asks = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
    }
    struct termios saved, raw;
    if (asks <= 0 || tcgetattr(STDIN_FILENO, &saved) != 0) {
        std::fprintf(stderr, "usage: cursor_report_time [--asks N] [--out FILE], in a terminal\n");
        return 2;
    }
    raw = saved;
    cfmakeraw(&raw);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &raw);
    std::vector<double> times;
    for (int i = 0; i < asks; ++i) {
        double start = now_us();
        if (write(STDOUT_FILENO, "\x1b[6n", 4) != 4 || !read_answer()) break;
        times.push_back(now_us() - start);
    }
    tcsetattr(STDIN_FILENO, TCSADRAIN, &saved);
    if (times.empty()) {
        std::fprintf(stderr, "cursor_report_time: the terminal did not answer\n");
        return 1;
    }
    std::sort(times.begin(), times.end());
    char line[200];
    std::snprintf(line, sizeof line, "cursor report over %zu asks, microseconds: median %.1f p90 %.1f max %.1f\n",
                  times.size(), times[times.size() / 2], times[times.size() * 9 / 10], times.back());
    FILE* f = out ? std::fopen(out, "w") : stdout;
    if (f == nullptr) return 1;
    std::fputs(line, f);
    if (f != stdout) std::fclose(f);
    return 0;
}
