// The closest-match lookup against a plain sorted list, the list around a word, its
// moves and the display case; damaged word areas never hang or leave their bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/char_class.h"
#include "common/collation.h"
#include "dictapp/nearest_word.h"
#include "dictapp/record_index.h"
#include "dictapp/word_list.h"
#include "dictapp/word_runs.h"
#include "tests/dictapp/dictapp_fixture.h"

namespace {

using kel::NO_WORD;
using kel_test::laid_out_dictionary;

// The first word that sorts at or after the target, else the last: by a linear scan.
size_t closest_index(const std::vector<std::string>& words, const std::string& target) {
    for (size_t i = 0; i < words.size(); ++i)
        if (kel::word_compare(words[i].c_str(), target.c_str()) >= 0) return i;
    return words.size() - 1;
}

std::string lower(std::string s) {
    kel::lower_case_word(s.data());
    return s;
}

// Texts typed against a word list: every word, a prefix of it, it with one letter
// changed and with a letter added, and texts before and after them all.
std::vector<std::string> typed_texts(const std::vector<std::string>& words, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<std::string> texts = {"", "A", "ZZZZ", "ZZZZZZZZZZZZZZZZZZZ", "-", "'", "A-"};
    for (const std::string& w : words) {
        texts.push_back(w);
        texts.push_back(w.substr(0, rng() % (w.size() + 1)));
        std::string changed = w;
        changed[rng() % changed.size()] = char('A' + rng() % 26);
        texts.push_back(changed);
        if (w.size() < 19) texts.push_back(w + char('A' + rng() % 26));
    }
    return texts;
}

TEST(FindClosest, AgreesWithAPlainSortedList) {
    for (size_t count : {1u, 2u, 3u, 7u, 60u, 3000u}) {
        std::vector<std::string> words = kel_test::sample_words(count, uint32_t(count));
        SCOPED_TRACE(words.size());
        laid_out_dictionary l(kel_test::front_coded(words));
        kel::dictionary& d = l.state.dict;
        for (const std::string& t : typed_texts(words, 17)) {
            SCOPED_TRACE(t);
            const uint32_t found = kel::find_closest(d, t.c_str(), d.first_word, d.last_word);
            ASSERT_EQ(found, l.stored.starts[closest_index(words, t)]);
        }
    }
}

TEST(FindClosest, PassesOverPunctuationAndPrefersTheShorter) {
    const std::vector<std::string> words = {"DOG", "DON'T", "DONUT", "DOVE"};
    laid_out_dictionary l(kel_test::front_coded(words));
    kel::dictionary& d = l.state.dict;
    const struct {
        const char* typed;
        size_t word;
    } cases[] = {{"DONT", 1}, {"DON", 1}, {"DON'T", 1}, {"DO-NU", 2}, {"DONUTS", 3}, {"DOGE", 1}, {"", 0}, {"ZZ", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(kel::find_closest(d, c.typed, d.first_word, d.last_word), l.stored.starts[c.word]);
    }
}

// A lookup's expansions build on one another, but nothing of them may outlast it: the
// area rewritten in place afterwards (the same block and size, as a reload into the
// same memory would leave it) must expand as it now stands.
TEST(FindClosest, LeavesNothingOfItsProbesBehind) {
    std::vector<std::string> words = kel_test::sample_words(400, 5);
    laid_out_dictionary l(kel_test::front_coded(words));
    kel::dictionary& d = l.state.dict;
    auto rotate = [](char c) { return c >= 'A' && c <= 'Z' ? char('A' + (c - 'A' + 1) % 26) : c; };
    const std::vector<std::string> typed = typed_texts(std::vector<std::string>(words.begin(), words.begin() + 40), 3);
    for (const std::string& t : typed) {
        SCOPED_TRACE(t);
        kel::find_closest(d, t.c_str(), d.first_word, d.last_word);
        // Every letter one further on: the coding stays, each word comes out rotated.
        for (uint8_t& b : l.stored.bytes) b = uint8_t(rotate(char(b)));
        for (std::string& w : words) std::transform(w.begin(), w.end(), w.begin(), rotate);
        for (size_t i = 0; i < words.size(); ++i)
            ASSERT_EQ(kel::expand_word(d.steps, l.stored.starts[i]), words[i]) << i;
    }
}

// The list shows words[current - 5 .. current + 5] where they exist, in the display case.
void expect_list(const kel::dict_state& s, const laid_out_dictionary& l, const std::vector<std::string>& words,
                 size_t current) {
    SCOPED_TRACE("current " + std::to_string(current));
    for (int row = 0; row < kel::LIST_ROWS; ++row) {
        SCOPED_TRACE(row);
        const long index = long(current) + row - kel::CURRENT_ROW;
        if (index < 0 || index >= long(words.size())) {
            EXPECT_EQ(s.list.list_word[row], NO_WORD);
            EXPECT_STREQ(s.list.list_text[row], "");
        } else {
            EXPECT_EQ(s.list.list_word[row], l.stored.starts[size_t(index)]);
            const std::string& w = words[size_t(index)];
            EXPECT_EQ(s.list.list_text[row], s.list.display_upper ? w : lower(w));
        }
    }
}

struct ThirtyWords : ::testing::Test {
    std::vector<std::string> words = [] {
        std::vector<std::string> w = kel_test::sample_words(60, 7);
        w.resize(30);
        return w;
    }();
    laid_out_dictionary l{kel_test::front_coded(words)};
    kel::dict_state& s = l.state;
};

TEST_F(ThirtyWords, FillListAtBothEndsAndInTheMiddle) {
    for (size_t current : {0u, 1u, 4u, 5u, 15u, 24u, 25u, 28u, 29u}) {
        kel::fill_list(s, l.stored.starts[current]);
        expect_list(s, l, words, current);
    }
    kel::fill_list(s, NO_WORD);
    expect_list(s, l, words, 0);
}

TEST_F(ThirtyWords, MovesStopAtTheEnds) {
    using op = void (*)(kel::dict_state&);
    const struct {
        const char* name;
        op move;
        size_t from, to;
    } cases[] = {
        {"word_up", kel::word_up, 0, 0},          {"word_up", kel::word_up, 1, 0},
        {"word_up", kel::word_up, 15, 14},        {"word_down", kel::word_down, 29, 29},
        {"word_down", kel::word_down, 28, 29},    {"word_down", kel::word_down, 15, 16},
        {"page_up", kel::page_up, 0, 0},          {"page_up", kel::page_up, 2, 0},
        {"page_up", kel::page_up, 5, 0},          {"page_up", kel::page_up, 6, 0},
        {"page_up", kel::page_up, 7, 1},          {"page_up", kel::page_up, 15, 9},
        {"page_down", kel::page_down, 29, 29},    {"page_down", kel::page_down, 26, 29},
        {"page_down", kel::page_down, 23, 29},    {"page_down", kel::page_down, 22, 28},
        {"page_down", kel::page_down, 15, 21},    {"go_first", kel::go_first, 15, 0},
        {"go_last", kel::go_last, 15, 29},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " from " + std::to_string(c.from));
        kel::fill_list(s, l.stored.starts[c.from]);
        c.move(s);
        expect_list(s, l, words, c.to);
    }
}

TEST(WordList, OneWordStaysInTheMiddleRow) {
    const std::vector<std::string> words = {"ONLY"};
    laid_out_dictionary l(words);
    kel::dict_state& s = l.state;
    kel::fill_list(s, s.dict.first_word);
    for (auto move : {kel::word_up, kel::word_down, kel::page_up, kel::page_down, kel::go_first, kel::go_last}) {
        move(s);
        expect_list(s, l, words, 0);
    }
}

TEST(WordList, DisplayCaseConvertsTheListAndTheInputLine) {
    const std::vector<std::string> words = {"CAN'T", "CO-OP", "COOP", "DOG"};
    laid_out_dictionary l(kel_test::front_coded(words));
    kel::dict_state& s = l.state;
    kel::fill_list(s, l.stored.starts[1]);  // display_upper starts at 0
    expect_list(s, l, words, 1);
    std::strcpy(s.list.input_text, "co-o'p");
    s.list.input_len = 6;

    kel::set_display_case(s.list, 1);
    EXPECT_EQ(s.list.display_upper, 1);
    expect_list(s, l, words, 1);
    EXPECT_STREQ(s.list.input_text, "CO-O'P");

    kel::set_display_case(s.list, 0);
    EXPECT_EQ(s.list.display_upper, 0);
    expect_list(s, l, words, 1);
    EXPECT_STREQ(s.list.input_text, "co-o'p");

    kel::set_display_case(s.list, 1);
    kel::word_down(s);  // a refilled list takes the case in force
    expect_list(s, l, words, 2);
}

TEST(WordList, TheListsCaseFollowsTheDictionaryClasses) {
    kel::word_list list{};
    char text[] = "aZ-'09 \xE1\xC1\x7B";
    list.display_upper = 1;
    kel::display_case_in_place(list, text);
    EXPECT_STREQ(text, "AZ-'09 \xC1\xC1\x7B");
    list.display_upper = 0;
    kel::display_case_in_place(list, text);
    EXPECT_STREQ(text, "az-'09 \xE1\xE1\x7B");
}

// Every lookup, F2's search (without and with the run table), fill and move over `s`
// stays inside the area and the texts' bounds.
void expect_bounded(kel::dict_state& s, const std::vector<std::string>& typed);

// Whether a walk over the records meets one the index keeps: not empty, not coded,
// before an empty word after the first ends the list.
bool has_whole_record(const std::vector<std::string>& records) {
    for (size_t i = 0; i < records.size(); ++i) {
        const std::string& r = records[i];
        if (!r.empty() && (r[0] < '1' || r[0] > '9')) return true;
        if (r.empty() && i > 0) return false;
    }
    return false;
}

// The same with lookups bisecting the area, then through an index built over it,
// which has entries wherever the area has a whole record.
void expect_bounded_everywhere(kel::dict_state& s, const std::vector<std::string>& typed,
                               const std::vector<std::string>& records) {
    s.dict.index = kel::record_index{};  // whatever the loader built
    expect_bounded(s, typed);
    kel::build_record_index(s.dict);
    ASSERT_EQ(s.dict.index.entries > 0, has_whole_record(records));
    expect_bounded(s, typed);
}

void expect_bounded(kel::dict_state& s, const std::vector<std::string>& typed) {
    const uint32_t size = s.dict.steps.area.size;
    auto check_list = [&] {
        ASSERT_NE(s.list.list_word[kel::CURRENT_ROW], NO_WORD);
        for (int row = 0; row < kel::LIST_ROWS; ++row) {
            EXPECT_TRUE(s.list.list_word[row] == NO_WORD || s.list.list_word[row] < size);
            EXPECT_LE(std::strlen(s.list.list_text[row]), size_t(kel::WORD_MAX));
        }
    };
    for (const std::string& t : typed) {
        SCOPED_TRACE(t);
        const uint32_t found = kel::find_closest(s.dict, t.c_str(), s.dict.first_word, s.dict.last_word);
        EXPECT_TRUE(found == NO_WORD || found < size);
        kel::fill_list(s, found);
        check_list();
        for (int with_runs = 0; with_runs < 2; ++with_runs) {
            if (with_runs) kel::build_word_runs(s.dict.runs, s.dict.steps.area, s.dict.first_word);
            const uint32_t nearest = kel::nearest_word(s.dict, s.nearest, t.c_str(), s.list);
            EXPECT_TRUE(nearest == NO_WORD || nearest < size);
            if (nearest != NO_WORD) kel::fill_list(s, nearest);
            check_list();
            s.dict.runs.built = 0;
        }
        for (auto move : {kel::word_up, kel::page_up, kel::word_down, kel::page_down, kel::go_last, kel::page_up,
                          kel::go_first, kel::page_down}) {
            move(s);
            check_list();
        }
    }
}

std::vector<std::string> random_texts(std::mt19937& rng, const std::string& alphabet, size_t count) {
    std::vector<std::string> texts = {"", "ZZZZ"};
    while (texts.size() < count) {
        std::string t(1 + rng() % 19, ' ');
        for (char& c : t) c = alphabet[rng() % alphabet.size()];
        texts.push_back(t);
    }
    return texts;
}

// Damaged areas a file can bring: coded words with no whole word before them, shared
// counts beyond the previous word, texts that would grow past 20 characters, empty
// words inside the list, and (laid out by hand) an area cut before its closing NULs.
// Each area sits in a buffer of exactly its size, so a read past it is caught.
TEST(WordList, DamagedAreasNeverHangOrLeaveTheArea) {
    std::vector<std::vector<std::string>> lists = {
        {"3ABC"},
        {"3ABC", "DOG"},
        {"AB", "9XYZ", "9Q"},
        {"ABCDEFGHIJKLMNOPQRST", "9UVWXYZABCDEFGHIJKL", "9" + std::string(19, 'Z')},
        {"CAT", "", "DOG", "EMU"},
        {"", "CAT", "DOG"},
        {"CAT", "DOG", ""},
        {"", ""},
        {"ZZ", "AA", "MM", "5", "BB"},  // not in order
    };
    std::mt19937 rng(9);
    for (int n = 0; n < 100; ++n) {
        std::vector<std::string> records(1 + rng() % 40);
        for (std::string& r : records) {
            r.resize(rng() % 22);
            for (char& c : r) c = "AB91"[rng() % 4];
        }
        lists.push_back(records);
    }
    const std::vector<std::string> typed = random_texts(rng, "ABZ9-'", 40);
    pc::test_pc pc;  // the index's memory
    for (const std::vector<std::string>& records : lists) {
        const kel_test::stored_area stored = kel_test::make_area(records);
        // Whole, without the closing empty word, and without the last word's NUL too.
        for (size_t cut : {0u, 1u, 2u}) {
            SCOPED_TRACE(records[0] + " cut " + std::to_string(cut));
            const size_t size = stored.bytes.size() - cut;
            std::unique_ptr<uint8_t[]> bytes(new uint8_t[size]);
            std::copy(stored.bytes.begin(), stored.bytes.begin() + long(size), bytes.get());
            kel::dict_state s;
            s.dict.steps.area.block = kel::huge_block_of(bytes.get());
            s.dict.steps.area.size = uint32_t(size);
            s.dict.first_word = 2;
            // Cut through an empty last word, the last word is the byte left before it.
            s.dict.last_word = std::min(stored.starts.back(), uint32_t(size - 1));
            expect_bounded_everywhere(s, typed, records);
        }
    }
}

// The same through the loader, which takes such files as they are.
TEST(WordList, DamagedFilesLoadAndStayBounded) {
    const std::vector<std::vector<std::string>> lists = {
        {"3ABC", "DOG"},
        {"AB", "9XYZ", "9Q"},
        {"CAT", "", "DOG", "EMU"},
        {"", "CAT"},
        {std::string(19, 'A'), "9" + std::string(18, 'B'), "9" + std::string(18, 'C')},
    };
    std::mt19937 rng(4);
    const std::vector<std::string> typed = random_texts(rng, "ABCDZ-'", 30);
    for (const std::vector<std::string>& records : lists) {
        SCOPED_TRACE(records[0]);
        kel_test::dict_on_pc pc;
        // A byte size with room to spare: the spare bytes are never part of the area.
        pc.folder.write("KELSMALL.DCT",
                        kel_test::dct_file(std::to_string(records.size()), "500", records));
        ASSERT_EQ(pc.load(), 0);
        expect_bounded_everywhere(pc.state, typed, records);
    }
}

}  // namespace
