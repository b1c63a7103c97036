// The process's arguments on their way to the DOS program: questions about the
// program itself, host paths given in DOS form, the host's words left alone.
#include "host/program_words.h"

#include <gtest/gtest.h>

#include <cstdlib>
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

// Options as keldict has them: keywords, /D with a name, /M and /C hexadecimal.
const char* const KEYWORDS[] = {"TEST", "KEEP", "BIOS", nullptr};
const option_words OPTIONS = {KEYWORDS, "D", "MC"};

std::string dos_name_of(const std::string& host_path) {
    std::string dos = host_path[0] == '/' ? "C:" + host_path : host_path;
    for (char& ch : dos)
        if (ch == '/') ch = '\\';
    return dos;
}

dos_command_line keldict_words(const std::vector<std::string>& own) {
    std::vector<std::string> args = {"keldict"};
    args.insert(args.end(), own.begin(), own.end());
    std::vector<const char*> argv = words_of(args);
    return dos_arguments(int(argv.size()), argv.data(), &OPTIONS);
}

TEST(ProgramWords, HostPathsGoInDosForm) {
    kel_test::temp_folder folder;
    folder.write("x.d/mine.dct", "");
    folder.write("notes/letter.txt", "");
    const std::string root = folder.path.string();
    const std::string dos_root = dos_name_of(root);
    const char* home = std::getenv("HOME");
    const std::string home_before = home ? home : "";
    setenv("HOME", (root + "/notes").c_str(), 1);
    const struct {
        std::string word;
        std::string want;
    } cases[] = {
        {root + "/x.d/mine", dos_root + "\\x.d\\mine"},                  // with the dictionary's extension
        {root + "/X.D/MINE.DCT", dos_root + "\\X.D\\MINE.DCT"},          // any case, as the program matches
        {root + "/notes/letter.txt", dos_root + "\\notes\\letter.txt"},  // any file
        {root + "/notes", dos_root + "\\notes"},                         // a folder
        // Plainly a path, though it names nothing: the program's message names it.
        {root + "/notes/nothing", dos_root + "\\notes\\nothing"},
        {root + "/notes/*.txt", dos_root + "\\notes\\*.txt"},
        {"/srv/kb/nonexistent", "C:\\srv\\kb\\nonexistent"},
        {"kb/nosuch", "kb\\nosuch"},
        {"./mine", ".\\mine"},
        {"../kb/mine", "..\\kb\\mine"},
        {"~/mine", dos_root + "\\notes\\mine"},
        {"/mnt/dicts/mine", "C:\\mnt\\dicts\\mine"},  // /M's value would be hexadecimal
        {"/data/mine", "C:\\data\\mine"},              // /DATA is an option, /MINE is not
        // Options run together as DOS allows, and words with no path in them.
        {"KEEP/MB000", "KEEP/MB000"},
        {"keep/Ma000", "keep/Ma000"},
        {"/MB000/CB800", "/MB000/CB800"},
        {"TEST/D", "TEST/D"},
        {"/D", "/D"},
        {"/srv", "/srv"},
        {"mine", "mine"},
        {"dicts/", "dicts/"},
        {"C:\\tmp\\mine", "C:\\tmp\\mine"},
    };
    for (const auto& c : cases) {
        dos_command_line line = keldict_words({c.word});
        EXPECT_EQ(line.words.at(1), c.want) << c.word;
        EXPECT_EQ(line.problem, "") << c.word;
        EXPECT_TRUE(line.drive_folders.empty()) << c.word;
    }
    if (home)
        setenv("HOME", home_before.c_str(), 1);
    else
        unsetenv("HOME");

    // The host's words after "--" stay as they are.
    std::vector<std::string> args = {"keldict", "/D", root + "/x.d/mine", "--", "ls", root + "/notes"};
    std::vector<const char*> argv = words_of(args);
    std::vector<std::string> want = {"keldict", "/D", dos_root + "\\x.d\\mine", "--", "ls", root + "/notes"};
    EXPECT_EQ(dos_arguments(int(argv.size()), argv.data(), &OPTIONS).words, want);
    // A program that reads slashes itself gets every word as it is.
    EXPECT_EQ(dos_arguments(int(argv.size()), argv.data(), nullptr).words, args);
}

// A blank would end the program's word: the folder that holds it becomes a drive,
// one per folder, in order; a file's own name or a folder that is not there cannot.
TEST(ProgramWords, AFolderWithABlankIsADriveOfItsOwn) {
    kel_test::temp_folder folder;
    folder.write("my dicts/Mine.dct", "");
    folder.write("my dicts/Other.dct", "");
    folder.write("more words/Third.dct", "");
    folder.write("plain/my mine.dct", "");
    const std::string root = folder.path.string();

    dos_command_line line = keldict_words({"/D", root + "/my dicts/Mine", root + "/more words/Third",
                                           root + "/my dicts/Other.dct", root + "/my dicts/nothing"});
    EXPECT_EQ(line.problem, "");
    EXPECT_EQ(line.words, (std::vector<std::string>{"keldict", "/D", "D:\\Mine", "E:\\Third", "D:\\Other.dct",
                                                    "D:\\nothing"}));
    EXPECT_EQ(line.drive_folders, (std::vector<std::string>{root + "/my dicts", root + "/more words"}));

    const struct {
        std::string word;
        std::string problem;
    } refused[] = {
        {root + "/plain/my mine", "A blank in a file's own name cannot reach the program"},
        {root + "/no such/Mine", "No such folder"},
    };
    for (const auto& c : refused) {
        line = keldict_words({"/D", c.word});
        EXPECT_EQ(line.problem, c.problem) << c.word;
        EXPECT_EQ(line.problem_word, c.word);
    }
}

}  // namespace
}  // namespace host
