// The processor time a resident keldict uses while nothing happens: over an idle
// program, with the dictionary window closed and then open, each for a few seconds.
// The time and the number of times keldict ran come from /proc/<pid>/task/*/schedstat
// (nanoseconds), or, where the kernel has no schedstat, from the clock ticks of
// /proc/<pid>/stat.  Only keldict's own process is counted, not the program under it.
//
//   idle_cpu [--seconds S] [--size COLSxROWS] KELDICT DICTIONARY
//   idle_cpu --echo                      the program underneath (not run by hand)
//
// The terminal is 80 × 25 unless --size says otherwise.
#include <dirent.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "bench/pty_driver.h"

namespace {

using bench::MS;

const char TOOL[] = "idle_cpu";
const long DEFAULT_SECONDS = 3;
const int64_t QUIET_NS = 500 * MS;  // no output for this long: keldict has settled
const char OPEN_KEYS[] = "\x1bp";
const char CLOSE_KEY[] = "\x1b";

const bench::tool THIS_TOOL = {TOOL, "--seconds", 1, 3600, false};

struct cpu_use {
    int64_t ns = 0;
    int64_t runs = -1;  // times on a processor; -1 when unknown
};

// Sums the schedstat lines of every thread of `pid`; false when there are none.
bool read_schedstat(pid_t pid, cpu_use& out) {
    std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (dir == nullptr) return false;
    cpu_use sum{0, 0};
    bool any = false;
    while (struct dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        FILE* f = std::fopen((tasks + "/" + entry->d_name + "/schedstat").c_str(), "r");
        if (f == nullptr) continue;
        long long ns = 0, delay = 0, runs = 0;
        if (std::fscanf(f, "%lld %lld %lld", &ns, &delay, &runs) == 3) {
            sum.ns += ns;
            sum.runs += runs;
            any = true;
        }
        std::fclose(f);
    }
    closedir(dir);
    if (any) out = sum;
    return any;
}

// utime + stime of the whole process, fields 14 and 15 of /proc/<pid>/stat (after
// the command name, which may hold spaces but ends at the last ')').
bool read_stat(pid_t pid, cpu_use& out) {
    FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (f == nullptr) return false;
    char line[4096];
    bool ok = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);
    const char* after = ok ? std::strrchr(line, ')') : nullptr;
    unsigned long long utime = 0, stime = 0;
    if (after == nullptr ||
        std::sscanf(after + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) != 2)
        return false;
    out.ns = int64_t((utime + stime) * (1000000000ULL / uint64_t(sysconf(_SC_CLK_TCK))));
    out.runs = -1;
    return true;
}

bool read_use(pid_t pid, cpu_use& out) { return read_schedstat(pid, out) || read_stat(pid, out); }

// Lets keldict sit for the given seconds, reading (and dropping) whatever it draws,
// and prints what it used meanwhile; `percent` is that share of the time.
bool idle_for(bench::pty_child& c, const bench::tool_options& o, const char* what, double& percent) {
    cpu_use before, after;
    int64_t started = bench::monotonic_ns();
    if (!read_use(c.pid, before)) {
        std::fprintf(stderr, "%s: cannot read keldict's processor time in /proc\n", TOOL);
        return false;
    }
    bench::pause_until(c, started + o.count * 1000 * MS);
    int64_t ended = bench::monotonic_ns();
    if (!read_use(c.pid, after)) {
        std::fprintf(stderr, "%s: keldict ended while idle\n", TOOL);
        return false;
    }
    int64_t used = after.ns - before.ns;
    percent = 100.0 * double(used) / double(ended - started);
    std::printf("  %-22s %.6f s of processor in %.2f s: %.3f %%", what, double(used) / 1e9,
                double(ended - started) / 1e9, percent);
    if (after.runs >= 0) std::printf(", ran %" PRId64 " times", after.runs - before.runs);
    std::printf("\n");
    return true;
}

bool run(bench::pty_child& c, const bench::tool_options& o) {
    if (!bench::wait_ready(c, TOOL, "keldict") || !bench::settle(c, TOOL, nullptr, QUIET_NS, "start")) return false;
    cpu_use probe;
    bool nanoseconds = read_schedstat(c.pid, probe);
    std::printf("processor use of keldict over an idle program on a %dx%d terminal (from %s):\n", int(o.size.cols),
                int(o.size.rows), nanoseconds ? "schedstat" : "the clock ticks of /proc/<pid>/stat");
    double closed = 0, open = 0;
    if (!idle_for(c, o, "window closed", closed) || !bench::settle(c, TOOL, OPEN_KEYS, QUIET_NS, "Alt-P") ||
        !idle_for(c, o, "window open", open) || !bench::settle(c, TOOL, CLOSE_KEY, QUIET_NS, "ESC"))
        return false;
    std::printf("idle processor use: %.3f %% with the window closed, %.3f %% with it open (target 0; reported, "
                "not checked)\n",
                closed, open);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bench::tool_options o;
    o.count = DEFAULT_SECONDS;
    int status = bench::begin_tool(argc, argv, THIS_TOOL, o);
    if (status >= 0) return status;
    return bench::run_over_keldict(THIS_TOOL, o, [&](bench::pty_child& c) { return run(c, o); });
}
