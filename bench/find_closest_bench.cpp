// The closest-match lookup over the build's default dictionary, against the plain
// way of doing it: std::lower_bound over a sorted vector of the expanded words with
// the same comparison.  The typed texts are dictionary words with one letter changed.
// BM_find_closest (through the index of whole records) also times both ways over all
// typed texts, taking turns, and reports ratio_to_peer: its best pass over the peer's
// best pass.  BM_bisect_closest times the bisection of the area, which the index
// replaces, the same way.
//
// Compares and probes are counted by linking this program with --wrap on
// word_compare_settled and expand_word (see bench/CMakeLists.txt): the index compares
// its keys and the words of one run with the one, the bisection expands exactly one
// word per probe with the other, and the real code carries no counter.  The build
// makes KELSMALL.DCT in the build folder, the parent of this program's folder.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/default_dictionary.h"
#include "common/collation.h"
#include "common/word_stepping.h"
#include "dictapp/dict_state.h"
#include "dictapp/record_index.h"
#include "dictapp/word_list.h"

namespace {

int64_t probes = 0;
int64_t compares = 0;

}  // namespace

extern "C" {
const char* __real__ZN3kel11expand_wordERNS_13word_steppingEj(kel::word_stepping& state, uint32_t pos);
const char* __wrap__ZN3kel11expand_wordERNS_13word_steppingEj(kel::word_stepping& state, uint32_t pos) {
    ++probes;
    return __real__ZN3kel11expand_wordERNS_13word_steppingEj(state, pos);
}
int16_t __real__ZN3kel20word_compare_settledEPKcS1_Rs(const char* a, const char* b, int16_t& at);
int16_t __wrap__ZN3kel20word_compare_settledEPKcS1_Rs(const char* a, const char* b, int16_t& at) {
    ++compares;
    return __real__ZN3kel20word_compare_settledEPKcS1_Rs(a, b, at);
}
}

namespace {

const size_t TYPED_TEXTS = 4096;

bool word_less(const std::string& a, const std::string& b) { return kel::word_compare(a.c_str(), b.c_str()) < 0; }

struct loaded_dictionary {
    pc::test_pc machine;
    kel::dict_state state;
    std::vector<std::string> words;  // the peer's list: every word expanded
    std::vector<std::string> typed;
    std::vector<uint32_t> found;     // find_closest's answer for each typed text
    bool ok = false;

    loaded_dictionary() {
        if (!bench::load_default_dictionary(machine, state.dict)) return;

        kel::dictionary& d = state.dict;
        for (const char* w = kel::expand_first(d.steps, d.first_word); w; w = kel::expand_next(d.steps))
            words.push_back(w);
        words.shrink_to_fit();

        std::mt19937 rng(1);
        while (typed.size() < TYPED_TEXTS) {
            std::string t = words[rng() % words.size()];
            t[rng() % t.size()] = char('A' + rng() % 26);
            typed.push_back(t);
        }
        // The ways must agree on every text before any is timed.
        ok = true;
        for (const std::string& t : typed) {
            const uint32_t at = kel::find_closest(d, t.c_str(), d.first_word, d.last_word);
            found.push_back(at);
            if (at != kel::bisect_closest(d, t.c_str(), d.first_word, d.last_word)) {
                std::fprintf(stderr, "the index and the bisection disagree on %s\n", t.c_str());
                ok = false;
            }
            auto peer = std::lower_bound(words.begin(), words.end(), t, word_less);
            if (peer == words.end()) --peer;
            if (*peer != kel::expand_word(d.steps, at)) {
                std::fprintf(stderr, "disagree on %s: %s / %s\n", t.c_str(), kel::expand_word(d.steps, at), peer->c_str());
                ok = false;
            }
        }
    }
};

loaded_dictionary& dictionary() {
    static loaded_dictionary loaded;
    return loaded;
}

// Bytes per word held by each form: the word area, and the vector's records with
// the heap blocks of the strings too long to sit inside them.
double area_bytes_per_word(const loaded_dictionary& l) {
    return double(l.state.dict.steps.area.size) / double(l.words.size());
}
double vector_bytes_per_word(const loaded_dictionary& l) {
    double bytes = double(l.words.capacity() * sizeof(std::string));
    for (const std::string& w : l.words) {
        const char* data = w.data();
        const char* object = reinterpret_cast<const char*>(&w);
        const bool inside = data >= object && data < object + sizeof(std::string);
        if (!inside) bytes += double(w.capacity() + 1);
    }
    return bytes / double(l.words.size());
}

bool ready(benchmark::State& state, const loaded_dictionary& l) {
    if (!l.ok) state.SkipWithError("the default dictionary did not load, or the lookups disagree");
    return l.ok;
}

void report(benchmark::State& state, const loaded_dictionary& l) {
    state.SetItemsProcessed(state.iterations());
    state.counters["words"] = double(l.words.size());
    state.counters["area_B/word"] = area_bytes_per_word(l);
    state.counters["vector_B/word"] = vector_bytes_per_word(l);
}

using lookup = uint32_t (*)(kel::dictionary&, const char*, uint32_t, uint32_t);

// How far into the area a lookup through the index reads: from the kept record before
// the word found to that word's end, mean and most, over the typed texts.
void report_runs(benchmark::State& state, const loaded_dictionary& l) {
    const kel::record_index& x = l.state.dict.index;
    std::vector<uint32_t> kept;
    for (uint16_t e = 0; e < x.entries; ++e) kept.push_back(uint32_t(kel::huge_get8(x.table, e * 12u + 4) >> 32));
    if (kept.empty()) return;
    double sum = 0, most = 0;
    for (uint32_t found : l.found) {
        const auto at = std::lower_bound(kept.begin(), kept.end(), found);
        const uint32_t from = at == kept.begin() ? kept.front() : *(at - 1);
        const double span = double(found - from) + kel::WORD_MAX;
        sum += span;
        most = std::max(most, span);
    }
    state.counters["run_bytes"] = sum / double(l.found.size());
    state.counters["run_bytes_max"] = most;
}

// One pass over every typed text with each way, in ns per lookup.
double lookup_pass(loaded_dictionary& l, lookup way) {
    kel::dictionary& d = l.state.dict;
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& t : l.typed) benchmark::DoNotOptimize(way(d, t.c_str(), d.first_word, d.last_word));
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / TYPED_TEXTS;
}

