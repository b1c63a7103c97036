// The four answers, from the command line and the console, run on the real program.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "program_run.h"

namespace builder_test {
namespace {

using namespace std::string_literals;

// The prompts a run printed, in order: D, T (files to load), O, X (files to create).
std::string prompts_in(const std::string& out) {
    // No prompt is the beginning of another, so at most one tag is added for each position.
    static const std::pair<const char*, char> prompts[] = {
        {"Dictionary files to load: ", 'D'},
        {"Text files to load: ", 'T'},
        {"Dictionary file to create: ", 'O'},
        {"Text file to create: ", 'X'},
    };
    std::string found;
    // Every position is tried because prompts can follow each other without a line end: the
    // console input is not part of the output.
    for (size_t at = 0; at < out.size(); ++at)
        for (const auto& [text, tag] : prompts)
            if (out.compare(at, std::string(text).size(), text) == 0) found += tag;
    return found;
}

// A folder with two dictionaries and two text files, one word each.
void write_inputs(const temp_folder& folder) {
    // A word count, a byte size and the words, each ended by a zero byte; 6 is ALPHA with its
    // zero. The literals are split after \0 because a digit right behind it would be taken into
    // the octal escape, and the s suffix keeps the embedded zeros.
    folder.write("a.dct", "1\0" "6\0" "ALPHA\0"s);
    folder.write("b.dct", "1\0" "5\0" "BETA\0"s);
    folder.write("notes1.txt", "gamma\n");
    folder.write("notes2.txt", "delta\n");
}

struct answer_case {
    const char* what;
    std::vector<std::string> args;
    std::string input;      // console lines
    std::string prompts;    // prompts asked, in order
    std::string err;        // all of standard error
    std::vector<std::string> created;  // files made beside the inputs
    std::string words;      // NEW.TXT, when it is made
    int status = 0;         // 2: written without a file named
};

const answer_case ANSWER_CASES[] = {
    {"all four on the line", {"a", "b,", "notes*.txt,", "new,", "new"}, "", "", "",
     {"NEW.DCT", "NEW.TXT"}, "ALPHA\r\nBETA\r\nDELTA\r\nGAMMA\r\n"},
    {"empty fields", {"a.dct,,big,"}, "", "", "", {"BIG.DCT"}, ""},
    {"first answer only", {"a.dct"}, "\nnew\nnew\n", "TOX", "", {"NEW.DCT", "NEW.TXT"}, "ALPHA\r\n"},
    {"one trailing comma", {"a.dct,"}, "\nnew\n", "OX", "", {"NEW.TXT"}, "ALPHA\r\n"},
    {"two trailing commas", {"a.dct,,"}, "new\n", "X", "", {"NEW.TXT"}, "ALPHA\r\n"},
    {"fifth field ignored", {"a.dct,,,new,junk"}, "", "", "", {"NEW.TXT"}, "ALPHA\r\n"},
    {"blanks around fields", {"  a.dct  ,", " notes1 ", ",,", "new  "}, "", "", "", {"NEW.TXT"},
     "ALPHA\r\nGAMMA\r\n"},
    {"all at the console, lower case", {}, "a\nnotes1\nnew\nnew\n", "DTOX", "", {"NEW.DCT", "NEW.TXT"},
     "ALPHA\r\nGAMMA\r\n"},
    {"blank output answer", {}, "b\n\n   \nnew\n", "DTOX", "", {"NEW.TXT"}, "BETA\r\n"},
    {"console asks again after a missing file", {}, "a missing b\nb\n\n\nnew\n", "DDTOX",
     "\nFile 'MISSING.DCT' not found\n", {"NEW.TXT"}, "BETA\r\n"},
    {"line mode keeps the names found", {"a missing b,,,new"}, "", "",
     "\nFile 'MISSING.DCT' not found\n", {"NEW.TXT"}, "ALPHA\r\n", 2},
    {"name ending in a plus", {"a+,,new,"}, "", "", "\nFile '.DCT' not found\n", {"NEW.DCT"}, "", 2},
    {"long console answer cut, its rest dropped", {"a.dct"}, "notes1" + std::string(80, ' ') + "notes2\n\nnew\n",
     "TOX", "", {"NEW.TXT"}, "ALPHA\r\nGAMMA\r\n"},
    {"text name keeps its extension", {",notes1.txt notes2.TXT,,new"}, "", "", "", {"NEW.TXT"},
     "DELTA\r\nGAMMA\r\n"},
};

TEST(BuilderAnswers, QuestionsFilesAndWords) {
    for (const auto& c : ANSWER_CASES) {
        SCOPED_TRACE(c.what);
        temp_folder folder;
        write_inputs(folder);
        program_result r = run_kelbuild(folder, c.args, c.input);
        EXPECT_EQ(r.exit_code, c.status);
        EXPECT_EQ(prompts_in(r.out), c.prompts);
        EXPECT_EQ(r.err, c.err);
        std::vector<std::string> expected = {"a.dct", "b.dct", "notes1.txt", "notes2.txt"};
        expected.insert(expected.end(), c.created.begin(), c.created.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(folder.files(), expected);
        if (folder.exists("NEW.TXT")) {
            EXPECT_EQ(folder.read("NEW.TXT"), c.words);
        }
    }
}

// A run that ends before any output is made. Both streams are compared whole and apart: the
// message about input files belongs on standard output, the one about output files on standard
// error.
struct ending_case {
    const char* what;
    std::vector<std::string> args;
    std::string input;
    std::string out;  // after the banner
    std::string err;
};

// Closed input acts as an empty answer. With no arguments, the two load questions come out empty
// and the run ends before asking for outputs; with a on the line, it gets as far as both output
// questions. After a missing file, the dictionary question is put once more before the end of
// input is accepted.
const ending_case ENDING_CASES[] = {
    {"no input on the line", {",,new,new"}, "", "\nNo input files specified\n", ""},
    {"only missing files on the line", {"missing,,new"}, "", "\nNo input files specified\n",
     "\nFile 'MISSING.DCT' not found\n"},
    {"no output on the line", {"a,,,"}, "", "", "\nNo output files specified\n"},
    {"closed input at every prompt", {}, "",
     "Dictionary files to load: Text files to load: \nNo input files specified\n", ""},
    {"closed input after a missing file", {}, "missing\n",
     "Dictionary files to load: Dictionary files to load: Text files to load: "
     "\nNo input files specified\n",
     "\nFile 'MISSING.DCT' not found\n"},
    {"closed input at the output questions", {"a"}, "",
     "Text files to load: Dictionary file to create: Text file to create: ",
     "\nNo output files specified\n"},
};

TEST(BuilderAnswers, EarlyEndingsTouchNothing) {
    for (const auto& c : ENDING_CASES) {
        SCOPED_TRACE(c.what);
        temp_folder folder;
        write_inputs(folder);
        program_result r = run_kelbuild(folder, c.args, c.input);
        EXPECT_EQ(r.exit_code, 1);  // nothing was written
        EXPECT_EQ(r.out, BANNER + c.out);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(folder.files(), (std::vector<std::string>{"a.dct", "b.dct", "notes1.txt", "notes2.txt"}));
    }
}

// The exit status says whether the files asked for were written, and from every file
// named: 0 they were, 2 they were without a file that was missing or damaged, 1
// nothing was; the messages are the same either way.
TEST(BuilderAnswers, TheExitStatusSaysWhatWasWritten) {
    const struct {
        const char* what;
        std::vector<std::string> args;
        int status;
        std::vector<std::string> created;
        std::string err;
    } cases[] = {
        {"every file read", {",", "notes1.txt notes2.txt,", "x,"}, 0, {"X.DCT"}, ""},
        {"one of two missing", {",", "notes1.txt nosuch.txt,", "y,"}, 2, {"Y.DCT"},
         "\nFile 'NOSUCH.TXT' not found\n"},
        {"the only one missing", {",", "nosuch.txt,", "x,"}, 1, {}, "\nFile 'NOSUCH.TXT' not found\n"},
        {"a damaged dictionary", {"bad,,z,"}, 2, {"Z.DCT"}, "Unexpected End-of-file\n"},
        {"no output named", {"a,,,"}, 1, {}, "\nNo output files specified\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        temp_folder folder;
        write_inputs(folder);
        folder.write("bad.dct", "5\0" "11\0" "CAT\0"s);
        program_result r = run_kelbuild(folder, c.args);
        EXPECT_EQ(r.exit_code, c.status);
        EXPECT_EQ(r.err, c.err);
        std::vector<std::string> expected = {"a.dct", "b.dct", "bad.dct", "notes1.txt", "notes2.txt"};
        expected.insert(expected.end(), c.created.begin(), c.created.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(folder.files(), expected);
    }
}

// Asked about itself, the builder answers on standard output and ends without a
// question or a file.
TEST(BuilderAnswers, HelpAndVersionAnswerAtOnce) {
    // Only the beginning of the output is fixed, so the rest of the help text may change freely.
    const struct {
        std::vector<std::string> args;
        std::string starts;
    } cases[] = {
        {{"--help"}, "Usage: kelbuild"},
        {{"-h"}, "Usage: kelbuild"},
        {{"/?"}, "Usage: kelbuild"},
        {{"--version"}, "kelbuild 1.01\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        temp_folder folder;
        program_result r = run_kelbuild(folder, c.args);
        EXPECT_EQ(r.exit_code, 0);
        // Searching backwards from position 0 can match only at the very start, so the result is 0
        // for a match and npos otherwise.
        EXPECT_EQ(r.out.rfind(c.starts, 0), 0u) << r.out;
        EXPECT_EQ(r.err, "");
        // No inputs were written, so anything found here would have come from the program.
        EXPECT_TRUE(folder.files().empty());
    }
}

// A text file in UTF-8 throughout is read by its characters; one that is not keeps
// the 8-bit rule, each byte as its low 7 bits.
TEST(BuilderAnswers, Utf8TextIsReadByItsCharacters) {
    // In the UTF-8 text accented letters lose their accents, the sharp s becomes SS, the oe
    // ligature OE, and the curly apostrophe and Unicode hyphen their ASCII forms, while the CJK
    // character parts NAIVE from WORD. In the 8-bit text \xe5 before h is not valid UTF-8, so
    // every byte loses its top bit: \xe5 becomes 65 hex, e, and \xc3\xa9 becomes 43 and 29 hex, C
    // and a closing parenthesis, hence CAFC. One literal is split after \x9f because the e behind
    // it would be read as a hex digit.
    const struct {
        const char* what;
        std::string text;
        std::string words;
    } cases[] = {
        {"UTF-8", "don\xe2\x80\x99t \xe2\x80\x9cquoted\xe2\x80\x9d caf\xc3\xa9 Z\xc3\xbcrich Stra\xc3\x9f" "e "
                  "\xc5\x93uvre well\xe2\x80\x90known na\xc3\xafve\xe6\x97\xa5word",
         "CAFE\r\nDON'T\r\nNAIVE\r\nOEUVRE\r\nQUOTED\r\nSTRASSE\r\nWELL-KNOWN\r\nWORD\r\nZURICH\r\n"},
        {"8-bit", "Z\xe5hler caf\xc3\xa9 \xe5", "CAFC\r\nE\r\nZEHLER\r\n"},
        {"ASCII", "plain words", "PLAIN\r\nWORDS\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        temp_folder folder;
        folder.write("notes.txt", c.text);
        // The first and third fields are empty, which makes notes.txt the only input and NEW.TXT
        // the only output.
        program_result r = run_kelbuild(folder, {",notes.txt,,new"});
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(folder.read("NEW.TXT"), c.words);
    }
}

}  // namespace
}  // namespace builder_test
