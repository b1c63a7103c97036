/*
 * Feeds the emulated PC scripted keys and collects its teletype output in a string. End-program
 * and keep-process must not return, so they throw, which unwinds out of the emulated program to
 * whoever catches. The dictionary loader at the end relies on that to turn a failed load into
 * false.
 */
#include "bench/bench_pc.h"

#include <cstdio>
#include <filesystem>

#include "dictapp/dictionary_loader.h"
#include "kernel/command_words.h"

namespace bench {

void bench_host::end_program(pc::machine&, int exit_code) { throw program_end{exit_code}; }

void bench_host::keep_process(pc::machine&, int exit_code, uint16_t paragraphs) {
    throw program_kept{exit_code, paragraphs};
}

void bench_host::poll_keys(pc::machine&) {}

// Throwing when the script runs out keeps a benchmark from waiting forever.
void bench_host::wait_for_key(pc::machine& m) {
    if (next_key >= keys.size()) throw keys_exhausted{};
    m.push_key(keys[next_key++]);
}

void bench_host::teletype_output(uint8_t ch) { teletype += char(ch); }

void bench_host::bottom_row_in_use(bool) {}
void bench_host::program_interrupted(bool) {}

bench_pc::bench_pc() : m(host) { pc::set_current(&m); }

// Clears the current machine without restoring an earlier one, so lifetimes must not overlap.
bench_pc::~bench_pc() { pc::set_current(nullptr); }

bool load_default_dictionary(bench_pc& pc, kel::dictionary& d) {
    namespace fs = std::filesystem;
    // Two parents up: build/bench/program gives build.
    const fs::path build = fs::canonical("/proc/self/exe").parent_path().parent_path();
    const fs::path previous = fs::current_path();
    fs::current_path(build);
    kel::command_words none;
    bool loaded = true;
    try {
        kel::load_dictionary(d, none);
    } catch (const program_end&) {
        std::fprintf(stderr, "KELSMALL.DCT did not load from %s:\n%s\n", build.c_str(), pc.host.teletype.c_str());
        loaded = false;
    }
    // Reached after success and after a caught program_end alike.
    fs::current_path(previous);
    return loaded;
}

}  // namespace bench
