// Splitting the command tail into words and upper-casing them.
#include "kernel/command_line.h"

#include "platform/ascii.h"
#include "platform/platform.h"

namespace kel {

bool is_word_separator(char c) { return is_ascii_space(c); }

namespace {

// A copy of `length` bytes of `text` in platform memory, NUL-terminated.
char* copy_word(const char* text, uint32_t length) {
    char* copy = mem_alloc_bytes(length + 1);
    if (copy == nullptr) return nullptr;
    for (uint32_t i = 0; i < length; ++i) copy[i] = text[i];
    copy[length] = 0;
    return copy;
}

bool add_word(command_words& words, const char* text, uint32_t length) {
    char* copy = copy_word(text, length);
    if (copy == nullptr) return false;
    words.words[words.count] = copy;
    words.count = int16_t(words.count + 1);
    return true;
}

// Length of the word at `text`: up to a separator, the end, or a "/" that follows
// one of its own characters.
uint32_t word_length(const char* text) {
    uint32_t n = 0;
    while (text[n] != 0 && !is_word_separator(text[n])) {
        if (n > 0 && text[n] == '/') break;
        ++n;
    }
    return n;
}

}  // namespace

bool split_command_tail(command_words& words, const char* program_name, const char* tail) {
    words.count = 0;
    if (!add_word(words, program_name, text_length(program_name))) return false;
    const char* p = tail;
    while (words.count < MAX_COMMAND_WORDS) {
        while (is_word_separator(*p)) ++p;
        if (*p == 0) break;
        uint32_t n = word_length(p);
        if (!add_word(words, p, n)) return false;
        p += n;
    }
    return true;
}

void upper_case_words(command_words& words) {
    for (int16_t i = 0; i < words.count; ++i) ascii_upper_text(words.words[i]);
}

}  // namespace kel
