/*
 * Checks the conversion between header text and 32-bit numbers in both directions, over tables of
 * texts and values, and reads back each text it formats.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/header_field.h"

namespace {

// Reading skips leading white space, takes at most one sign and stops at the first non-digit, so
// 12abc gives 12 and +-3, with no digit right after its first sign, gives 0.
TEST(HeaderField, ReadsDecimalText) {
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {
        {"123", 123},
        {" \t\n\v\f\r42", 42},
        {"+7", 7},
        {"-5", -5},
        {"", 0},
        {"abc", 0},
        {"12abc", 12},
        {"-", 0},
        {"+-3", 0},
        {"- 3", 0},
        {"007", 7},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        // Beyond 32 bits the value wraps around as 32-bit arithmetic does.
        {"2147483648", INT32_MIN},
        {"4294967297", 1},
        {"99999999999999999999", 1661992959},
        {"-1000000000000", 727379968},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(kel::read_header_field(c.text), c.value);
    }
}

TEST(HeaderField, FormatsAsLongDecimalAndReadsBack) {
    const struct {
        int32_t value;
        const char* text;
    } cases[] = {
        {0, "0"}, {1, "1"}, {-1, "-1"}, {11, "11"}, {650000, "650000"},
        {INT32_MAX, "2147483647"}, {INT32_MIN, "-2147483648"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        char out[kel::HEADER_FIELD_SIZE];
        // The result is the length without the NUL; INT32_MIN takes 11 characters, so the buffer
        // needs at least 12 bytes.
        EXPECT_EQ(kel::format_header_field(c.value, out), int16_t(std::string(c.text).size()));
        EXPECT_STREQ(out, c.text);
        EXPECT_EQ(kel::read_header_field(out), c.value);
    }
}

}  // namespace
