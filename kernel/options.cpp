// Keyword and option lookups.
#include "kernel/options.h"

#include "kernel/command_words.h"
#include "platform/ascii.h"

namespace kel {

namespace {

bool equals_upper(const char* word, const char* keyword) {
    while (*keyword != 0) {
        // Only the keyword is folded, so a word holding a lower-case letter fails. A word shorter
        // than the keyword fails here at its terminator, before the loop could read past it.
        if (*word != ascii_upper(*keyword)) return false;
        ++word;
        ++keyword;
    }
    return *word == 0;
}

}  // namespace

int16_t find_option(const command_words& words, const char* keyword) {
    for (int16_t i = 1; i < words.count; ++i)
        if (equals_upper(words.words[i], keyword)) return i;
    return 0;
}

const char* option_text(const command_words& words, char letter) {
    for (int16_t i = 1; i < words.count; ++i) {
        const char* word = words.words[i];
        if (word[0] != '/' || word[1] != letter) continue;
        const char* candidate = nullptr;
        if (word[2] == 0)
            candidate = i + 1 < words.count ? words.words[i + 1] : nullptr;
        else
            candidate = word + 2;
        // A bare option as the last word, or an empty word after one, gives nothing here, and the
        // search goes on to later words.
        if (candidate != nullptr && candidate[0] != 0) return candidate;
    }
    return nullptr;
}

void option_hex(const command_words& words, char letter, uint16_t& variable) {
    const char* t = option_text(words, letter);
    if (t == nullptr) return;
    uint16_t v = 0;
    bool any = false;
    for (; hex_digit_value(*t) >= 0; ++t) {
        // The cast keeps the low 16 bits, so "12345" ends as 2345h.
        v = uint16_t(v * 16u + uint16_t(hex_digit_value(*t)));
        any = true;
    }
    // The test sees the wrapped value: "10000" comes to 0 and leaves the variable alone.
    if (any && v != 0) variable = v;
}

}  // namespace kel
