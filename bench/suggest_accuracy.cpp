// F2 over a list of common misspellings: how often the meant word lands in the middle
// row (top-1) and among the eleven words shown, and how long one F2 takes.
//
//   suggest_accuracy <misspellings file> [kept pairs file] [--misses]
//
// Each line of the file is a misspelling and the word meant; lines starting with '#'
// are notes.  Pairs whose word is not in the build's default dictionary
// (KELSMALL.DCT in the build folder, the parent of this program's folder) are left
// out; the pairs kept are written to the second file, for the peers' run.  One query
// is what F2 does in the window: the lookup Return makes, the list filled around it,
// the nearest-word search and the list filled again.  Each query runs 31 times and
// its time is the median of those; the report gives the median, the 90th percentile
// and the worst of the queries' times.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bench/default_dictionary.h"
#include "common/char_class.h"
#include "common/word_stepping.h"
#include "dictapp/dict_state.h"
#include "dictapp/nearest_word.h"
#include "dictapp/word_list.h"

namespace {

const int REPEATS = 31;

std::string upper(std::string s) {
    kel::upper_case_word(s.data());
    return s;
}

struct pair {
    std::string typed, meant;  // upper case
};

// What F2 does between the key and the redraw.
void f2(kel::dict_state& s, const std::string& typed) {
    kel::dictionary& d = s.dict;
    kel::fill_list(s, kel::find_closest(d, typed.c_str(), d.first_word, d.last_word));
    const uint32_t nearest = kel::nearest_word(d, s.nearest, typed.c_str(), s.list);
    if (nearest != kel::NO_WORD) kel::fill_list(s, nearest);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <misspellings file> [kept pairs file] [--misses]\n", argv[0]);
        return 2;
    }
    const bool show_misses = argc > 2 && std::strcmp(argv[argc - 1], "--misses") == 0;
    const char* kept_name = argc > 2 && std::strcmp(argv[2], "--misses") != 0 ? argv[2] : nullptr;

    pc::test_pc machine;
    kel::dict_state state;
    const std::filesystem::path list_file = std::filesystem::absolute(argv[1]);
    if (!bench::load_default_dictionary(machine, state.dict)) return 1;
    kel::dictionary& d = state.dict;
    std::set<std::string> words;
    for (const char* w = kel::expand_first(d.steps, d.first_word); w; w = kel::expand_next(d.steps)) words.insert(w);

    std::ifstream in(list_file);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", list_file.c_str());
        return 1;
    }
    std::vector<pair> pairs;
    size_t listed = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        pair p;
        if (!(fields >> p.typed >> p.meant)) continue;
        ++listed;
        p.typed = upper(p.typed);
        p.meant = upper(p.meant);
        if (words.count(p.meant) != 0) pairs.push_back(p);
    }
    if (kept_name != nullptr) {
        std::ofstream kept(kept_name);
        for (const pair& p : pairs) kept << p.typed << ' ' << p.meant << '\n';
    }

    size_t top1 = 0, shown = 0;
    std::vector<double> times;
    double worst = 0;
    std::string worst_typed;
    for (const pair& p : pairs) {
        f2(state, p.typed);
        const std::string middle = upper(state.list.list_text[kel::CURRENT_ROW]);
        bool among = false;
        for (int row = 0; row < kel::LIST_ROWS; ++row)
            if (upper(state.list.list_text[row]) == p.meant) among = true;
        top1 += middle == p.meant;
        shown += among;
        if (show_misses && middle != p.meant)
            std::printf("  miss: %-16s -> %-16s (meant %s%s)\n", p.typed.c_str(), middle.c_str(), p.meant.c_str(),
                        among ? ", shown" : "");

        std::vector<double> runs;
        for (int r = 0; r < REPEATS; ++r) {
            const auto t0 = std::chrono::steady_clock::now();
            f2(state, p.typed);
            const auto t1 = std::chrono::steady_clock::now();
            runs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        }
        std::nth_element(runs.begin(), runs.begin() + REPEATS / 2, runs.end());
        const double t = runs[REPEATS / 2];
        times.push_back(t);
        if (t > worst) {
            worst = t;
            worst_typed = p.typed;
        }
    }
    if (pairs.empty()) {
        std::fprintf(stderr, "no pair's word is in the dictionary\n");
        return 1;
    }
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    const double n = double(pairs.size());
    std::printf("keldict F2: %zu pairs of %zu listed (%zu words in KELSMALL.DCT)\n", pairs.size(), listed,
                words.size());
    std::printf("  top-1 %.1f %% (%zu), within the 11 shown %.1f %% (%zu)\n", 100.0 * double(top1) / n, top1,
                100.0 * double(shown) / n, shown);
    const double p90 = sorted[sorted.size() * 9 / 10];
    std::printf("  time per query: median %.1f us, 90th percentile %.1f us, worst %.1f us (%s)\n", median, p90, worst,
                worst_typed.c_str());
    std::printf("  memory beside the word area: %zu bytes (run table %zu, search rows %zu)\n",
                sizeof(kel::word_runs) + sizeof(kel::nearest_search), sizeof(kel::word_runs),
                sizeof(kel::nearest_search));
    return 0;
}
