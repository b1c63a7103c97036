// keldict resident on the emulated PC with the build's default dictionary: the time
// from the Alt-P key word to a fully drawn window (the pop-up's first wait for a key),
// and the resident size in paragraphs with and without GRAPHICS.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "dictapp/keldict_main.h"
#include "pc/machine.h"
#include "platform/pc_services.h"
#include "tests/support/test_host.h"

namespace {

using clock_type = std::chrono::steady_clock;

// Hands out Alt-P, notes when, and stops the clock at the next wait: the window is
// drawn and the dictionary waits for its first key.
struct timing_host : pc::test_host {
    clock_type::time_point alt_p_given;
    clock_type::duration drawn_after{};
    bool waiting_for_draw = false;
    void wait_for_key(pc::machine& m) override {
        if (waiting_for_draw) {
            drawn_after = clock_type::now() - alt_p_given;
            waiting_for_draw = false;
        }
        if (next_key < keys.size() && keys[next_key] == 0x1900) {
            waiting_for_draw = true;
            alt_p_given = clock_type::now();
        }
        test_host::wait_for_key(m);
    }
};

struct resident_keldict {
    timing_host host;
    pc::machine m{host};
    kel::kernel_state k;
    kel::dict_app dictionary;
    uint16_t paragraphs = 0;

    explicit resident_keldict(std::vector<const char*> argv) {
        pc::set_current(&m);
        const std::filesystem::path build = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(build);  // where KELSMALL.DCT is
        try {
            kel::keldict_start(k, dictionary, int(argv.size()), argv.data(), 0x4B44);
        } catch (const pc::program_kept& kept) {
            paragraphs = kept.paragraphs;
        } catch (const pc::program_end&) {
            std::fprintf(stderr, "keldict did not install:\n%s\n", host.teletype.c_str());
        }
        std::filesystem::current_path(previous);
    }
    ~resident_keldict() { pc::set_current(nullptr); }
};

void BM_alt_p_to_drawn_window(benchmark::State& state) {
    resident_keldict pc({"keldict"});
    if (pc.paragraphs == 0) {
        state.SkipWithError("keldict did not stay resident");
        return;
    }
    for (auto _ : state) {
        pc.host.keys = {0x1900, 0x011B, 0x2D78};
        pc.host.next_key = 0;
        kel::regs r;
        kel::int86(kel::KEYBOARD_SERVICE, r);  // the waiting program: Alt-P, ESC, then its own key
        state.SetIterationTime(std::chrono::duration<double>(pc.host.drawn_after).count());
    }
}
BENCHMARK(BM_alt_p_to_drawn_window)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_resident_size(benchmark::State& state) {
    uint16_t plain = 0, graphics = 0;
    for (auto _ : state) {
        plain = resident_keldict({"keldict"}).paragraphs;
        graphics = resident_keldict({"keldict", "GRAPHICS"}).paragraphs;
    }
    state.counters["paragraphs"] = plain;
    state.counters["with_GRAPHICS"] = graphics;
    state.counters["KB"] = plain * 16.0 / 1024.0;
}
BENCHMARK(BM_resident_size)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
