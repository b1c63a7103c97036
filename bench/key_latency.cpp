// The keystroke latency of a program run under a resident keldict, against the same
// program on a pseudo-terminal of its own.  Each key is written to the outer terminal
// and timed until the program underneath reports, on a pipe it inherits as fd 3, that
// it has read the key; whatever the outer terminal shows meanwhile is read and dropped.
//
//   key_latency [--keys N] [--size COLSxROWS] KELDICT DICTIONARY   both measures and what keldict adds
//   key_latency [--keys N] [--size COLSxROWS]                      the program on its own terminal only
//   key_latency --echo                                             the program underneath (not run by hand)
//
// DICTIONARY is a host path to a .DCT file; it reaches keldict as a DOS name on C:.
// The terminal is 80 × 25 unless --size says otherwise.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/pty_driver.h"

namespace {

using bench::MS;

const char TOOL[] = "key_latency";
const int32_t DEFAULT_KEYS = 1000;
const int32_t WARM_UP_KEYS = 50;
const int64_t KEY_TIMEOUT_NS = 2000 * MS;
const int64_t PAUSE_NS = 1500 * 1000;  // between keys, so each one arrives alone

const bench::tool THIS_TOOL = {TOOL, "--keys", 1, 1000000, true};

// Times `count` keys after the warm-up into `out`, sorted; false with a message on a
// lost key.
bool time_keys(bench::pty_child& c, int32_t count, std::vector<int64_t>& out, const char* what) {
    for (int32_t i = -WARM_UP_KEYS; i < count; ++i) {
        uint8_t key = uint8_t('a' + (i + WARM_UP_KEYS) % 26);
        bench::pause_until(c, bench::monotonic_ns() + PAUSE_NS);
        int64_t sent = bench::monotonic_ns();
        if (!bench::write_all(c.master, &key, 1)) {
            std::fprintf(stderr, "%s: %s: the terminal takes no more keys\n", TOOL, what);
            return false;
        }
        uint8_t got = 0;
        if (!bench::receive(c, &got, 1, sent + KEY_TIMEOUT_NS)) {
            std::fprintf(stderr, "%s: %s: no answer to key %d\n", TOOL, what, int(i + WARM_UP_KEYS));
            return false;
        }
        int64_t arrived = bench::monotonic_ns();
        if (got != key) {
            std::fprintf(stderr, "%s: %s: sent '%c', got byte 0x%02x\n", TOOL, what, key, got);
            return false;
        }
        if (i >= 0) out.push_back(arrived - sent);
    }
    std::sort(out.begin(), out.end());
    return true;
}

// Runs `command` and times keys through it; false with a message when it fails.
bool measure(const std::vector<std::string>& command, const bench::tool_options& o, std::vector<int64_t>& out,
             const char* what) {
    bench::pty_child c;
    if (!bench::start(command, o.size, c)) {
        std::fprintf(stderr, "%s: %s: cannot start on a pseudo-terminal: %s\n", TOOL, what, std::strerror(errno));
        return false;
    }
    bool ok = bench::wait_ready(c, TOOL, what) && time_keys(c, int32_t(o.count), out, what);
    bench::stop(c, TOOL, what);
    return ok;
}

void print_line(const char* name, double median_us, double p99_us) {
    std::printf("  %-16s median %9.1f   p99 %9.1f\n", name, median_us, p99_us);
}

int measure_main(const bench::tool_options& o) {
    std::vector<int64_t> direct;
    if (!measure({o.self, "--echo"}, o, direct, "direct")) return 1;
    std::printf("key latency over %d keys (after %d warm-up) on a %dx%d terminal, microseconds:\n", int(o.count),
                int(WARM_UP_KEYS), int(o.size.cols), int(o.size.rows));
    print_line("direct", bench::percentile_us(direct, 50), bench::percentile_us(direct, 99));
    if (o.keldict.empty()) return 0;

    std::vector<int64_t> resident;
    if (!measure(bench::keldict_over_echo(o.keldict, o.dictionary, o.self), o, resident, "keldict")) return 1;
    print_line("under keldict", bench::percentile_us(resident, 50), bench::percentile_us(resident, 99));
    double added_median = bench::percentile_us(resident, 50) - bench::percentile_us(direct, 50);
    double added_p99 = bench::percentile_us(resident, 99) - bench::percentile_us(direct, 99);
    print_line("added by keldict", added_median, added_p99);
    std::printf("added median key latency: %.1f us (target under 1000 us; reported, not checked)\n", added_median);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    bench::tool_options o;
    o.count = DEFAULT_KEYS;
    int status = bench::begin_tool(argc, argv, THIS_TOOL, o);
    return status >= 0 ? status : measure_main(o);
}
