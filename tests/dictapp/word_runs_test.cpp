// The table of runs the loader fills as it reads the words must be the one a walk
// over the loaded area builds (build_word_runs, the stepping's own expansions): on
// real word lists, on random front-coded ones, and on damaged files whose words the
// stepping reads in its own way (a coded first word, empty words, prefixes longer
// than the word before, cut words).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

#include "dictapp/word_runs.h"
#include "tests/dictapp/dictapp_fixture.h"

namespace kel_test {
namespace {

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Loads the file as keldict does, in extended memory or not, and compares its table
// with a fresh walk over the area it loaded.
void expect_runs_of_a_walk(const std::string& file, bool extended) {
    dict_on_pc pc;
    if (!extended) pc.command_tail("NOXMS");
    pc.folder.write("KELSMALL.DCT", file);
    ASSERT_EQ(pc.load(), 0) << pc.host.teletype;
    ASSERT_EQ(pc.state.dict.runs.built, 1);
    kel::word_runs walked;
    kel::build_word_runs(walked, pc.state.dict.steps.area, pc.state.dict.first_word);
    for (int16_t key = 0; key < kel::RUN_KEYS; ++key)
        ASSERT_EQ(pc.state.dict.runs.start[key], walked.start[key]) << "key " << key;
}

// Random words of letters with a few apostrophes, hyphens, digits and spaces, sorted
// and coded as the builder codes them.
std::vector<std::string> random_records(std::mt19937& random, size_t count) {
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const std::string others = "'- 0123456789";
    std::vector<std::string> words;
    std::uniform_int_distribution<int> length(1, 22);
    std::uniform_int_distribution<int> pick(0, 99);
    for (size_t i = 0; i < count; ++i) {
        std::string w;
        const int n = length(random);
        for (int j = 0; j < n; ++j)
            w += pick(random) < 90 ? letters[size_t(pick(random)) % 4 + size_t(j % 3)] : others[size_t(pick(random)) % others.size()];
        words.push_back(w);
    }
    std::sort(words.begin(), words.end(), [](const std::string& a, const std::string& b) {
        return kel::word_compare(a.c_str(), b.c_str()) < 0;
    });
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return front_coded(words);
}

TEST(WordRuns, TheLoadersTableIsTheOneAWalkOverTheAreaBuilds) {
    struct file_case {
        const char* name;
        std::vector<std::string> records;
    };
    const file_case cases[] = {
        {"plain words", {"ABLE", "ACE", "BAKER", "BE", "C", "CHARLIE", "DOG", "EASEL", "EASY", "FOX", "ZZ"}},
        {"coded words", front_coded({"DOG", "DOGE", "DOGMA", "DON'T", "DONE", "DOOR", "E", "EAR", "EARS"})},
        {"an apostrophe before the second letter", front_coded({"A", "A'B", "A'BC", "AB", "ABC", "B'", "B'A"})},
        {"a coded first word", {"3ABC", "2X", "DEF", "3G"}},
        {"an empty first word", {"", "ABC", "3D", "XY"}},
        {"an empty word later", {"ABC", "3D", "", "XYZ", "ZZ"}},
        {"a prefix longer than the word before", {"AB", "5CD", "9E", "F"}},
        {"words cut at 19 characters", {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "9QQQQQQQQQQQQQQQQQQQQQQQ", "B"}},
        {"digits, spaces and signs first", {"0", "1 A", "A B", "A-B", "[", "~"}},
    };
    for (const file_case& c : cases) {
        for (const bool extended : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (extended ? ", extended memory" : ", NOXMS"));
            expect_runs_of_a_walk(dct_file(c.records), extended);
        }
    }
    std::mt19937 random(2027);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("random list " + std::to_string(round));
        expect_runs_of_a_walk(dct_file(random_records(random, 3000)), round % 2 == 0);
    }
}

TEST(WordRuns, TheLoadersTableOnTheWordListsTheBuildMade) {
    for (const char* path : {KEL_DEFAULT_DICTIONARY, KEL_LARGE_DICTIONARY}) {
        if (std::string(path).empty()) continue;
        SCOPED_TRACE(path);
        expect_runs_of_a_walk(file_bytes(path), true);
    }
}

}  // namespace
}  // namespace kel_test
