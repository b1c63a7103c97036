// The files and the console lines of whole runs, byte for byte.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "program_run.h"

namespace builder_test {
namespace {

using namespace std::string_literals;

// Splits a dictionary at its zero bytes. Two zeros in a row give an empty record, and bytes after
// the last zero are left out.
std::vector<std::string> records_of(const std::string& file) {
    std::vector<std::string> records;
    size_t start = 0;
    for (size_t at = 0; at < file.size(); ++at)
        if (file[at] == '\0') records.push_back(file.substr(start, at - start)), start = at + 1;
    return records;
}

TEST(BuilderOutput, WorkedExampleFileAndConsole) {
    temp_folder folder;
    folder.write("WORDS.TXT", "dog cats\ncat\n");
    program_result r = run_kelbuild(folder, {",words.txt,new,"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    // The header is the number of words and then the bytes of the records with their terminators:
    // 4 + 3 + 4 = 11. "3S" takes the first three letters of the word before it, CAT, and adds S.
    EXPECT_EQ(folder.read("NEW.DCT"), "3\0" "11\0" "CAT\0" "3S\0" "DOG\0"s);
    // The 10 bytes in the totals are letters only, without terminators: DOG, CATS and CAT give 3 +
    // 4 + 3. Each carriage return starts a progress line over again, so every rewrite is part of
    // the expected text.
    EXPECT_EQ(r.out, BANNER +
                         "\n\rReading text file WORDS.TXT -->\rReading text file WORDS.TXT -->    3 <-- Done\n"
                         "\nTotals: 3 words in 10 bytes\n\n"
                         "Sorting words --> \rSorting words --> 3\rSorting words --> 3 <-- Done\n\n"
                         "Deleting duplicate words --> \rDeleting duplicate words --> 3 <-- Done\n\n"
                         "Compressing words --> \rCompressing words --> 3 <-- Done\n\n"
                         "11 total bytes in compressed dictionary\n\n"
                         "\rWriting new file NEW.DCT -->\rWriting new file NEW.DCT --> 3 <-- Done\n\n"s);
}

TEST(BuilderOutput, BothOutputsHoldFullWords) {
    temp_folder folder;
    folder.write("WORDS.TXT", "Internationally INTERNATIONAL international\n");
    program_result r = run_kelbuild(folder, {",words,new,new"});
    EXPECT_EQ(r.exit_code, 0);
    // INTERNATIONALLY shares 13 letters with the word before it, but the record takes over only 9,
    // a single digit, and spells out ONALLY after INTERNATI. The records take 14 + 8 = 22 bytes.
    EXPECT_EQ(folder.read("NEW.DCT"), "2\0" "22\0" "INTERNATIONAL\0" "9ONALLY\0"s);
    EXPECT_EQ(folder.read("NEW.TXT"), "INTERNATIONAL\r\nINTERNATIONALLY\r\n");
    // Three words were read, but two differ only in case and count as one here.
    EXPECT_NE(r.out.find("Deleting duplicate words --> 2 <-- Done"), std::string::npos);
    EXPECT_NE(r.out.find("\rWriting new files NEW.DCT and NEW.TXT --> 2 <-- Done\n\n"), std::string::npos);
}

// Digits and punctuation make no words. The run still succeeds: the dictionary is two zero counts,
// the text file is empty, and the sort goes straight to its closing line.
TEST(BuilderOutput, NoWordsGiveTheBareHeader) {
    temp_folder folder;
    folder.write("WORDS.TXT", "1986 !! 42\n");
    program_result r = run_kelbuild(folder, {",words,new,new"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(folder.read("NEW.DCT"), "0\0" "0\0"s);
    EXPECT_EQ(folder.read("NEW.TXT"), "");
    EXPECT_NE(r.out.find("\nTotals: 0 words in 0 bytes\n\nSorting words --> \rSorting words --> 0 <-- Done\n\n"),
              std::string::npos);
}

// Compression takes letters from the word before, so a reader must start at a word stored whole.
// This checks that a long run of similar words gets a new whole one after fifty.
TEST(BuilderOutput, RestartsEveryFiftyWords) {
    temp_folder folder;
    std::string text = "aardvark\n";
    // Gives baaa to bach. Neighbours share at least their first two letters, so only the restart
    // rule can make one of them whole.
    for (int k = 0; k < 60; ++k) text += "ba"s + char('a' + k / 26) + char('a' + k % 26) + "\n";
    folder.write("WORDS.TXT", text);
    ASSERT_EQ(run_kelbuild(folder, {",words,new,"}).exit_code, 0);
    std::vector<std::string> records = records_of(folder.read("NEW.DCT"));
    // Two header records and 61 words. The loop below indexes up to record 62, so a wrong count
    // must stop the test here.
    ASSERT_EQ(records.size(), 2u + 61u);
    EXPECT_EQ(records[0], "61");
    for (int k = 0; k < 60; ++k) {
        // Records 0 and 1 are the header and 2 is AARDVARK, so the run starts at 3. A compressed
        // record begins with its digit; the cast keeps isdigit within the range it accepts.
        bool whole = !isdigit(static_cast<unsigned char>(records[3 + k][0]));
        // BAAA shares nothing with AARDVARK and is whole anyway. The fifty are counted from there
        // and not from the start of the file, so the next whole word is number 51 of the run.
        EXPECT_EQ(whole, k == 0 || k == 50) << "run word " << k + 1 << ": " << records[3 + k];
    }
}

TEST(BuilderOutput, ProgressShowsEveryHundredAndThePasses) {
    temp_folder folder;
    std::string text;
    for (int k = 0; k < 250; ++k) text += "w"s + char('a' + k / 26) + char('a' + k % 26) + " ";
    folder.write("WORDS.TXT", text);
    folder.write("EIGHT.TXT", "h g f e d c b a");
    program_result r = run_kelbuild(folder, {",words,new,"});
    EXPECT_EQ(r.exit_code, 0);
    // Four separate texts, each joined from adjacent literals. The reading count is padded on the
    // left to line up, while the later steps print theirs unpadded.
    for (const char* line : {"\rReading text file WORDS.TXT -->  100\rReading text file WORDS.TXT -->  200"
                             "\rReading text file WORDS.TXT -->  250 <-- Done\n",
                             "\rDeleting duplicate words --> 100\rDeleting duplicate words --> 200"
                             "\rDeleting duplicate words --> 250 <-- Done",
                             "\rCompressing words --> 100\rCompressing words --> 200\rCompressing words --> 250",
                             "\rWriting new file NEW.DCT --> 100\rWriting new file NEW.DCT --> 200"
                             "\rWriting new file NEW.DCT --> 250 <-- Done"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line;

    // Eight words sort with gaps 4, 2 and 1, and each pass shows the count divided by its gap: 2,
    // 4 and 8. The closing line then repeats the 8.
    r = run_kelbuild(folder, {",eight,,new"});
    EXPECT_NE(r.out.find("Sorting words --> \rSorting words --> 2\rSorting words --> 4\rSorting words --> 8"
                         "\rSorting words --> 8 <-- Done\n\n"),
              std::string::npos);
    // Only a text file was asked for, and the compression step is left out.
    EXPECT_EQ(r.out.find("Compressing"), std::string::npos);
    EXPECT_EQ(folder.read("NEW.TXT"), "A\r\nB\r\nC\r\nD\r\nE\r\nF\r\nG\r\nH\r\n");
}

// A dictionary of n whole records W.., enough to pass the reader's hundreds.
std::string dictionary_of(int n) {
    // Each record is three letters and a zero, hence n * 4; 250 words give 1000 bytes. The s
    // suffix matters: without it the literal would end at its zero and add nothing. Two letters
    // number the words, so n must not pass 676.
    std::string file = std::to_string(n) + "\0"s + std::to_string(n * 4) + "\0"s;
    for (int k = 0; k < n; ++k) file += "W"s + char('A' + k / 26) + char('A' + k % 26) + "\0"s;
    return file;
}

// One run with a fixed set of input files and the exact progress text of its reading step.
struct reading_case {
    const char* what;
    std::string args;
    std::string lines;  // all that stands between the banner and the totals
};

// A count of 0 is shown as a bare arrow, which is why some lines appear twice without a number.
const reading_case READING_CASES[] = {
    {"dictionary, a line before each hundred records", "big,,,new",
     "\n\rReading dictionary file BIG.DCT -->\rReading dictionary file BIG.DCT -->"
     "\rReading dictionary file BIG.DCT -->  100"
     "\rReading dictionary file BIG.DCT -->  200\rReading dictionary file BIG.DCT -->  250 <-- Done\n"},
    {"empty text file", ",empty,,new",
     "\n\rReading text file EMPTY.TXT -->\rReading text file EMPTY.TXT --> <-- Done\n"},
    // A run that trims to nothing adds no word, so the count it shows stays 0.
    {"text word that adds nothing", ",dash,,new",
     "\n\rReading text file DASH.TXT -->\rReading text file DASH.TXT -->"
     "\rReading text file DASH.TXT -->    1 <-- Done\n"},
    {"both lists, each after a blank line", "one,dash,,new",
     "\n\rReading dictionary file ONE.DCT -->\rReading dictionary file ONE.DCT -->"
     "\rReading dictionary file ONE.DCT -->    1 <-- Done\n"
     "\n\rReading text file DASH.TXT -->\rReading text file DASH.TXT -->"
     "\rReading text file DASH.TXT -->    1 <-- Done\n"},
};

TEST(BuilderOutput, ReadingLinesOfEachFile) {
    temp_folder folder;
    folder.write("BIG.DCT", dictionary_of(250));
    folder.write("ONE.DCT", dictionary_of(1));
    folder.write("EMPTY.TXT", "");
    folder.write("DASH.TXT", "-- word");
    for (const auto& c : READING_CASES) {
        SCOPED_TRACE(c.what);
        program_result r = run_kelbuild(folder, {c.args});
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(r.err, "");
        // The cuts below rely on the banner standing first and on the totals being found, so both
        // are asserted and not just expected.
        ASSERT_EQ(r.out.compare(0, std::string(BANNER).size(), BANNER), 0);
        size_t totals = r.out.find("\nTotals: ");
        ASSERT_NE(totals, std::string::npos);
        EXPECT_EQ(r.out.substr(std::string(BANNER).size(), totals - std::string(BANNER).size()), c.lines);
    }
}

// Feeds a built dictionary back in with more text and writes over it in the same run.
TEST(BuilderOutput, DictionaryReadBackAndReplacedInPlace) {
    temp_folder folder;
    folder.write("FIRST.TXT", "co-op can't cant cat\n");
    folder.write("MORE.TXT", "cat cats dog\n");
    ASSERT_EQ(run_kelbuild(folder, {",first,new,"}).exit_code, 0);
    // The output is also an input: everything is read before it is replaced.
    program_result r = run_kelbuild(folder, {"new,more,new,new"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    // The dictionary gives CO-OP, CAN'T, CANT and CAT, 17 letters and marks, and the text gives
    // CAT, CATS and DOG, 10 more. Words read back count at their full length, not as compressed.
    EXPECT_NE(r.out.find("\nTotals: 7 words in 27 bytes\n"), std::string::npos);
    // CAT came from both inputs and is kept once. CANT stands before CAN'T, although an apostrophe
    // is a lower byte than T: words are not ordered by plain bytes.
    EXPECT_EQ(folder.read("NEW.TXT"), "CANT\r\nCAN'T\r\nCAT\r\nCATS\r\nCO-OP\r\nDOG\r\n");
    EXPECT_EQ(folder.files(), (std::vector<std::string>{"FIRST.TXT", "MORE.TXT", "NEW.DCT", "NEW.TXT"}));
}

}  // namespace
}  // namespace builder_test
