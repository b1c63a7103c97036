// Which files a run reads, and in which order: wildcards, folders, default extensions.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "program_run.h"

namespace builder_test {
namespace {

using namespace std::string_literals;

// The names of the files read, in reading order: each file ends its progress line
// with " <-- Done"; so do the writers.
std::vector<std::string> files_read(const std::string& out) {
    std::vector<std::string> names;
    size_t at = 0;
    while ((at = out.find(" <-- Done\n", at)) != std::string::npos) {
        size_t line = out.rfind('\r', at);
        at += 10;
        if (out.compare(line, 9, "\rReading ") != 0) continue;
        size_t start = out.find(" file ", line) + 6;
        size_t end = out.find(" -->", start);
        names.push_back(out.substr(start, end - start));
    }
    return names;
}

void write_inputs(const temp_folder& folder) {
    const std::string dictionary = "1\0" "4\0" "DOG\0"s;
    folder.write("A.DCT", dictionary);
    folder.write("B.DCT", dictionary);
    folder.write("A.B.DCT", dictionary);
    folder.write("A.B.X", "cat");
    folder.write("NOTES.TXT", "cat");
    folder.write("PLAIN", "cat");
    folder.write("sub/X1.TXT", "cat");
    folder.write("sub/X2.TXT", "cat");
    folder.write("sub/Y.DCT", dictionary);
    folder.write("sub/deeper/Z.TXT", "cat");
    folder.write(std::string(64, 'd') + "/W.TXT", "cat");
    folder.write(std::string(65, 'd') + "/W.TXT", "cat");
}

struct list_case {
    const char* what;
    std::string args;
    std::vector<std::string> read;
    std::string err;
};

const list_case LIST_CASES[] = {
    {"sorted", "b a,,,new", {"A.DCT", "B.DCT"}, ""},
    {"plus separates", "b+a,,,new", {"A.DCT", "B.DCT"}, ""},
    {"named twice, read twice", "a a,,,new", {"A.DCT", "A.DCT"}, ""},
    {"dictionary list first", "b,notes,,new", {"B.DCT", "NOTES.TXT"}, ""},
    {"dictionary extension replaced", "a.b.x,,,new", {"A.B.DCT"}, ""},
    {"text extension kept", ",a.b.x,,new", {"A.B.X"}, ""},
    {"trailing dot means none", ",plain.,,new", {"PLAIN"}, ""},
    {"text default extension", ",plain,,new", {}, "\nFile 'PLAIN.TXT' not found\n"},
    {"folder with backslash", ",sub\\*.txt,,new", {"SUB\\X1.TXT", "SUB\\X2.TXT"}, ""},
    {"folder with slash", ",SUB/X?.txt,,new", {"SUB\\X1.TXT", "SUB\\X2.TXT"}, ""},
    {"two levels", ",sub/deeper/*,,new", {"SUB\\DEEPER\\Z.TXT"}, ""},
    {"drive and folder", "c:sub\\*,,,new", {"C:SUB\\Y.DCT"}, ""},
    {"wildcard over dictionaries", "*,,,new", {"A.B.DCT", "A.DCT", "B.DCT"}, ""},
    // A directory is kept up to 64 characters; a longer one would be cut into the
    // name of another, so it matches nothing.
    {"64-character folder", "," + std::string(64, 'd') + "\\*,,new", {std::string(64, 'D') + "\\W.TXT"}, ""},
    {"65-character folder", "," + std::string(65, 'd') + "\\*,,new", {},
     "\nFile '" + std::string(65, 'D') + "\\*.TXT' not found\n"},
};

TEST(BuilderInputLists, FilesReadInOrder) {
    temp_folder folder;
    write_inputs(folder);
    for (const auto& c : LIST_CASES) {
        SCOPED_TRACE(c.what);
        program_result r = run_kelbuild(folder, {c.args});
        EXPECT_EQ(files_read(r.out), c.read);
        EXPECT_EQ(r.err, c.err);
    }
}

// A host path written with slashes names a file without an extension as it stands,
// in any case; a wildcard so written in the text list matches the files without an
// extension as well as those with .TXT.  A DOS name keeps its default extension, and
// a dictionary wildcard its .DCT.
TEST(BuilderInputLists, HostPathsWithoutAnExtension) {
    temp_folder folder;
    const std::string dictionary = "1\0" "4\0" "DOG\0"s;
    folder.write("dict/words-large", "cat");
    folder.write("dict/words-small", "cat");
    folder.write("dict/words-old.txt", "cat");
    folder.write("dict/words.bak", "cat");
    folder.write("dict/mine", dictionary);
    folder.write("dict/other.dct", dictionary);
    std::string root;  // the folder's name as the builder shows it
    for (char ch : folder.path.string()) root += ch == '/' ? '\\' : char(toupper(ch));
    const std::string host = folder.path.string();
    const list_case cases[] = {
        {"an existing one", "," + host + "/dict/words-large,,new", {root + "\\DICT\\words-large"}, ""},
        {"in another case", "," + host + "/DICT/Words-LARGE,,new", {root + "\\DICT\\words-large"}, ""},
        {"relative", ",dict/words-large,,new", {"DICT\\words-large"}, ""},
        {"from here", ",./dict/words-large,,new", {".\\DICT\\words-large"}, ""},
        {"a wildcard over a host folder", "," + host + "/dict/words-*,,new",
         {root + "\\DICT\\words-large", root + "\\DICT\\words-old.txt", root + "\\DICT\\words-small"}, ""},
        {"a missing one", "," + host + "/dict/nosuch,,new", {},
         "\nFile '" + root + "\\DICT\\NOSUCH.TXT' not found\n"},
        {"a DOS name without an extension", ",dict\\words-large,,new", {},
         "\nFile 'DICT\\WORDS-LARGE.TXT' not found\n"},
        {"a dictionary", host + "/dict/mine,,,new", {root + "\\DICT\\mine"}, ""},
        {"a dictionary wildcard", host + "/dict/*,,,new", {root + "\\DICT\\other.dct"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        program_result r = run_kelbuild(folder, {c.args});
        EXPECT_EQ(files_read(r.out), c.read);
        EXPECT_EQ(r.err, c.err);
    }
}

}  // namespace
}  // namespace builder_test
