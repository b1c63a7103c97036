#include <gtest/gtest.h>

#include "common/collation.h"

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

TEST(WordCompare, LongTextsKeepTheSignOfTheLengthDifference) {
    const std::string dashes(40000, '-');
    EXPECT_GT(kel::word_compare(dashes.c_str(), ""), 0);
    EXPECT_LT(kel::word_compare("", dashes.c_str()), 0);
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
