// The process's arguments on their way to a DOS program.
#include "host/program_words.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "pc/dos_names.h"
#include "platform/ascii.h"
#include "platform/program_arguments.h"

namespace host {

namespace {

// Why a word with a blank cannot reach the program: only a folder that is there can
// be given a drive.
const char FILE_NAME_BLANK[] = "A blank in a file's own name cannot reach the program";
const char MISSING_FOLDER_BLANK[] = "No such folder";
const char NO_DRIVE_LEFT[] = "Too many folders with blanks";

// Whether the DOS name finds a host file or folder, matched as the program's own
// opens match it (without regard to case).
bool host_entry_exists(const std::string& dos_name) {
    struct stat st;
    return stat(pc::host_path(dos_name.c_str()).c_str(), &st) == 0;
}

bool is_host_folder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool has_blank(const std::string& text) {
    for (char c : text)
        if (kel::is_ascii_space(c)) return true;
    return false;
}

// "~/" is the home folder, where a shell has left it as it was (quoted).
std::string home_expanded(const std::string& word) {
    const char* home = std::getenv("HOME");
    if (word.rfind("~/", 0) != 0 || !home || !*home) return word;
    return home + word.substr(1);
}

bool is_keyword(const std::string& piece, const option_words& options) {
    for (const char* const* k = options.keywords; k && *k; ++k)
        if (strcasecmp(piece.c_str(), *k) == 0) return true;
    return false;
}

// One of the program's options: a keyword, a slash option with any text, or one
// with a hexadecimal value (or none yet: it may follow as the next word).
bool is_option(const std::string& piece, const option_words& options) {
    if (piece.size() < 2 || piece[0] != '/') return is_keyword(piece, options);
    char letter = kel::ascii_upper(piece[1]);
    if (options.text_letters && std::strchr(options.text_letters, letter)) return true;
    if (!options.hex_letters || !std::strchr(options.hex_letters, letter)) return false;
    for (size_t i = 2; i < piece.size(); ++i)
        if (kel::hex_digit_value(piece[i]) < 0) return false;
    return true;
}

// Whether every piece of the word, split at its slashes as DOS splits it, is one of
// the program's options: KEEP/MB000, /MB000/CB800.
bool is_run_of_options(const std::string& word, const option_words& options) {
    size_t start = 0;
    for (size_t i = 1; i <= word.size(); ++i) {
        if (i < word.size() && word[i] != '/') continue;
        if (!is_option(word.substr(start, i - start), options)) return false;
        start = i;
    }
    return true;
}

// The drive that stands for `folder`, given one if it has none.
bool drive_for(const std::string& folder, std::vector<std::string>& drive_folders, char& drive) {
    size_t i = 0;
    while (i < drive_folders.size() && drive_folders[i] != folder) ++i;
    if (i == drive_folders.size()) {
        if (pc::FIRST_FOLDER_DRIVE + i > 'Z') return false;
        drive_folders.push_back(folder);
    }
    drive = char(pc::FIRST_FOLDER_DRIVE + i);
    return true;
}

// A DOS form that holds a blank: its folder becomes a drive, so the program gets the
// file's own name on that drive.
const char* through_drive(std::string& dos, std::vector<std::string>& drive_folders) {
    size_t cut = dos.rfind('\\');
    std::string file = dos.substr(cut + 1);
    if (has_blank(file)) return FILE_NAME_BLANK;
    std::string folder = pc::host_path(dos.substr(0, cut + 1).c_str());
    if (!is_host_folder(folder)) return MISSING_FOLDER_BLANK;
    if (folder[0] != '/') {
        char* here = getcwd(nullptr, 0);
        if (!here) return MISSING_FOLDER_BLANK;
        folder = pc::join_host(here, folder);
        std::free(here);
    }
    char drive;
    if (!drive_for(folder, drive_folders, drive)) return NO_DRIVE_LEFT;
    dos = std::string(1, drive) + ":\\" + file;
    return nullptr;
}

// `word` as the DOS program should get it, in `dos`; or why it cannot.
const char* dos_form(const std::string& word, const option_words& options, std::vector<std::string>& drive_folders,
                     std::string& dos) {
    dos = word;
    std::string path = home_expanded(word);
    if (path.find('/', 1) == std::string::npos) return nullptr;
    std::string form = path[0] == '/' ? "C:" + path : path;
    for (char& c : form)
        if (c == '/') c = '\\';
    bool names_entry = host_entry_exists(form) || host_entry_exists(form + ".DCT");
    if (!names_entry && !(kel::is_plainly_host_path(word.c_str()) && !is_run_of_options(word, options)))
        return nullptr;
    if (has_blank(form)) {
        if (const char* problem = through_drive(form, drive_folders)) return problem;
    }
    dos = form;
    return nullptr;
}

}  // namespace

self_question asked_about_itself(int argc, const char* const* argv) {
    for (int i = 1; i < argc && !kel::is_end_of_program_arguments(argv[i]); ++i) {
        const char* w = argv[i];
        if (std::strcmp(w, "--help") == 0 || std::strcmp(w, "-h") == 0 || std::strcmp(w, "/?") == 0)
            return self_question::help;
        if (std::strcmp(w, "--version") == 0) return self_question::version;
    }
    return self_question::none;
}

dos_command_line dos_arguments(int argc, const char* const* argv, const option_words* options) {
    dos_command_line line;
    bool own = true;
    for (int i = 0; i < argc; ++i) {
        if (kel::is_end_of_program_arguments(argv[i])) own = false;
        std::string word = argv[i];
        if (own && i > 0 && options && line.problem.empty()) {
            std::string dos;
            if (const char* problem = dos_form(word, *options, line.drive_folders, dos)) {
                line.problem = problem;
                line.problem_word = word;
            }
            word = dos;
        }
        line.words.push_back(word);
    }
    return line;
}

bool has_own_word(int argc, const char* const* argv, const char* word) {
    for (int i = 1; i < argc && !kel::is_end_of_program_arguments(argv[i]); ++i)
        if (strcasecmp(argv[i], word) == 0) return true;
    return false;
}

}  // namespace host
