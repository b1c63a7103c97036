// Words as the readers take them from text and as add_word keeps them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "builder/builder_state.h"
#include "builder/word_input.h"
#include "machine_fixture.h"

namespace kel {
namespace {

using namespace std::string_literals;

// One text and the words it must leave in the table, in reading order and before any sorting.
struct text_case {
    std::string text;
    std::vector<std::string> words;  // as add_word keeps them
};

// Digits break words, so "1986's" leaves just S. A word is cut at 20 letters and the rest is
// dropped, not read as another word. Bytes above 7Fh lose their high bit: E5h becomes 65h, an e,
// which makes CAFE. The literal before "c" is split because the hex escape would otherwise take in
// the c.
const text_case TEXT_CASES[] = {
    {"Don't stop-- it's rock-and-roll, 1986's BEST!", {"DON'T", "STOP", "IT'S", "ROCK-AND-ROLL", "S", "BEST"}},
    {"'tis the dogs'", {"TIS", "THE", "DOGS'"}},
    {"- -- '", {}},
    {"abcdefghijklmnopqrstuvwxy z", {"ABCDEFGHIJKLMNOPQRST", "Z"}},
    {"caf\xE5 \xC1\xE2" "c", {"CAFE", "ABC"}},
    {"line\r\nend\x1A", {"LINE", "END"}},
    {"", {}},
};

TEST_F(builder_machine, TextWordsAreReadAndKept) {
    for (const auto& c : TEXT_CASES) {
        SCOPED_TRACE(c.text);
        builder_state state;
        dos_stream* stream = stream_open(file_with("t.txt", c.text).c_str(), read_text);
        ASSERT_NE(stream, nullptr);
        char word[WORD_BUFFER_SIZE];
        // add_word returns 1 for a word it keeps and 0 for one that trims to nothing, so the sum
        // must equal word_count.
        int32_t added = 0;
        while (read_text_word(stream, word) > 0) added += add_word(state, word);
        stream_close(stream);
        std::vector<std::string> kept(state.words.entries, state.words.entries + state.word_count);
        EXPECT_EQ(kept, c.words);
        EXPECT_EQ(added, state.word_count);
        int32_t bytes = 0;
        for (const auto& w : c.words) bytes += int32_t(w.size());
        EXPECT_EQ(state.bytes_read, bytes);
    }
}

// The end loses its white space first and its hyphens after that. So "word-\n" gives WORD, but
// "word -" keeps the space that the hyphen had covered. A closing apostrophe stays, while leading
// ones go. At the front A0h counts as a space, yet a high byte that starts a word is kept as it
// is.
TEST_F(builder_machine, AddWordTrimsInItsOrder) {
    const std::pair<const char*, const char*> cases[] = {
        {"word-\n", "WORD"},         {"word \n", "WORD"},       {"word -", "WORD "},
        {" \t-'word", "WORD"},       {"\xA0word", "WORD"},      {"it's'", "IT'S'"},
        {"-", nullptr},              {"' \n", nullptr},         {"", nullptr},
        {"\xE1" "bc", "\xE1" "BC"},  {"--x--", "X"},
    };
    for (const auto& [in, out] : cases) {
        builder_state state;
        char word[32];
        strcpy(word, in);
        EXPECT_EQ(add_word(state, word), out ? 1 : 0) << in;
        // The count is checked first, so a word wrongly refused fails the test without reading an
        // empty table.
        if (out && state.word_count == 1) {
            EXPECT_STREQ(state.words.entries[0], out);
        }
    }
}

// The table grows to the smallest power of two that holds its words: 5 words need 8 entries and
// 1000 need 1024.
TEST_F(builder_machine, WordTableDoublesAndKeepsEveryWord) {
    builder_state state;
    std::vector<std::string> expected;
    for (int k = 0; k < 1000; ++k) {
        std::string w = "W" + std::to_string(k);
        char word[32];
        strcpy(word, w.c_str());
        add_word(state, word);
        expected.push_back(w);
        // Checks the first sizes, where doubling starts from a single entry, and the last.
        if (k == 0 || k == 1 || k == 4 || k == 999) {
            int32_t capacity = 1;
            while (capacity < k + 1) capacity *= 2;
            EXPECT_EQ(state.words.capacity, capacity);
        }
    }
    // The buffer was reused for every word, so this also shows that the table holds copies and
    // that growing loses none.
    std::vector<std::string> kept(state.words.entries, state.words.entries + state.word_count);
    EXPECT_EQ(kept, expected);
}

}  // namespace
}  // namespace kel
