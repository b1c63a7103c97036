// The nearest-word search behind F2 against a plain one that weighs every word, the
// distance's costs and cut-off, and the run table that lets the search jump.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "common/char_class.h"
#include "common/collation.h"
#include "dictapp/nearest_word.h"
#include "dictapp/word_list.h"
#include "dictapp/word_runs.h"
#include "tests/dictapp/dictapp_fixture.h"

namespace {

using kel::NO_WORD;
using kel_test::laid_out_dictionary;

TEST(NearestWord, DistanceCostsAnEditTwoAndADoublingOne) {
    const struct {
        const char* word;
        const char* typed;
        int distance;
    } cases[] = {
        {"RECEIVE", "RECEIVE", 0},
        {"RECEIVE", "RECIEVE", 2},    // two neighbours swapped
        {"AB", "BA", 2},
        {"ADDRESS", "ADRESS", 1},     // a doubled letter undoubled
        {"COMMITTEE", "COMITEE", 2},  // two of them
        {"UNTIL", "UNTILL", 1},       // a letter doubled
        {"AAB", "B", 3},              // the second A doubles the first: 2 + 1
        {"BELIEVE", "BELIVE", 2},     // a letter dropped
        {"UNTIL", "UNTILE", 2},       // a letter added
        {"SEPARATE", "SEPERATE", 2},  // a letter changed
        {"WEIRD", "WIERD", 2},
        {"CAT", "DOG", 6},
        {"ABC", "", 6},
        {"", "ABC", 6},
        {"DON'T", "DONT", 0},         // only significant characters count
        {"CO-OP", "COOP", 0},
        {"A B", "AB", 2},             // the space is one
        {"RECEIVE", "RECIEVED", 4},
    };
    kel::nearest_search s;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " / " + c.typed);
        EXPECT_EQ(kel::word_distance(s, c.word, c.typed), c.distance);
    }
}

TEST(NearestWord, CutOffIsOneEditToFourLettersTwoToEightThreeBeyond) {
    const int expected[] = {2, 2, 2, 2, 2, 4, 4, 4, 4, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6};
    for (int16_t length = 0; length <= kel::WORD_MAX; ++length)
        EXPECT_EQ(kel::distance_cutoff(length), expected[length]) << length;
}

TEST(NearestWord, TieDistanceRanksTheLikelierSlipLower) {
    kel::nearest_search s;
    const struct {
        const char* likelier;
        const char* other;
        const char* typed;
    } cases[] = {
        {"WHICH", "WICK", "WICH"},          // a letter left out before one changed
        {"PIECE", "PEACE", "PEICE"},        // two swapped before a vowel changed
        {"SEPARATE", "SEPTRATE", "SEPERATE"},  // a vowel changed before a consonant
        {"REFERRED", "REFEREED", "REFERED"},   // a consonant undoubled before a vowel
        {"BELIEVE", "BELIE", "BELIVE"},     // a letter left out before one typed too many
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(kel::word_distance(s, c.likelier, c.typed), kel::word_distance(s, c.other, c.typed));
        EXPECT_LT(kel::tie_distance(s, c.likelier, c.typed), kel::tie_distance(s, c.other, c.typed));
    }
}

int significant_length(const std::string& t) {
    int n = 0;
    for (char c : t) n += kel::CHAR_CLASS.bits[uint8_t(c)] != 0;
    return n;
}

uint8_t first_significant(const std::string& t) {
    for (char c : t)
        if (kel::CHAR_CLASS.bits[uint8_t(c)] != 0) return uint8_t(c);
    return 0;
}

// The nearest word as plainly as it can be said: every word weighed by distance, then
// the typed first letter, then the tie distance, then the typed length, then order.
size_t plain_nearest(const std::vector<std::string>& words, const std::string& typed) {
    kel::nearest_search s;
    const int n = significant_length(typed);
    if (n == 0) return words.size();
    const int cutoff = kel::distance_cutoff(int16_t(n));
    size_t best = words.size();
    std::tuple<int, int, int, int> best_key;
    for (size_t i = 0; i < words.size(); ++i) {
        if (significant_length(words[i]) == 0) continue;
        const int d = kel::word_distance(s, words[i].c_str(), typed.c_str());
        if (d > cutoff) continue;
        const std::tuple<int, int, int, int> key{d, first_significant(words[i]) != first_significant(typed),
                                                 kel::tie_distance(s, words[i].c_str(), typed.c_str()),
                                                 significant_length(words[i]) != n};
        if (best == words.size() || key < best_key) {
            best = i;
            best_key = key;
        }
    }
    return best;
}

