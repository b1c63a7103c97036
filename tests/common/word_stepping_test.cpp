#include <gtest/gtest.h>

#include <algorithm>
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

// The stepping and expansion read byte by byte, as plainly as they can be said, over
// the same bytes: outside them every position reads as NUL, and positions wrap.
struct plain_walk {
    const std::vector<uint8_t>& bytes;

    uint8_t at(uint32_t p) const { return p < bytes.size() ? bytes[p] : 0; }
    uint32_t start(uint32_t p) const {
        if (p == NO_WORD) return NO_WORD;
        if (at(p) == 0) --p;
        while (at(p) != 0) --p;
        return p + 1;
    }
    uint32_t next(uint32_t p) const {
        if (p == NO_WORD) return NO_WORD;
        while (at(p) != 0) ++p;
        ++p;
        return at(p) == 0 ? NO_WORD : p;
    }
    uint32_t prev(uint32_t p) const {
        if (p == NO_WORD) return NO_WORD;
        uint32_t q = start(p) - 2;
        if (at(q) == 0) return NO_WORD;
        while (at(q) != 0) --q;
        return q + 1;
    }
    static int digit(uint8_t c) { return c >= '1' && c <= '9' ? c - '0' : 0; }
    uint32_t next_sharing_less(uint32_t p, int count) const {
        uint32_t q = next(p);
        while (q != NO_WORD && digit(at(q)) >= count) q = next(q);
        return q;
    }
    // Walks back word by word until the shared characters are filled; those no word
    // supplies stay NUL, which ends the text.
    std::string expand(uint32_t p) const {
        const uint32_t q = start(p);
        const int k = digit(at(q));
        char buf[kel::WORD_MAX + 2] = {};
        int remaining = k;
        for (uint32_t r = q; remaining > 0;) {
            r = prev(r);
            if (r == NO_WORD) break;
            const int j = digit(at(r));
            const uint32_t text = j > 0 ? r + 1 : r;
            if (j < remaining) {
                for (int i = 0; i < remaining - j && at(text + uint32_t(i)) != 0; ++i)
                    buf[j + i] = char(at(text + uint32_t(i)));
                remaining = j;
            }
        }
        int length = k;
        for (uint32_t from = k > 0 ? q + 1 : q; length < kel::WORD_MAX && at(from) != 0; ++from)
            buf[length++] = char(at(from));
        buf[length] = '\0';
        return buf;
    }
};

// Word areas of every kind: well-formed front coding, damaged records, and bytes with
// no structure at all, from a handful of bytes (all read near an edge) to a few
// hundred.  The bytes include the neighbours of the digits ('/', ':'), 0x01 and the
// values with the top bit set, which a test of several bytes at once can mistake.
std::vector<std::vector<uint8_t>> assorted_areas(uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<std::vector<uint8_t>> areas;
    for (size_t count : {1u, 2u, 5u, 40u, 400u}) {
        kel::word_encoder encoder{};
        std::vector<std::string> records;
        for (const std::string& w : kel_test::sample_words(count, uint32_t(count) + seed))
            records.push_back(kel::encode_word(encoder, w.c_str()));
        areas.push_back(kel_test::make_area(records).bytes);
    }
    const std::string record_bytes = "AB19050\x01\xB1\xFF:/";
    for (int n = 0; n < 60; ++n) {
        std::vector<std::string> records(size_t(1 + rng() % 40));
        for (std::string& r : records) {
            r.resize(size_t(rng() % 24));
            for (char& c : r) c = record_bytes[rng() % record_bytes.size()];
        }
        areas.push_back(kel_test::make_area(records).bytes);
    }
    const uint8_t garbage_bytes[] = {0, 0, 0, '1', '5', '9', '0', 'A', ':', '/', 0x01, 0x7F, 0x80, 0xB1, 0xFF};
    for (int n = 0; n < 60; ++n) {
        std::vector<uint8_t> bytes(size_t(1 + rng() % (n < 20 ? 12 : 300)));
        for (uint8_t& b : bytes) b = garbage_bytes[rng() % sizeof garbage_bytes];
        areas.push_back(bytes);
    }
    return areas;
}

