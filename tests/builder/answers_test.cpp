// Answers taken from the joined command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/answers.h"
#include "builder/builder_main.h"
#include "builder/builder_state.h"
#include "machine_fixture.h"

namespace kel {
namespace {

// Passes argument lists through join_command_line and reads the answers back with read_field,
// expecting blanks around a field to go, letters to become upper case and commas to separate the
// fields. Separate arguments are joined by a blank, so a and b make the one answer A B. Further
// tests cover blank arguments, a field longer than the answer buffer and the DOS version check,
// which runs builder_main whole on a simulated machine.
struct line_case {
    std::vector<const char*> args;    // after the program name
    std::vector<std::string> fields;  // answers read from the line, in order
};

const line_case LINE_CASES[] = {
    {{"x.dct", ",", "y"}, {"X.DCT", "Y"}},
    {{"  x.dct   ,    y   "}, {"X.DCT", "Y"}},
    {{"a.dct,"}, {"A.DCT", ""}},
    {{"a.dct,,"}, {"A.DCT", "", ""}},
    {{"a", "b,", "notes*.txt,", "new,", "new"}, {"A B", "NOTES*.TXT", "NEW", "NEW"}},
    {{",,,,"}, {"", "", "", "", ""}},
    {{"one,two,three,four,five"}, {"ONE", "TWO", "THREE", "FOUR", "FIVE"}},
    {{"\t tab\t,x"}, {"TAB\t", "X"}},  // only blanks are trimmed
};

TEST_F(builder_machine, FieldsFromTheCommandLine) {
    for (const auto& c : LINE_CASES) {
        builder_state state;
        std::vector<const char*> argv = {"kelbuild"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        join_command_line(state, int(argv.size()), argv.data());
        EXPECT_TRUE(state.line_mode);
        std::vector<std::string> fields;
        char answer[ANSWER_SIZE];
        // For a.dct with one trailing comma two fields are expected, so after the first read the
        // cursor must still stand on a nonzero character.
        while (state.command_line[state.line_cursor]) {
            read_field(state, "unused", answer);
            fields.push_back(answer);
        }
        EXPECT_EQ(fields, c.fields) << c.args[0];
    }
}

TEST_F(builder_machine, BlankArgumentsMeanNoLine) {
    builder_state state;
    const char* argv[] = {"kelbuild", "  ", ""};
    join_command_line(state, 3, argv);
    // Blank arguments do not count as a line at all, unlike a line of bare commas, which supplies
    // empty answers.
    EXPECT_FALSE(state.line_mode);
    EXPECT_STREQ(state.command_line, "");
}

TEST_F(builder_machine, LongFieldsAreCut) {
    builder_state state;
    std::string longer = std::string(100, 'n') + ",next";
    const char* argv[] = {"kelbuild", longer.c_str()};
    join_command_line(state, 2, argv);
    char answer[ANSWER_SIZE];
    read_field(state, "", answer);
    EXPECT_EQ(std::string(answer), std::string(80, 'N'));
    // The next answer must begin after the comma: the 20 characters beyond the 80 kept are
    // skipped, not handed out as a field of their own.
    read_field(state, "", answer);
    EXPECT_STREQ(answer, "NEXT");
}

TEST(BuilderVersion, NeedsDosTwo) {
    const std::pair<uint8_t, bool> cases[] = {{0, true}, {1, true}, {2, false}, {3, false}};
    for (const auto& [major, refused] : cases) {
        pc::machine_settings settings;
        settings.dos_major = major;
        pc::test_pc pc(settings);
        // The line answers every question, so a passing check ends at once, with
        // nothing to write: the exit status is 1 either way, the message tells.
        const char* argv[] = {"kelbuild", ",,,"};
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        int exit_code = -1;
        try {
            exit_code = builder_main(2, argv);
        } catch (const pc::program_end& end) {
            exit_code = end.exit_code;
        }
        std::string err = testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(exit_code, 1) << int(major);
        EXPECT_EQ(err, refused ? "\n\nBUILDER requires DOS 2.0 or greater\n" : "") << int(major);
    }
}

}  // namespace
}  // namespace kel