// Misspellings made of the words: letters swapped, doubled, dropped, added, changed,
// one to three at a time, and texts near no word.
std::vector<std::string> misspellings(const std::vector<std::string>& words, size_t count, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<std::string> texts = {"", "-", "'A", "ZZZZZZZZZZZZZZZZZZZ", "QXJQXJ", "A", "AAAAAAAAAAAAAAAAAAAA"};
    while (texts.size() < count) {
        std::string t = words[rng() % words.size()];
        for (int edits = 1 + int(rng() % 3); edits > 0 && !t.empty(); --edits) {
            const size_t at = rng() % t.size();
            switch (rng() % 5) {
                case 0:
                    if (at + 1 < t.size()) std::swap(t[at], t[at + 1]);
                    break;
                case 1: t.insert(at, 1, t[at]); break;
                case 2: t.erase(at, 1); break;
                case 3: t.insert(at, 1, char('A' + rng() % 26)); break;
                default: t[at] = char('A' + rng() % 26); break;
            }
        }
        if (t.size() > 19) t.resize(19);  // the typed line's length
        texts.push_back(t);
    }
    return texts;
}

// The search with and without the run table, and with the list on show as Return
// leaves it or empty, gives the plain answer for every text.
void expect_as_plain(const std::vector<std::string>& words, const std::vector<std::string>& typed) {
    laid_out_dictionary l(kel_test::front_coded(words));
    kel::dict_state& s = l.state;
    for (int with_runs = 0; with_runs < 2; ++with_runs) {
        if (with_runs) kel::build_word_runs(s.dict.runs, s.dict.steps.area, s.dict.first_word);
        for (const std::string& t : typed) {
            SCOPED_TRACE(t + (with_runs ? " with runs" : " without runs"));
            const size_t plain = plain_nearest(words, t);
            const uint32_t expected = plain < words.size() ? l.stored.starts[plain] : NO_WORD;
            kel::clear_list(s.list);
            ASSERT_EQ(kel::nearest_word(s.dict, s.nearest, t.c_str(), s.list), expected)
                << (plain < words.size() ? words[plain] : "none");
            kel::fill_list(s, kel::find_closest(s.dict, t.c_str(), s.dict.first_word, s.dict.last_word));
            ASSERT_EQ(kel::nearest_word(s.dict, s.nearest, t.c_str(), s.list), expected);
        }
    }
}

TEST(NearestWord, FindsWhatWeighingEveryWordFinds) {
    for (size_t count : {1u, 2u, 5u, 60u, 700u, 3000u}) {
        SCOPED_TRACE(count);
        const std::vector<std::string> words = kel_test::sample_words(count, uint32_t(count) + 40);
        expect_as_plain(words, misspellings(words, count < 700 ? 150 : 60, uint32_t(count)));
    }
}

// Words whose first characters are not two letters: a space (before every letter),
// punctuation among the first two, a letter alone, a code page letter after Z, and
// letters that repeat, so that some runs hold one word and the cheap doubling counts.
TEST(NearestWord, FindsWordsOutsideTheLetterRunsToo) {
    std::mt19937 rng(3);
    const std::string alphabet = "AABBZ-' \xC1";
    for (int n = 0; n < 30; ++n) {
        std::vector<std::string> words;
        for (int i = 0; i < 1 + int(rng() % 80); ++i) {
            std::string w(1 + rng() % 6, ' ');
            for (char& c : w) c = alphabet[rng() % alphabet.size()];
            words.push_back(w);
        }
        std::sort(words.begin(), words.end(),
                  [](const std::string& a, const std::string& b) { return kel::word_compare(a.c_str(), b.c_str()) < 0; });
        words.erase(std::unique(words.begin(), words.end(),
                                [](const std::string& a, const std::string& b) {
                                    return kel::word_compare(a.c_str(), b.c_str()) == 0;
                                }),
                    words.end());
        std::vector<std::string> typed = {"", "A", "B", "AB", "BA", "ZZ", " A", "\xC1", "A\xC1", "AAB", "BBBB"};
        for (int i = 0; i < 20; ++i) {
            std::string t(1 + rng() % 7, ' ');
            for (char& c : t) c = alphabet[rng() % alphabet.size()];
            typed.push_back(t);
        }
        expect_as_plain(words, typed);
    }
}

