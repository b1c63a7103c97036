// The process's arguments on their way to a DOS program.
//
// Words that ask about the program itself (--help, -h, /? and --version) are answered
// here, before the program runs.  A program that splits its words as DOS does (a '/'
// after a character begins a new word) gets a host path among them in DOS form, with
// a drive for an absolute path: /tmp/x/mine becomes C:\tmp\x\mine, ~/x/mine the same
// from the home folder.  A word is taken for a path when it names an existing host
// file or folder, as given or with ".DCT" after it (the dictionary's extension, which
// the program adds itself), and has a slash after its first character (so /D stays
// an option); or when it is plainly a path even though it names nothing (see
// is_plainly_host_path), unless it is made of the program's own options run
// together as DOS allows (KEEP/MB000).  A path whose folder holds a blank, which the
// program would take for the end of a word, reaches it through a drive of its own
// (D:, E:, ...) that stands for the folder, as DOS's SUBST makes one.  Every other
// word goes unchanged.  Words after "--" are the host's and are left alone.
#pragma once

#include <string>
#include <vector>

namespace host {

struct resident_card;

// The words a DOS program takes for options: its keywords, and the letters of its
// slash options whose value is any text and of those whose value is hexadecimal.
struct option_words {
    const char* const* keywords;  // the last is null
    const char* text_letters;
    const char* hex_letters;
};

// What --help and --version print for a program, and how it is run.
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
    // A program that splits its words as DOS does: its host paths go to it in DOS
    // form.  Null: every word goes as it is (the program reads '/' in a name itself).
    const option_words* options = nullptr;
    // The program stays resident over a command (the one after "--", or the user's
    // shell), unless its full-screen word runs it in the foreground: a command that
    // cannot be run is refused before the program starts.
    bool runs_a_command = false;
    // What that program tells the session it runs under about itself.
    const resident_card* resident = nullptr;
};

// True when `word` is among the program's own words (those before "--"), in any case.
bool has_own_word(int argc, const char* const* argv, const char* word);

enum class self_question { none, help, version };

// The first question about the program among its own words (those before "--").
self_question asked_about_itself(int argc, const char* const* argv);

// The words as the DOS program gets them, and what they need of the machine.
struct dos_command_line {
    std::vector<std::string> words;          // argv[0], the program's own words, the host's
    std::vector<std::string> drive_folders;  // the host folders drives D:, E:, ... stand for
    // Why a word cannot reach the program, and the word; empty when every word can.
    std::string problem;
    std::string problem_word;
};

// The program's arguments: argv[0] as it is, its own words in DOS form when it has
// `options` (unchanged when null), the host's words after "--" unchanged.
dos_command_line dos_arguments(int argc, const char* const* argv, const option_words* options);

}  // namespace host
