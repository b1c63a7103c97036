// The process's arguments on their way to a DOS program.
#include "host/program_words.h"

#include <strings.h>
#include <sys/stat.h>

#include <cstring>

#include "pc/dos_names.h"
#include "platform/program_arguments.h"

namespace host {

namespace {

// Whether the DOS name finds a host file or folder, matched as the program's own
// opens match it (without regard to case).
bool host_entry_exists(const std::string& dos_name) {
    struct stat st;
    return stat(pc::host_path(dos_name.c_str()).c_str(), &st) == 0;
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

std::string dos_form(const std::string& word) {
    if (word.find('/', 1) == std::string::npos) return word;
    std::string dos = word[0] == '/' ? "C:" + word : word;
    for (char& c : dos)
        if (c == '/') c = '\\';
    return host_entry_exists(dos) || host_entry_exists(dos + ".DCT") ? dos : word;
}

std::vector<std::string> dos_arguments(int argc, const char* const* argv) {
    std::vector<std::string> words;
    bool own = true;
    for (int i = 0; i < argc; ++i) {
        if (kel::is_end_of_program_arguments(argv[i])) own = false;
        words.push_back(own && i > 0 ? dos_form(argv[i]) : std::string(argv[i]));
    }
    return words;
}

bool has_own_word(int argc, const char* const* argv, const char* word) {
    for (int i = 1; i < argc && !kel::is_end_of_program_arguments(argv[i]); ++i)
        if (strcasecmp(argv[i], word) == 0) return true;
    return false;
}

}  // namespace host