kel::word_area area_of(std::vector<uint8_t>& bytes) {
    kel::word_area a;
    a.block = kel::huge_block_of(bytes.data());
    a.size = uint32_t(bytes.size());
    return a;
}

// Every operation from every position in and around the area, and from positions that
// wrap, against the plain byte walk.
TEST(WordStepping, AgreesWithAPlainByteWalkEverywhere) {
    for (std::vector<uint8_t>& bytes : assorted_areas(21)) {
        const plain_walk plain{bytes};
        kel::word_stepping state;
        state.area = area_of(bytes);
        std::vector<uint32_t> positions;
        for (uint32_t p = 0; p <= state.area.size + 9; ++p) positions.push_back(p);
        for (uint32_t p : {NO_WORD - 9, NO_WORD - 2, NO_WORD - 1}) positions.push_back(p);
        // In no order, so that no expansion finds the buffer as the one before left it.
        std::shuffle(positions.begin(), positions.end(), std::mt19937(uint32_t(bytes.size())));
        for (uint32_t p : positions) {
            SCOPED_TRACE("size " + std::to_string(bytes.size()) + " pos " + std::to_string(p));
            ASSERT_EQ(kel::word_start(state.area, p), plain.start(p));
            ASSERT_EQ(kel::next_word(state.area, p), plain.next(p));
            ASSERT_EQ(kel::prev_word(state.area, p), plain.prev(p));
            ASSERT_EQ(std::string(kel::expand_word(state, p)), plain.expand(p));
            for (int16_t count = 1; count <= kel::MAX_SHARED_PREFIX; ++count)
                ASSERT_EQ(kel::next_word_sharing_less(state.area, p, count), plain.next_sharing_less(p, count))
                    << "count " << count;
        }
    }
}

// With remembering on, expansions build on earlier ones.  Probes as a bisection makes
// them (each at the start of the word holding a midpoint, the range closing in from
// either side), probes anywhere, a probe repeated, and stepping in between must all
// give what the plain walk gives; turning remembering on again forgets, so the area
// may change while it is off.
TEST(WordStepping, RememberedExpansionsGiveTheFreshResult) {
    std::mt19937 rng(8);
    for (std::vector<uint8_t>& bytes : assorted_areas(22)) {
        const plain_walk plain{bytes};
        kel::word_stepping state;
        state.area = area_of(bytes);
        const uint32_t size = state.area.size;
        auto expect_fresh = [&](uint32_t p) {
            SCOPED_TRACE("size " + std::to_string(size) + " pos " + std::to_string(p));
            ASSERT_EQ(std::string(kel::expand_word(state, p)), plain.expand(p));
        };
        for (int round = 0; round < 2; ++round) {
            kel::remember_expansions(state, 1);
            for (int lookup = 0; lookup < 12; ++lookup) {
                uint32_t lo = plain.start(std::min<uint32_t>(2, size - 1)), hi = plain.start(size - 1);
                uint32_t m = NO_WORD;
                while (lo != NO_WORD && hi != NO_WORD && lo <= hi) {
                    m = plain.start(lo + (hi - lo) / 2);
                    expect_fresh(m);
                    if (rng() % 2)
                        lo = plain.next(m);
                    else
                        hi = plain.prev(m);
                }
                if (m != NO_WORD) expect_fresh(m);  // the same word again
                expect_fresh(uint32_t(rng() % (size + 2)));
                const uint32_t first = uint32_t(rng() % size);
                if (kel::expand_first(state, first) != nullptr) {
                    EXPECT_EQ(std::string(state.step_buffer), plain.expand(first));
                    expect_fresh(state.step_cursor + 1);
                    EXPECT_EQ(std::string(state.step_buffer), plain.expand(first));  // left alone
                    if (kel::expand_next(state) != nullptr) expect_fresh(state.step_cursor);
                }
            }
            kel::remember_expansions(state, 0);
            // The same block and size, other bytes: what was remembered must be gone.
            for (uint8_t& b : bytes)
                if (b >= 'A' && b <= 'B') b = uint8_t('A' + 'B' - b);
        }
    }
}

}  // namespace
