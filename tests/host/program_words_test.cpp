// The process's arguments on their way to the DOS program: questions about the
// program itself, host paths given in DOS form, the host's words left alone.
#include "host/program_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace host {
namespace {

std::vector<const char*> words_of(const std::vector<std::string>& words) {
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    return argv;
}

TEST(ProgramWords, QuestionsAboutTheProgramBeforeTheHostsWords) {
    const struct {
        std::vector<std::string> argv;
        self_question asked;
    } cases[] = {
        {{"keldict"}, self_question::none},
        {{"keldict", "--help"}, self_question::help},
        {{"keldict", "-h"}, self_question::help},
        {{"keldict", "/?"}, self_question::help},
        {{"keldict", "TEST", "--version"}, self_question::version},
        {{"keldict", "--version", "--help"}, self_question::version},
        {{"keldict", "help", "-H", "/h", "--HELP"}, self_question::none},  // defined words, or none
        {{"keldict", "--", "vi", "--help"}, self_question::none},         // the command's own
        {{"kelbuild", "a,b", "-h"}, self_question::help},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv = words_of(c.argv);
        EXPECT_EQ(asked_about_itself(int(argv.size()), argv.data()), c.asked) << c.argv.back();
    }
}

TEST(ProgramWords, ExistingHostPathsGoInDosForm) {
    kel_test::temp_folder folder;
    folder.write("x.d/mine.dct", "");
    folder.write("notes/letter.txt", "");
    const std::string root = folder.path.string();
    std::string dos_root = "C:" + root;
    for (char& ch : dos_root)
        if (ch == '/') ch = '\\';
    const struct {
        std::string word;
        std::string want;
    } cases[] = {
        {root + "/x.d/mine", dos_root + "\\x.d\\mine"},                  // with the dictionary's extension
        {root + "/X.D/MINE.DCT", dos_root + "\\X.D\\MINE.DCT"},          // any case, as the program matches
        {root + "/notes/letter.txt", dos_root + "\\notes\\letter.txt"},  // any file
        {root + "/notes", dos_root + "\\notes"},                         // a folder
        {root + "/notes/nothing", root + "/notes/nothing"},              // names nothing
        {root + "/notes/*.txt", root + "/notes/*.txt"},                  // a pattern
        {"/D", "/D"},                                                    // an option
        {"mine", "mine"},
        {"C:\\tmp\\mine", "C:\\tmp\\mine"},
    };
    for (const auto& c : cases) EXPECT_EQ(dos_form(c.word), c.want) << c.word;

    std::vector<std::string> args = {"keldict", "/D", root + "/x.d/mine", "--", "ls", root + "/notes"};
    std::vector<const char*> argv = words_of(args);
    std::vector<std::string> want = {"keldict", "/D", dos_root + "\\x.d\\mine", "--", "ls", root + "/notes"};
    EXPECT_EQ(dos_arguments(int(argv.size()), argv.data()), want);
}

}  // namespace
}  // namespace host
