// The word before the interrupted program's cursor.
#include "dictapp/word_at_cursor.h"

#include "platform/ascii.h"
#include "platform/platform.h"
#include "screen/windows.h"

namespace kel {

namespace {

// Setting bit 0x20 folds upper case onto lower, and the unsigned wrap lets one compare test both
// ends: '@' gives 255.
bool is_letter(uint8_t c) { return uint8_t((c | 0x20) - 'a') < 26; }

}  // namespace

word_place word_before_cursor(const uint8_t* text, int16_t n) {
    const uint8_t* end = text + n;
    // Only one space is skipped: after two, the walk back stops at once and finds no word.
    if (n > 0 && end[-1] == ' ') --end;
    const uint8_t* start = end;
    bool letter = false;
    for (; start > text; --start) {
        uint8_t c = start[-1];
        if (is_letter(c))
            letter = true;
        else if (c != '-' && c != '\'')
            break;
    }
    // Hyphens and apostrophes alone make no word; the place is then empty, at the cursor.
    if (!letter) start = end = text + n;
    // The last value runs back from the cursor, skipped space included: "the cat " gives 4, 3, 4.
    return word_place{int16_t(start - text), int16_t(end - start), int16_t(text + n - start)};
}

int16_t text_before_cursor(kernel_state& k, uint8_t (&text)[TEXT_BEFORE_CURSOR_MAX]) {
    int16_t n = host_text_before_cursor(text, TEXT_BEFORE_CURSOR_MAX);
    // A count of 0 is an answer too; only NO_HOST_SCREEN turns to the text beneath the windows.
    if (n != NO_HOST_SCREEN) return n;
    return text_beneath_windows(k.screen, text, TEXT_BEFORE_CURSOR_MAX);
}

}  // namespace kel
