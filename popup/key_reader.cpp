// The key reader.  F1 and Alt-S are served here and never reach the application; the
// help pages and the menu read their own keys through this same reader, which is
// how Alt-S works on a help page and F1 reaches the menu instead of the help.
#include "popup/key_reader.h"

#include "popup/help_pages.h"
#include "popup/screen_control.h"
#include "resident/activation.h"
#include "resident/keyboard_service.h"

namespace kel {

// The digits 1 to 9 but 5 move as the cursor keys they share a key with; 0 is Insert,
// which moves nothing, and 5 has no cursor key.
int16_t cursor_key(int16_t key_code) {
    if (key_code < '1' || key_code > '9' || key_code == '5') return key_code;
    return extended_key_code(KEYPAD_DIGIT_SCANS[key_code - '0']);
}

int16_t read_key(kernel_state& k) {
    for (;;) {
        int16_t code = key_word_to_code(read_key_word());
        if (code == keys::ALT_S && !k.chain.in_screen_control) {
            screen_control(k);
            continue;
        }
        if (code == keys::F1 && !k.chain.in_help && !k.chain.in_screen_control) {
            show_help(k);
            continue;
        }
        k.chain.last_key_word = key_code_to_word(code);
        dispatch_hotkey(k);
        return code;
    }
}

}  // namespace kel
