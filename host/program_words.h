// The process's arguments on their way to a DOS program.
//
// Words that ask about the program itself (--help, -h, /? and --version) are answered
// here, before the program runs.  A word that names an existing host path written
// with slashes (tab completion's form) goes to the program in DOS form, with a drive
// for an absolute path: /tmp/x/mine becomes C:\tmp\x\mine.  It names one when the path
// exists as given or with ".DCT" after it (the dictionary's extension, which the
// program adds itself), and it has a slash after its first character, so an option
// such as /D stays an option.  Every other word goes unchanged.  Words after "--" are
// the host's and are left alone.
#pragma once

#include <string>
#include <vector>

namespace host {

// What --help and --version print for a program.
struct program_card {
    const char* name;
    const char* version;
    const char* usage;  // the whole text, ending with a newline
    // Where a file the program reads by a bare name is also looked for, after the
    // current folder: beside the program, then in the installed data folder
    // (PREFIX/share/<data_folder>); none when null.
    const char* data_folder = nullptr;
    // The program needs a terminal in every mode: without one it is refused before
    // it starts.
    bool needs_terminal = false;
    // The word (any case, among the program's own) that has it show the PC's screen
    // full-screen: a terminal too small for that is refused before it starts too.
    const char* full_screen_word = nullptr;
    // The program may hold memory past the top of conventional memory (the builder).
    bool memory_above_conventional = false;
};

// True when `word` is among the program's own words (those before "--"), in any case.
bool has_own_word(int argc, const char* const* argv, const char* word);

enum class self_question { none, help, version };

// The first question about the program among its own words (those before "--").
self_question asked_about_itself(int argc, const char* const* argv);

// `word` as the DOS program should get it.
std::string dos_form(const std::string& word);

// The program's arguments: argv[0] as it is, its own words in DOS form, the host's
// words after "--" unchanged.
std::vector<std::string> dos_arguments(int argc, const char* const* argv);

}  // namespace host
