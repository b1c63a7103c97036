// The host's command line as the programs meet it.  The word "--" ends a program's
// own arguments: the words after it are the host's, the command a resident program
// runs over.  A word written as a host path is told from DOS words by its slashes.
// Freestanding.
#pragma once

namespace kel {

inline bool is_end_of_program_arguments(const char* word) { return word[0] == '-' && word[1] == '-' && word[2] == 0; }

// A character that can stand in a name: not a separator of folders or of words.
inline bool is_name_character(char c) { return c != 0 && c != '/' && c != '\\' && c != ' ' && (c < 9 || c > 13); }

// Plainly a host path: it begins with "./", "../" or "~/", or it begins with '/' and
// holds another, or it holds a '/' between two characters of a name.  A word with
// its only slash first ("/D") is how a DOS option is written, and is not one.
inline bool is_plainly_host_path(const char* word) {
    if (word[0] == '.' && word[1] == '/') return true;
    if (word[0] == '.' && word[1] == '.' && word[2] == '/') return true;
    if (word[0] == '~' && word[1] == '/') return true;
    for (const char* p = word + 1; *p != 0; ++p) {
        if (*p != '/') continue;
        if (word[0] == '/') return true;
        if (is_name_character(p[-1]) && is_name_character(p[1])) return true;
    }
    return false;
}

}  // namespace kel
