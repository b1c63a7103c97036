// Keyword lookups and the /letter options over the command-line words.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kernel/options.h"
#include "tests/kernel/kernel_fixture.h"

namespace kel {
namespace {

// Lookups run over words that a fixture has split from a tail and, in most cases, upper-cased. A
// keyword search yields the index of the first whole-word match, with 0 for none, as index 0
// belongs to the program name. A letter option yields text from its own word or from the next one,
// and the hexadecimal form builds a 16-bit value on such text, writing the caller's variable only
// when the result is not zero.
TEST(FindOption, MatchesWholeWordsInAnyCaseAfterWordZero) {
    struct find_case {
        const char* tail;
        const char* keyword;
        int16_t index;
    };
    const find_case cases[] = {
        {"test", "TEST", 1},
        {"TeSt", "TEST", 1},
        {"KEEP tEST", "test", 2},
        {"/TEST", "TEST", 0},
        {"TESTING", "TEST", 0},
        {"TES", "TEST", 0},
        {"", "TEST", 0},
        {"KEEP/MB000 KEEP", "KEEP", 1},
        {"MONO COLOR", "COLOR", 2},
    };
    for (const find_case& c : cases) {
        SCOPED_TRACE(std::string(c.tail) + " / " + c.keyword);
        kernel_on_pc pc;
        pc.command_tail(c.tail);
        EXPECT_EQ(find_option(pc.words, c.keyword), c.index);
    }
}

TEST(FindOption, NeverMatchesTheProgramNamePlaceholder) {
    kernel_on_pc pc;
    pc.command_tail("TEST");
    EXPECT_EQ(find_option(pc.words, "KELDICT"), 0);
}

TEST(OptionText, TakesTheRestOfTheWordOrTheWordAfterABareLetter) {
    struct text_case {
        const char* tail;
        char letter;
        const char* value;  // null: none
    };
    // A bare letter takes whatever word follows, even one that looks like an option, so "/M
    // /MB800" gives "/MB800" and not "B800". With no following word there is no value. The first
    // option that has a value wins over later ones.
    const text_case cases[] = {
        {"/Dname", 'D', "NAME"},
        {"/D name", 'D', "NAME"},
        {"KEEP/MB000", 'M', "B000"},
        {"/M", 'M', nullptr},
        {"KEEP /M", 'M', nullptr},
        {"/M /MB800", 'M', "/MB800"},
        {"/M B000 /M B800", 'M', "B000"},
        {"/MB000 /CB800", 'C', "B800"},
        {"/C", 'M', nullptr},
        {"M B000", 'M', nullptr},
        {"", 'D', nullptr},
    };
    for (const text_case& c : cases) {
        SCOPED_TRACE(std::string(c.tail) + " / " + c.letter);
        kernel_on_pc pc;
        pc.command_tail(c.tail);
        const char* value = option_text(pc.words, c.letter);
        if (c.value == nullptr)
            EXPECT_EQ(value, nullptr);
        else
            EXPECT_STREQ(value, c.value);
    }
}

// A word with nothing after its letter passes the search on to a later word.
TEST(OptionText, GoesOnPastAnEmptyValue) {
    kernel_on_pc pc;
    pc.words.count = 0;
    static char w0[] = "KELDICT", w1[] = "/D", w2[] = "", w3[] = "/DLATER";
    char* words[] = {w0, w1, w2, w3};
    // The list is filled directly instead of from a tail, so the count must advance with each
    // pointer stored.
    for (char* w : words) pc.words.words[pc.words.count++] = w;
    EXPECT_STREQ(option_text(pc.words, 'D'), "LATER");
}

TEST(OptionHex, SetsTheVariableOnlyFromANonZeroHexValue) {
    const uint16_t before = 0x1234;
    struct hex_case {
        const char* tail;
        uint16_t result;
    };
    // Digits are read up to the first character that is not hexadecimal, so B8G0 gives 00B8h. Only
    // the low 16 bits are kept: 12345 becomes 2345h, and 10000 becomes 0, which leaves the
    // variable alone just like a plain zero. In "/M /MB800" the value begins with a slash and
    // yields no digits, and the search does not go on to the second word.
    const hex_case cases[] = {
        {"/MB000", 0xB000},
        {"/M B000", 0xB000},
        {"/Mb800", 0xB800},
        {"KEEP/Mb800", 0xB800},
        {"/M12345", 0x2345},
        {"/M1FFFF0", 0xFFF0},
        {"/MB8G0", 0x00B8},
        {"/M B000 /M B800", 0xB000},
        {"/M 0", before},
        {"/M0000", before},
        {"/M10000", before},
        {"/MXYZ", before},
        {"/M /MB800", before},
        {"/M", before},
        {"", before},
        {"/CB800", before},
    };
    for (const hex_case& c : cases) {
        SCOPED_TRACE(c.tail);
        kernel_on_pc pc;
        pc.command_tail(c.tail);
        // Starting from a non-zero value tells an untouched variable from one set to 0.
        uint16_t variable = before;
        option_hex(pc.words, 'M', variable);
        EXPECT_EQ(variable, c.result);
    }
}

TEST(OptionHex, ReadsLowerCaseDigitsOfWordsNotYetUpperCased) {
    kernel_on_pc pc;
    // The split is called without the fixture's upper-casing, so the digits b and a arrive in
    // lower case.
    split_command_tail(pc.words, "KELDICT", "/Mb8a0");
    uint16_t variable = 0;
    option_hex(pc.words, 'M', variable);
    EXPECT_EQ(variable, 0xB8A0);
}

}  // namespace
}  // namespace kel