// A run of one word (AC), runs with none (AE to AZ), a letter alone (A, B) and a
// hyphen among the first two characters (A-D, in the AD run).
TEST(WordRuns, StartsOfRunsOfOneWordAndNone) {
    const std::vector<std::string> words = {"A",  "AARDVARK", "ABACUS", "ABBEY", "ACE", "A-D", "ADD",
                                            "ADDER", "B", "BY",    "CAB",   "CABS"};
    laid_out_dictionary l(kel_test::front_coded(words));
    kel::dictionary& d = l.state.dict;
    kel::build_word_runs(d.runs, d.steps.area, d.first_word);
    auto at = [&](size_t i) { return l.stored.starts[i]; };
    EXPECT_EQ(d.runs.built, 1);
    EXPECT_EQ(d.runs.start[kel::letter_key('A')], at(0));
    EXPECT_EQ(d.runs.start[kel::pair_key('A', 'A')], at(1));
    EXPECT_EQ(d.runs.start[kel::pair_key('A', 'B')], at(2));
    EXPECT_EQ(d.runs.start[kel::pair_key('A', 'C')], at(4));
    EXPECT_EQ(d.runs.start[kel::key_after_pair('A', 'C')], at(5));  // the AD run, A-D first
    for (uint8_t second = 'E'; second <= 'Z'; ++second) EXPECT_EQ(d.runs.start[kel::pair_key('A', second)], at(8));
    EXPECT_EQ(d.runs.start[kel::key_after_letter('A')], at(8));
    EXPECT_EQ(d.runs.start[kel::pair_key('B', 'A')], at(9));
    EXPECT_EQ(d.runs.start[kel::pair_key('B', 'Y')], at(9));
    EXPECT_EQ(d.runs.start[kel::pair_key('C', 'A')], at(10));
    EXPECT_EQ(d.runs.start[kel::key_after_pair('C', 'A')], NO_WORD);
    EXPECT_EQ(d.runs.start[kel::RUN_KEYS - 1], NO_WORD);

    // The search jumps over the runs around ACE and still finds the one word of its
    // run, and the words it passes on the way (A-D is AD itself).
    const struct {
        const char* typed;
        size_t word;
    } cases[] = {{"AEC", 4}, {"ACEE", 4}, {"ACCE", 4}, {"AD", 5}, {"ADDDR", 7}, {"ABBY", 3}, {"BYY", 9}, {"CABBS", 11}, {"AAA", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        kel::clear_list(l.state.list);
        EXPECT_EQ(kel::nearest_word(d, l.state.nearest, c.typed, l.state.list), at(c.word));
    }
}

// In an area out of order the table still names words of the area, each at or after
// the last, so a search that follows it stays inside.
TEST(WordRuns, OutOfOrderAreaGivesStartsInsideIt) {
    const std::vector<std::string> words = {"ZZ", "AB", "MM", "5", "AC", "BB"};
    laid_out_dictionary l(words);
    kel::dictionary& d = l.state.dict;
    kel::build_word_runs(d.runs, d.steps.area, d.first_word);
    uint32_t last = 0;
    for (int16_t key = 0; key < kel::RUN_KEYS; ++key) {
        const uint32_t start = d.runs.start[key];
        if (start == NO_WORD) continue;
        EXPECT_GE(start, last) << key;
        EXPECT_LT(start, d.steps.area.size) << key;
        last = start;
    }
}

}  // namespace
