#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "common/front_coding.h"
#include "common/word_stepping.h"
#include "common_fixtures.h"

namespace {

using kel::NO_WORD;

// The area of the stored words BAND 4AGE 5NNA 4IT, at positions 2, 7, 12 and 17.
struct BandArea : ::testing::Test {
    kel_test::stored_area stored = kel_test::make_area({"BAND", "4AGE", "5NNA", "4IT"});
    kel::word_stepping state;
    void SetUp() override { state.area = stored.area(); }
};

TEST_F(BandArea, WordStartFromAnyByteOfAWord) {
    const struct {
        uint32_t pos, start;
    } cases[] = {
        {2, 2}, {3, 2}, {5, 2}, {6, 2},      // BAND: start, inside, last letter, its NUL
        {7, 7}, {11, 7}, {17, 17}, {20, 17}, // 4AGE on its NUL; 4IT on its NUL
        {NO_WORD, NO_WORD},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pos);
        EXPECT_EQ(kel::word_start(state.area, c.pos), c.start);
    }
}

TEST_F(BandArea, NextAndPreviousStopAtTheEnds) {
    const struct {
        uint32_t pos, next, prev;
    } cases[] = {
        {2, 7, NO_WORD},    // the first word
        {4, 7, NO_WORD},    // from inside it
        {7, 12, 2},
        {14, 17, 7},
        {17, NO_WORD, 12},  // the last word
        {20, NO_WORD, 12},
        {NO_WORD, NO_WORD, NO_WORD},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pos);
        EXPECT_EQ(kel::next_word(state.area, c.pos), c.next);
        EXPECT_EQ(kel::prev_word(state.area, c.pos), c.prev);
    }
}

