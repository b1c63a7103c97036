// The file-name operations, case by case.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "builder/file_names.h"

namespace kel {
namespace {

// One name and what each operation must make of it. The drive, directory and rewritten names are
// in capitals, while a name that is left alone keeps its case.
struct name_case {
    const char* name;
    const char* drive;
    const char* directory;
    bool extension;
    const char* as_dictionary;  // set_extension with "DCT", the dictionary rule
    const char* as_text;        // the text rule: "TXT" only where there is no extension
};

// A final dot counts as an extension, though an empty one, so the text rule leaves "notes." alone.
// A dot in a folder name does not count: "sub.d/new" has no extension. Spaces are dropped and
// slashes become backslashes when a name is rewritten. A digit is no drive letter, so "1:x" has an
// empty drive part.
const name_case NAME_CASES[] = {
    {"a.b.x", "", "", true, "A.B.DCT", "a.b.x"},
    {"notes", "", "", false, "NOTES.DCT", "NOTES.TXT"},
    {"notes.", "", "", true, "NOTES.DCT", "notes."},
    {"d:\\words\\*.txt", "D:", "\\WORDS", true, "D:\\WORDS\\*.DCT", "d:\\words\\*.txt"},
    {"\\*.txt", "", "\\", true, "\\*.DCT", "\\*.txt"},
    {"d:*.txt", "D:", "", true, "D:*.DCT", "d:*.txt"},
    {"sub.d/new", "", "SUB.D", false, "SUB.D\\NEW.DCT", "SUB.D\\NEW.TXT"},
    {" a b /c d", "", "AB", false, "AB\\CD.DCT", "AB\\CD.TXT"},
    {"1:x", "", "", false, "1:X.DCT", "1:X.TXT"},
};

TEST(BuilderFileNames, PartsAndExtensions) {
    for (const auto& c : NAME_CASES) {
        SCOPED_TRACE(c.name);
        char drive[DRIVE_PART_SIZE], directory[DIRECTORY_PART_SIZE], name[80];
        drive_part(c.name, drive);
        directory_part(c.name, directory);
        EXPECT_STREQ(drive, c.drive);
        EXPECT_STREQ(directory, c.directory);
        EXPECT_EQ(has_extension(c.name), c.extension);
        // The operations rewrite the buffer in place, so the name is copied afresh before each
        // one.
        std::strcpy(name, c.name);
        set_extension(name, sizeof name, "DCT");
        EXPECT_STREQ(name, c.as_dictionary);
        std::strcpy(name, c.name);
        apply_extension_rule(name, sizeof name, true);
        EXPECT_STREQ(name, c.as_dictionary);
        std::strcpy(name, c.name);
        apply_extension_rule(name, sizeof name, false);
        EXPECT_STREQ(name, c.as_text);
    }
}

// An extension may have up to four characters, after one optional leading dot, and no dot, colon
// or backslash within. A refused one still costs the name its old extension, which gives "NEW"; an
// empty one is accepted and leaves the bare dot.
TEST(BuilderFileNames, OnlyAcceptableExtensionsAreAdded) {
    const std::pair<const char*, const char*> cases[] = {
        {"TXT", "NEW.TXT"}, {".TX", "NEW.TX"}, {"ABCD", "NEW.ABCD"}, {"ABCDE", "NEW"},
        {"A.B", "NEW"},     {"A:", "NEW"},     {"A\\B", "NEW"},      {"", "NEW."},
    };
    for (const auto& [extension, expected] : cases) {
        char name[80] = "new.old";
        set_extension(name, sizeof name, extension);
        EXPECT_STREQ(name, expected) << extension;
    }
}

TEST(BuilderFileNames, LongDirectoriesAreCutAndMeasured) {
    std::string name = std::string(70, 'd') + "\\f";
    char directory[DIRECTORY_PART_SIZE];
    // The result is the full length, 70, though only 64 characters are stored. A caller can tell
    // from it that the directory was cut.
    EXPECT_EQ(directory_part(name.c_str(), directory), 70u);
    EXPECT_EQ(std::string(directory), std::string(64, 'D'));
    // X.DCT and its terminator take six of the eight bytes.
    char small[8] = "x";
    set_extension(small, sizeof small, "DCT");  // fits
    EXPECT_STREQ(small, "X.DCT");
    // ABC and its terminator fill all four bytes, so nothing of the extension fits.
    char tiny[4] = "abc";
    set_extension(tiny, sizeof tiny, "DCT");  // cut to the buffer, never beyond
    EXPECT_STREQ(tiny, "ABC");
}

}  // namespace
}  // namespace kel