double lower_bound_pass(const loaded_dictionary& l) {
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& t : l.typed) {
        auto at = std::lower_bound(l.words.begin(), l.words.end(), t, word_less);
        if (at == l.words.end()) --at;
        benchmark::DoNotOptimize(at);
    }
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / TYPED_TEXTS;
}

// The two ways take turns, pass for pass, so that both see the same machine; the
// best pass of each gives the ratio.
void report_ratio(benchmark::State& state, loaded_dictionary& l, lookup way) {
    const int PASSES = 15;
    double ours = 0, peer = 0;
    for (int k = 0; k < PASSES; ++k) {
        const double a = lookup_pass(l, way);
        const double b = lower_bound_pass(l);
        if (k == 0 || a < ours) ours = a;
        if (k == 0 || b < peer) peer = b;
    }
    state.counters["pass_ns"] = ours;
    state.counters["peer_pass_ns"] = peer;
    state.counters["ratio_to_peer"] = ours / peer;
}

void time_lookups(benchmark::State& state, lookup way) {
    loaded_dictionary& l = dictionary();
    if (!ready(state, l)) return;
    kel::dictionary& d = l.state.dict;
    size_t i = 0;
    probes = 0;
    compares = 0;
    for (auto _ : state) {
        const std::string& t = l.typed[i++ % TYPED_TEXTS];
        benchmark::DoNotOptimize(way(d, t.c_str(), d.first_word, d.last_word));
    }
    state.counters["probes/lookup"] = benchmark::Counter(double(probes), benchmark::Counter::kAvgIterations);
    state.counters["compares/lookup"] = benchmark::Counter(double(compares), benchmark::Counter::kAvgIterations);
    state.counters["index_bytes"] = double(kel::record_index_bytes(d.index));
    state.counters["index_entries"] = double(d.index.entries);
    report_runs(state, l);
    report(state, l);
    report_ratio(state, l, way);
}

void BM_find_closest(benchmark::State& state) { time_lookups(state, kel::find_closest); }
BENCHMARK(BM_find_closest);

void BM_bisect_closest(benchmark::State& state) { time_lookups(state, kel::bisect_closest); }
BENCHMARK(BM_bisect_closest);

void BM_lower_bound_peer(benchmark::State& state) {
    loaded_dictionary& l = dictionary();
    if (!ready(state, l)) return;
    size_t i = 0;
    int64_t compares = 0;
    auto counted_less = [&compares](const std::string& a, const std::string& b) {
        ++compares;
        return word_less(a, b);
    };
    for (auto _ : state) {
        const std::string& t = l.typed[i++ % TYPED_TEXTS];
        auto at = std::lower_bound(l.words.begin(), l.words.end(), t, counted_less);
        if (at == l.words.end()) --at;
        benchmark::DoNotOptimize(at);
    }
    state.counters["probes/lookup"] = benchmark::Counter(double(compares), benchmark::Counter::kAvgIterations);
    report(state, l);
}
BENCHMARK(BM_lower_bound_peer);

// The list shown after a lookup: one word expanded whole, ten stepped.
void BM_fill_list(benchmark::State& state) {
    loaded_dictionary& l = dictionary();
    if (!ready(state, l)) return;
    size_t i = 0;
    for (auto _ : state) {
        kel::fill_list(l.state, l.found[i++ % TYPED_TEXTS]);
        benchmark::DoNotOptimize(l.state.list.list_text[kel::CURRENT_ROW][0]);
    }
    report(state, l);
}
BENCHMARK(BM_fill_list);

}  // namespace