TEST_F(BandArea, ExpandWordWalksBackToTheWholeWord) {
    const struct {
        uint32_t pos;
        const char* text;
    } cases[] = {
        {2, "BAND"}, {9, "BANDAGE"}, {12, "BANDANNA"}, {20, "BANDIT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pos);
        EXPECT_STREQ(kel::expand_word(state, c.pos), c.text);
    }
    EXPECT_EQ(kel::expand_word(state, NO_WORD), nullptr);
    EXPECT_EQ(state.step_cursor, NO_WORD);  // expand_word leaves the stepping alone
}

TEST_F(BandArea, StepsThroughTheRunAndStaysAtNone) {
    EXPECT_STREQ(kel::expand_first(state, 4), "BAND");
    EXPECT_EQ(state.step_cursor, 2u);
    for (const char* text : {"BANDAGE", "BANDANNA", "BANDIT"}) EXPECT_STREQ(kel::expand_next(state), text);
    EXPECT_EQ(state.step_cursor, 17u);
    EXPECT_EQ(kel::expand_next(state), nullptr);
    EXPECT_EQ(state.step_cursor, NO_WORD);
    EXPECT_EQ(kel::expand_next(state), nullptr);
    EXPECT_EQ(state.step_cursor, NO_WORD);

    EXPECT_STREQ(kel::expand_first(state, 13), "BANDANNA");
    EXPECT_EQ(state.step_cursor, 12u);
    EXPECT_STREQ(kel::expand_next(state), "BANDIT");
    EXPECT_EQ(kel::expand_first(state, NO_WORD), nullptr);
    EXPECT_EQ(state.step_cursor, NO_WORD);
}

TEST(WordStepping, LeadingZeroIsPartOfAWholeWord) {
    kel_test::stored_area stored = kel_test::make_area({"CAT", "0DOG", "2X"});
    kel::word_stepping state;
    state.area = stored.area();
    EXPECT_STREQ(kel::expand_word(state, stored.starts[1]), "0DOG");
    EXPECT_STREQ(kel::expand_word(state, stored.starts[2]), "0DX");
    kel::expand_first(state, stored.starts[0]);
    EXPECT_STREQ(kel::expand_next(state), "0DOG");
    EXPECT_STREQ(kel::expand_next(state), "0DX");
}

TEST(WordStepping, ExpansionAnywhereMatchesSequentialExpansion) {
    const std::vector<std::string> words = kel_test::sample_words(4000, 11);
    kel::word_encoder encoder{};
    std::vector<std::string> records;
    for (const std::string& w : words) records.push_back(kel::encode_word(encoder, w.c_str()));
    kel_test::stored_area stored = kel_test::make_area(records);
    kel::word_stepping state;
    state.area = stored.area();

    const char* stepped = kel::expand_first(state, stored.starts[0]);
    for (size_t i = 0; i < words.size(); ++i) {
        SCOPED_TRACE(words[i]);
        ASSERT_NE(stepped, nullptr);
        EXPECT_EQ(std::string(stepped), words[i]);
        EXPECT_EQ(state.step_cursor, stored.starts[i]);
        // From the word's last byte, so word_start has to find the start.
        const uint32_t last = stored.starts[i] + uint32_t(records[i].size()) - 1;
        EXPECT_EQ(std::string(kel::expand_word(state, last)), words[i]);
        EXPECT_STREQ(state.step_buffer, stepped);  // untouched by expand_word
        stepped = kel::expand_next(state);
    }
    EXPECT_EQ(stepped, nullptr);
}

// Damaged areas: coded words without a whole word before them, shared counts longer
// than the preceding word, records over 20 bytes.  Expansion must stay inside the
// area and the buffers, give at most 20 characters, and jumping to a word must give
// what stepping to it gives.
TEST(WordStepping, DamagedAreasExpandConsistentlyAndBounded) {
    const std::vector<std::vector<std::string>> fixed = {
        {"3AB"},
        {"9XYZ", "2Q"},
        {"AB", "5X", "4Y"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXY", "9123456789012345678901234"},
        {"CAT", "9S"},
    };
    std::vector<std::vector<std::string>> lists = fixed;
    std::mt19937 rng(3);
    const std::string alphabet = "ABC0123456789";
    for (int n = 0; n < 200; ++n) {
        std::vector<std::string> records(size_t(1 + rng() % 30));
        for (std::string& r : records) {
            r.resize(size_t(1 + rng() % 25));
            for (char& c : r) c = alphabet[rng() % alphabet.size()];
        }
        lists.push_back(records);
    }
    for (const std::vector<std::string>& records : lists) {
        SCOPED_TRACE(records[0]);
        kel_test::stored_area stored = kel_test::make_area(records);
        kel::word_stepping state;
        state.area = stored.area();
        const char* stepped = kel::expand_first(state, stored.starts[0]);
        for (size_t i = 0; i < records.size(); ++i) {
            ASSERT_NE(stepped, nullptr);
            EXPECT_LE(std::strlen(stepped), size_t(kel::WORD_MAX));
            EXPECT_EQ(std::string(kel::expand_word(state, stored.starts[i])), std::string(stepped));
            stepped = kel::expand_next(state);
        }
        EXPECT_EQ(stepped, nullptr);
    }
    kel_test::stored_area example = kel_test::make_area(fixed[2]);
    kel::word_stepping state;
    state.area = example.area();
    EXPECT_STREQ(kel::expand_word(state, example.starts[0]), "AB");
    EXPECT_STREQ(kel::expand_word(state, example.starts[2]), "AB");  // the hole ends the text
}

// Garbage where a word area should be (no leading NULs, no closing empty word): every
// operation from every position ends, inside the area, with at most 20 characters.
TEST(WordStepping, GarbageAreaNeverLeavesItsBounds) {
    std::mt19937 rng(5);
    for (int n = 0; n < 20; ++n) {
        std::vector<uint8_t> bytes(size_t(1 + rng() % 200));
        for (uint8_t& b : bytes) b = uint8_t(rng() % 4 == 0 ? 0 : '1' + rng() % 12);
        kel::word_stepping state;
        state.area.block = kel::huge_block_of(bytes.data());
        state.area.size = uint32_t(bytes.size());
        for (uint32_t p = 0; p <= state.area.size + 1; ++p) {
            SCOPED_TRACE(p);
            const uint32_t start = kel::word_start(state.area, p);
            EXPECT_LE(start, state.area.size + 2);
            const uint32_t next = kel::next_word(state.area, p);
            EXPECT_TRUE(next == NO_WORD || next < state.area.size);
            const uint32_t prev = kel::prev_word(state.area, p);
            EXPECT_TRUE(prev == NO_WORD || prev < start);
            EXPECT_LE(std::strlen(kel::expand_word(state, p)), size_t(kel::WORD_MAX));
            if (kel::expand_first(state, p)) {
                int steps = 0;
                while (steps <= 200 && kel::expand_next(state)) {
                    EXPECT_LE(std::strlen(state.step_buffer), size_t(kel::WORD_MAX));
                    ++steps;
                }
                EXPECT_LE(steps, 200);  // each step moves forward, so the walk ends
            }
        }
    }
}

}  // namespace
