#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "common/char_class.h"
#include "common/collation.h"
#include "common/collation_by_eight.h"
#include "platform/platform.h"

namespace {

int sign(int v) { return (v > 0) - (v < 0); }

struct compare_case {
    const char* a;
    const char* b;
    int expected_sign;
};

TEST(WordCompare, OrdersByDictionaryRules) {
    const compare_case cases[] = {
        {"DONT", "DON'T", -1},   // equal significant letters: the shorter first
        {"AB", "ABC", -1},
        {"A-B", "AB", 1},
        {"A B", "AB", -1},       // the space counts and sorts before letters
        {"", "A", -1},
        {"abc", "ABC", 1},       // upper case before lower case
        {"ABC", "ABC", 0},
        {"", "", 0},
        {"-", "", 1},            // nothing significant, but one byte longer
        {"'A", "A'", 0},         // same characters, same length
        {"A1", "AB", -1},        // digits count and sort before letters
        {"A\x01" "B", "AB", 1},  // a control byte is passed over
        {"B", "AZZZ", 1},
        {"\xC1", "Z", 1},        // bytes above 127 compare as unsigned
        {"A\xA0" "B", "AB", 1},  // 160 is passed over: the space class is 32 alone
        {"CAT-", "CATS", -1},    // the NUL of a text that ends first sorts first
    };
    for (const compare_case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(sign(kel::word_compare(c.a, c.b)), c.expected_sign);
        EXPECT_EQ(sign(kel::word_compare(c.b, c.a)), -c.expected_sign);
    }
}

// The settling byte: word_compare's result, and any text that begins as b does up
// to and with that byte compares with a as b does, whatever follows.
TEST(WordCompare, SettledGivesTheResultAndWhereBDecidedIt) {
    std::mt19937 random(5);
    const char alphabet[] = "AB-' 1a\xC1";
    std::vector<std::string> texts = {"", "A", "AB", "A-B", "AB'", "DON'T", "DONT", "ABCDEFGHIJKLMNOPQRST"};
    for (int k = 0; k < 300; ++k) {
        std::string t = k > 0 && random() % 2 ? texts.back().substr(0, random() % (texts.back().size() + 1)) : "";
        for (int len = int(random() % 12); len > 0; --len) t += alphabet[random() % (sizeof alphabet - 1)];
        texts.push_back(t);
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        for (size_t j = i > 6 ? i - 6 : 0; j < std::min(texts.size(), i + 6); ++j) {
            const std::string& a = texts[i];
            const std::string& b = texts[j];
            int16_t at = -1;
            const int16_t r = kel::word_compare_settled(a.c_str(), b.c_str(), at);
            ASSERT_EQ(r, kel::word_compare(a.c_str(), b.c_str())) << a << " vs " << b;
            ASSERT_GE(at, 0);
            ASSERT_LE(size_t(at), b.size());
            const bool at_nul = size_t(at) == b.size();
            // The byte is b's NUL or one that takes part in the order.
            ASSERT_TRUE(at_nul || kel::CHAR_CLASS.bits[uint8_t(b[size_t(at)])] != 0) << b << " at " << at;
            if (at_nul) continue;
            for (int n = 0; n < 4; ++n) {
                std::string longer = b.substr(0, size_t(at) + 1);
                for (int len = int(random() % 6); len > 0; --len) longer += alphabet[random() % (sizeof alphabet - 1)];
                ASSERT_EQ(sign(kel::word_compare(a.c_str(), longer.c_str())), sign(r)) << a << " vs " << longer;
            }
        }
    }
}

TEST(WordCompare, LongTextsKeepTheSignOfTheLengthDifference) {
    const std::string dashes(40000, '-');
    EXPECT_GT(kel::word_compare(dashes.c_str(), ""), 0);
    EXPECT_LT(kel::word_compare("", dashes.c_str()), 0);
}

// Two texts laid out as packed blocks lay them: each at a chosen offset from an
// eight-byte boundary and followed by readable bytes the compare must not heed.
struct laid_out_pair {
    std::vector<char> bytes;
    size_t a = 0, b = 0;

