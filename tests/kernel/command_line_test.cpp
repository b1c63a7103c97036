// Forming the command-line words from the tail, and upper-casing them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/command_line.h"
#include "tests/kernel/kernel_fixture.h"

namespace kel {
namespace {

// Each case hands a command tail to the splitter on a fresh emulated PC and compares the whole
// word list, with the program name given by the caller as word 0. Splitting keeps letters as
// typed. Upper-casing is a separate pass over the same words, so it has to come after the split.
typedef std::vector<std::string> words_list;

words_list split(kernel_on_pc& pc, const std::string& tail) {
    EXPECT_TRUE(split_command_tail(pc.words, "keldict", tail.c_str()));
    return pc.word_list();
}

TEST(CommandTail, SplitsAtWhiteSpaceAndBeforeASlashAfterANonBlank) {
    struct tail_case {
        const char* tail;
        words_list words;  // after word 0
    };
    // A slash cuts whenever the character before it is not blank, even if that is another slash,
    // so "a//b" gives three words. A bare slash is a word of its own.
    const tail_case cases[] = {
        {"", {}},
        {" \t\r\n", {}},
        {"KEEP/MB000", {"KEEP", "/MB000"}},
        {"/M B000", {"/M", "B000"}},
        {"  test\tKeep\v/d\fx.dct\r", {"test", "Keep", "/d", "x.dct"}},
        {"a//b", {"a", "/", "/b"}},
        {"x/ y", {"x", "/", "y"}},
        {"/C/M", {"/C", "/M"}},
        {"UPPER/D NAME", {"UPPER", "/D", "NAME"}},
    };
    for (const tail_case& c : cases) {
        SCOPED_TRACE(c.tail);
        kernel_on_pc pc;
        words_list expected = c.words;
        expected.insert(expected.begin(), "keldict");
        EXPECT_EQ(split(pc, c.tail), expected);
    }
}

TEST(CommandTail, TakesAtMost32WordsWithWordZero) {
    kernel_on_pc pc;
    std::string tail;
    // Odd words end in a blank and even ones in a slash, giving "W1 W2/W3 W4/W5 ...", so the odd
    // words from the third on carry the slash. Words past index 31 are dropped, and the split
    // still reports success.
    for (int i = 1; i <= 40; ++i) tail += "W" + std::to_string(i) + (i % 2 ? " " : "/");
    words_list words = split(pc, tail);
    ASSERT_EQ(words.size(), 32u);
    EXPECT_EQ(words[1], "W1");
    EXPECT_EQ(words[2], "W2");
    EXPECT_EQ(words[3], "/W3");
    EXPECT_EQ(words[31], "/W31");
}

TEST(CommandTail, ReportsMemoryRunningOut) {
    pc::machine_settings s;
    s.memory_limit_bytes = 0;
    kernel_on_pc pc(s);
    EXPECT_FALSE(split_command_tail(pc.words, "keldict", "KEEP TEST"));
}

TEST(CommandTail, UpperCasesOnlyTheLettersAToZ) {
    kernel_on_pc pc;
    // The backquote and the brace sit directly beside a and z in the character set, so they catch
    // a range that is one too wide.
    split_command_tail(pc.words, "keldict", "test m\xe4rz `az{} /mb800");
    upper_case_words(pc.words);
    EXPECT_EQ(pc.word_list(), (words_list{"KELDICT", "TEST", "M\xe4RZ", "`AZ{}", "/MB800"}));
}

}  // namespace
}  // namespace kel
