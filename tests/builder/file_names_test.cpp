// The file-name operations, case by case.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "builder/file_names.h"

namespace kel {
namespace {

struct name_case {
    const char* name;
    const char* drive;
    const char* directory;
    bool extension;
    const char* as_dictionary;  // set_extension with "DCT"
};

const name_case NAME_CASES[] = {
    {"a.b.x", "", "", true, "A.B.DCT"},
    {"notes", "", "", false, "NOTES.DCT"},
    {"notes.", "", "", true, "NOTES.DCT"},
    {"d:\\words\\*.txt", "D:", "\\WORDS", true, "D:\\WORDS\\*.DCT"},
    {"\\*.txt", "", "\\", true, "\\*.DCT"},
    {"d:*.txt", "D:", "", true, "D:*.DCT"},
    {"sub.d/new", "", "SUB.D", false, "SUB.D\\NEW.DCT"},
    {" a b /c d", "", "AB", false, "AB\\CD.DCT"},
    {"1:x", "", "", false, "1:X.DCT"},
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
        std::strcpy(name, c.name);
        set_extension(name, sizeof name, "DCT");
        EXPECT_STREQ(name, c.as_dictionary);
    }
}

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
    EXPECT_EQ(directory_part(name.c_str(), directory), 70u);
    EXPECT_EQ(std::string(directory), std::string(64, 'D'));
    char small[8] = "x";
    set_extension(small, sizeof small, "DCT");  // fits
    EXPECT_STREQ(small, "X.DCT");
    char tiny[4] = "abc";
    set_extension(tiny, sizeof tiny, "DCT");  // cut to the buffer, never beyond
    EXPECT_STREQ(tiny, "ABC");
}

}  // namespace
}  // namespace kel
