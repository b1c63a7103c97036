// Keyword and option lookups.
#include "kernel/options.h"

#include "kernel/kernel_state.h"

namespace kel {

namespace {

char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

bool equals_upper(const char* word, const char* keyword) {
    while (*keyword != 0) {
        if (*word != upper(*keyword)) return false;
        ++word;
        ++keyword;
    }
    return *word == 0;
}

// 0-15 for a hexadecimal digit, -1 otherwise.
int16_t hex_value(char c) {
    if (c >= '0' && c <= '9') return int16_t(c - '0');
    if (c >= 'A' && c <= 'F') return int16_t(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return int16_t(c - 'a' + 10);
    return -1;
}

}  // namespace

int16_t find_option(const kernel_state& k, const char* keyword) {
    const command_words& words = k.words;
    for (int16_t i = 1; i < words.count; ++i)
        if (equals_upper(words.words[i], keyword)) return i;
    return 0;
}

const char* option_text(const kernel_state& k, char letter) {
    const command_words& words = k.words;
    for (int16_t i = 1; i < words.count; ++i) {
        const char* word = words.words[i];
        if (word[0] != '/' || word[1] != letter) continue;
        const char* candidate = nullptr;
        if (word[2] == 0)
            candidate = i + 1 < words.count ? words.words[i + 1] : nullptr;
        else
            candidate = word + 2;
        if (candidate != nullptr && candidate[0] != 0) return candidate;
    }
    return nullptr;
}

void option_hex(const kernel_state& k, char letter, uint16_t& variable) {
    const char* t = option_text(k, letter);
    if (t == nullptr) return;
    uint16_t v = 0;
    bool any = false;
    for (; hex_value(*t) >= 0; ++t) {
        v = uint16_t(v * 16u + uint16_t(hex_value(*t)));
        any = true;
    }
    if (any && v != 0) variable = v;
}

}  // namespace kel