    laid_out_pair(const std::string& ta, const std::string& tb, size_t offset_a, size_t offset_b,
                  const std::string& after_a, const std::string& after_b) {
        a = offset_a;
        b = 64 + offset_b;
        bytes.assign(128 + 64, '\0');
        std::memcpy(&bytes[a], ta.c_str(), ta.size() + 1);
        std::memcpy(&bytes[a + ta.size() + 1], after_a.data(), std::min(after_a.size(), size_t(kel::PACKED_READ_SLACK)));
        std::memcpy(&bytes[b], tb.c_str(), tb.size() + 1);
        std::memcpy(&bytes[b + tb.size() + 1], after_b.data(), std::min(after_b.size(), size_t(kel::PACKED_READ_SLACK)));
    }
    int16_t by_eight() const { return kel::word_compare_by_eight(&bytes[a], &bytes[b]); }
    int16_t by_byte() const { return kel::word_compare(&bytes[a], &bytes[b]); }
};

// The eight-byte compare gives word_compare's very value, wherever the texts start
// and whatever follows their NULs: the same bytes after both (a run that looks equal
// past the ends), or different ones.
TEST(WordCompare, EightAtATimeGivesTheSameValue) {
    const char* const fixed[] = {"DONT", "DON'T", "AB", "ABC", "A-B", "A B", "", "A", "abc", "ABC",
                                 "-", "'A", "A'", "A1", "A\x01" "B", "\xC1", "A\xA0" "B", "CAT-", "CATS",
                                 "CURAC'AOS", "CURACAO'S", "INTERNATIONALLY", "INTERNATIONAL'S", "ABCDEFGH",
                                 "ABCDEFGHI", "ABCDEFG-", "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRS-"};
    const std::string afters[][2] = {{"", ""}, {"ABCDEFGH", "ABCDEFGH"}, {"\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", "ZZZZZZZZ"},
                                     {"--------", "'"}};
    std::vector<std::string> texts(std::begin(fixed), std::end(fixed));
    // Random texts over letters, punctuation, the space and high bytes, often sharing
    // a long start with the one before so that equal runs cross eight-byte lanes.
    std::mt19937 random(17);
    const char alphabet[] = "AAB-' \xC1" "1a";
    for (int k = 0; k < 400; ++k) {
        std::string t = k > 0 && random() % 2 ? texts.back().substr(0, random() % (texts.back().size() + 1)) : "";
        for (int len = int(random() % 22); len > 0; --len) t += alphabet[random() % (sizeof alphabet - 1)];
        texts.push_back(t);
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        for (size_t j = i > 8 ? i - 8 : 0; j < std::min(texts.size(), i + 8); ++j) {
            for (const auto& after : afters) {
                const size_t offset = (i * 3 + j) % 8;
                laid_out_pair pair(texts[i], texts[j], offset, 7 - offset, after[0], after[1]);
                ASSERT_EQ(pair.by_eight(), pair.by_byte()) << "'" << texts[i] << "' vs '" << texts[j] << "'";
            }
        }
    }
}

TEST(CharClasses, HighBytesFollowTheByte128Lower) {
    for (int b = 0; b < 256; ++b) {
        const int low = b & 0x7F;
        SCOPED_TRACE(b);
        EXPECT_EQ(kel::is_upper_class(uint8_t(b)), low >= 'A' && low <= 'Z');
        EXPECT_EQ(kel::is_lower_class(uint8_t(b)), low >= 'a' && low <= 'z');
        EXPECT_EQ(kel::is_digit_class(uint8_t(b)), low >= '0' && low <= '9');
        EXPECT_EQ(kel::is_space_class(uint8_t(b)), b == 32);
    }
}

TEST(CharClasses, CaseConversionMovesBy32WithinTheClasses) {
    const struct {
        uint8_t in, upper, lower;
    } cases[] = {
        {'a', 'A', 'a'}, {'Z', 'Z', 'z'}, {'5', '5', '5'}, {'-', '-', '-'},
        {225, 193, 225}, {218, 218, 250}, {160, 160, 160}, {0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.in));
        EXPECT_EQ(kel::upper_case(c.in), c.upper);
        EXPECT_EQ(kel::lower_case(c.in), c.lower);
    }
    char text[] = "Don't \xE1z9";
    kel::upper_case_word(text);
    EXPECT_STREQ(text, "DON'T \xC1Z9");
    kel::lower_case_word(text);
    EXPECT_STREQ(text, "don't \xE1z9");
}

}  // namespace
