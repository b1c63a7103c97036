// Damaged dictionaries and binary garbage as input: reported, never a crash.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "program_run.h"

namespace builder_test {
namespace {

using namespace std::string_literals;

// Runs the builder on dictionaries that break their own format and on random bytes, then checks
// the messages, the progress line and the words that come out. A dictionary is a count, a byte
// size and records, each ended by a zero byte; a leading digit tells how many characters a record
// keeps of the previous word, so 3S after CAT is CATS. A table holds the single defects, and two
// further tests cover a prefix carried between files and seeded garbage. Where a case leaves the
// words open, the exit code and the 20-character limit still hold.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
        lines.push_back(text.substr(start, at - start));
    // Equal only when the text is empty or its last line is ended; a leftover piece is reported
    // and not returned as a line.
    EXPECT_EQ(start, text.size()) << "text output not ended by CR LF";
    return lines;
}

bool is_builder_word(const std::string& word) {
    if (word.empty() || word.size() > 20) return false;
    for (unsigned char c : word)
        if (!((c >= 'A' && c <= 'Z') || c == '-' || c == '\'')) return false;
    return true;
}

struct damaged_case {
    const char* what;
    std::string file;
    std::string err;
    const char* words;     // NEW.TXT; null when the damage leaves the words open
    const char* progress;  // how the file's progress line ends
};

// Five characters over the 20 a word may have. It must stay above the table, which copies it while
// being initialized.
const std::string LONG_A(25, 'A');

// Words read before the damage are kept: a count of 5 with three records still gives three words.
// An empty record ends the reading, so DOG behind it is lost, while a record that trims to nothing
// still counts in the progress line. The 25 letters are cut to 20, and 3E then keeps three of
// them, giving AAAE.
const damaged_case DAMAGED_CASES[] = {
    {"empty file", "", "Unexpected End-of-file\n", "", "BAD.DCT --> <-- Done\n"},
    {"count without its end", "5", "Unexpected End-of-file\n", "", "BAD.DCT --> <-- Done\n"},
    {"no byte size", "3\0"s, "Unexpected End-of-file\n", "", "BAD.DCT --> <-- Done\n"},
    {"count 0", "0\0" "4\0" "CAT\0"s, "Bad word count (0)\n", "", "BAD.DCT --> <-- Done\n"},
    {"negative count", "-3\0" "4\0" "CAT\0"s, "Bad word count (-3)\n", "", "BAD.DCT --> <-- Done\n"},
    {"fewer records than the count", "5\0" "11\0" "CAT\0" "3S\0" "DOG\0"s, "Unexpected End-of-file\n",
     "CAT\r\nCATS\r\nDOG\r\n", "BAD.DCT -->    3 <-- Done\n"},
    {"more records than the count", "2\0" "8\0" "CAT\0" "DOG\0" "EMU\0"s, "", "CAT\r\nDOG\r\n",
     "BAD.DCT -->    2 <-- Done\n"},
    {"empty record", "3\0" "9\0" "CAT\0" "\0" "DOG\0"s, "Unexpected End-of-file\n", "CAT\r\n",
     "BAD.DCT -->    1 <-- Done\n"},
    {"record over 20 bytes", "2\0" "30\0"s + LONG_A + "\0" "3E\0"s, "",
     "AAAAAAAAAAAAAAAAAAAA\r\nAAAE\r\n", "BAD.DCT -->    2 <-- Done\n"},
    {"record that trims to nothing", "2\0" "6\0" "-\0" "CAT\0"s, "", "CAT\r\n", "BAD.DCT -->    2 <-- Done\n"},
    {"front-coded first record", "2\0" "9\0" "5ABC\0" "9XYZ\0"s, "", nullptr, "BAD.DCT -->    2 <-- Done\n"},
    {"prefix digit beyond the previous word", "2\0" "9\0" "AB\0" "9XYZ\0"s, "", nullptr,
     "BAD.DCT -->    2 <-- Done\n"},
    {"count beyond 32 bits", "99999999999999999999\0" "1\0" "CAT\0"s, "", nullptr, nullptr},
};

TEST(BuilderDamagedInput, DictionaryFiles) {
    for (const auto& c : DAMAGED_CASES) {
        SCOPED_TRACE(c.what);
        temp_folder folder;
        folder.write("BAD.DCT", c.file);
        program_result r = run_kelbuild(folder, {"bad,,,new"});
        // Written, and whether the file was read whole: only a file that ends before
        // its count or has a bad one was not.
        ASSERT_EQ(r.exit_code, r.err.empty() ? 0 : 2) << r.err;
        if (!c.err.empty() || c.words) {
            EXPECT_EQ(r.err, c.err);
        }
        if (c.progress) {
            EXPECT_NE(r.out.find(c.progress), std::string::npos) << r.out;
        }
        std::string text = folder.read("NEW.TXT");
        if (c.words) {
            EXPECT_EQ(text, c.words);
        }
        for (const std::string& line : lines_of(text)) EXPECT_LE(line.size(), 20u) << line;
    }
}

// The decoder runs on from one dictionary file into the next, so a file that begins
// front-coded takes its prefix from the last word of the file read before it.
TEST(BuilderDamagedInput, CodedFirstRecordContinuesThePreviousFile) {
    temp_folder folder;
    folder.write("A.DCT", "1\0" "4\0" "CAT\0"s);
    folder.write("B.DCT", "2\0" "6\0" "3S\0" "2NE\0"s);
    // The expected words need A.DCT read first although the line names b first: 3S keeps all of
    // CAT and gives CATS, then 2NE keeps CA and gives CANE.
    program_result r = run_kelbuild(folder, {"b a,,,new"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(folder.read("NEW.TXT"), "CANE\r\nCAT\r\nCATS\r\n");
}

std::string garbage(uint32_t seed, size_t size) {
    // The standard fixes this generator's sequence, so a seed gives the same bytes on every
    // platform and a failure can be repeated.
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = char(random() & 0xFF);
    return bytes;
}

TEST(BuilderDamagedInput, BinaryGarbage) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        temp_folder folder;
        folder.write("JUNK.TXT", garbage(seed, 100000));
        folder.write("JUNK.DCT", std::to_string(seed * 400) + "\0"s + garbage(seed + 10, 20000));
        program_result r = run_kelbuild(folder, {"junk,junk.txt,new,new"});
        ASSERT_EQ(r.exit_code, 2) << r.err;  // the dictionary ends before its count
        std::vector<std::string> words = lines_of(folder.read("NEW.TXT"));
        EXPECT_GT(words.size(), 100u);
        for (size_t k = 0; k < words.size() && k < 5000; ++k) {
            // Words from the garbage text are builder words; the dictionary's records
            // are taken as they stand, cut to 20 characters.
            EXPECT_LE(words[k].size(), 20u);
        }
        size_t text_words = 0;
        for (const std::string& w : words) text_words += is_builder_word(w);
        EXPECT_GT(text_words, 100u);
    }
}

}  // namespace
}  // namespace builder_test
