// The dictionary window: its layout and the key commands of dict_run.  Every function
// draws into the top window, which is the dictionary's while it runs, in the colours
// of `app` (the dictionary's record).
#pragma once

#include <stdint.h>

#include "dictapp/dict_state.h"
#include "resident/kernel_state.h"

namespace kel {

extern const char DICT_TITLE[];  // "Kelvane Dictionary", over the top edge

// The whole window from the state, then keys until ESC, Alt-P, Alt-E or Alt-R.
void run_dict_window(kernel_state& k, popup_app* app, dict_state& d);

void draw_prompt(kernel_state& k, popup_app* app, const dict_state& d);
void draw_list(kernel_state& k, popup_app* app, const dict_state& d);
void add_input_char(kernel_state& k, popup_app* app, dict_state& d, uint8_t ch);
// The erased cell keeps the prompt line's colours, so it needs no application.
void erase_input_char(kernel_state& k, dict_state& d);
void look_up_input(kernel_state& k, popup_app* app, dict_state& d);
// F2: the word nearest the typed spelling in the middle row; as Return when no word
// is near enough.
void suggest_input(kernel_state& k, popup_app* app, dict_state& d);
void change_case(kernel_state& k, popup_app* app, dict_state& d, int16_t key_code);
// The current word typed into the program, in place of what F3 took when d.taken
// says so: a Backspace for each character it took first, and the space it took after
// the word again after it (Alt-R; Alt-E clears d.taken first).
void export_word(kernel_state& k, const dict_state& d);
// F3: the word before the interrupted program's cursor as the typed text, looked up
// as F2 looks it up; an ignored key when there is none.
void take_program_word(kernel_state& k, popup_app* app, dict_state& d);

}  // namespace kel
