// Outputs that cannot be written: the exit code and message, and the files that were
// there before left as they were, with no temporary file left behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_run.h"

namespace builder_test {
namespace {

// Enough distinct words to make outputs far larger than the size limit below.
std::string many_words() {
    // Counts k in base 26, so the 17576 words run from aaaing to zzzing with none repeated. At
    // seven bytes each they make 123032 bytes.
    std::string text;
    for (int k = 0; k < 26 * 26 * 26; ++k)
        text += std::string{char('a' + k / 676), char('a' + k / 26 % 26), char('a' + k % 26)} + "ing\n";
    return text;
}

// One failing run. size_limit is in bytes, with 0 for no limit, and err is the whole of standard
// error, compared exactly.
struct failed_case {
    const char* what;
    std::vector<std::string> args;
    uint64_t size_limit;
    std::string err;
};

// A limit of 1 byte cannot hold even the header, while 4096 leaves room for a part of the output.
const failed_case FAILED_CASES[] = {
    {"disk full, dictionary", {",words,new,"}, 4096, "\n\nDisk is full\n"},
    {"disk full, text", {",words,,new"}, 4096, "\n\nDisk is full\n"},
    {"disk full, both", {",words,new,new"}, 4096, "\n\nDisk is full\n"},
    {"disk full at the header", {",words,new,new"}, 1, "\n\nDisk is full\n"},
    {"no such folder, dictionary", {",words,nodir/new,new"}, 0, "\n\nCan't open file NODIR\\NEW.DCT\n"},
    {"no such folder, text", {",words,new,nodir/new"}, 0, "\n\nCan't open file NODIR\\NEW.TXT\n"},
};

TEST(BuilderFailedOutput, OldFilesStayAndNoTemporaryIsLeft) {
    for (const auto& c : FAILED_CASES) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so that one failure cannot hide or cause another.
        temp_folder folder;
        folder.write("WORDS.TXT", many_words());
        folder.write("NEW.DCT", "old dictionary");
        folder.write("NEW.TXT", "old words\r\n");
        program_result r = run_kelbuild(folder, c.args, "", c.size_limit);
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(folder.read("NEW.DCT"), "old dictionary");
        EXPECT_EQ(folder.read("NEW.TXT"), "old words\r\n");
        // The list is compared whole, so a temporary file under whatever name would show up here.
        EXPECT_EQ(folder.files(), (std::vector<std::string>{"NEW.DCT", "NEW.TXT", "WORDS.TXT"}));
    }
}

// Pins both sides of the limit: 128 matching files are read, and one more ends the run before it
// makes an output.
TEST(BuilderFailedOutput, ExactlyOneHundredTwentyEightFiles) {
    temp_folder folder;
    // Gives w and two letters: 0 is waa, 127 is wex and 128 is wey.
    auto name = [](int k) { return std::string{'w', char('a' + k / 26), char('a' + k % 26)}; };
    for (int k = 0; k < 128; ++k) folder.write(name(k) + ".txt", name(k) + "\n");
    program_result r = run_kelbuild(folder, {",w*.txt,,new"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    // Every file holds one three-letter word, written with CR and LF: five bytes each, 640 in all.
    EXPECT_EQ(folder.read("NEW.TXT").size(), 128u * 5u);

    folder.write(name(128) + ".txt", "one too many\n");
    r = run_kelbuild(folder, {",w*.txt,,newer"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "\n\nToo many files\n");
    EXPECT_FALSE(folder.exists("NEWER.TXT"));
}

}  // namespace
}  // namespace builder_test
