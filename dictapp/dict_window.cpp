// The dictionary window and its keys.  Rows and columns count from the window's
// top-left corner, frame included: the title on the top edge, the prompt on row 1, a
// rule on row 2 and the eleven list bars on rows 3 to 13.
#include "dictapp/dict_window.h"

#include "common/char_class.h"
#include "dictapp/nearest_word.h"
#include "dictapp/word_at_cursor.h"
#include "dictapp/word_list.h"
#include "platform/ascii.h"
#include "platform/pc_keys.h"
#include "popup/key_reader.h"
#include "resident/keyboard_service.h"
#include "screen/colors.h"
#include "screen/cursor.h"
#include "screen/draw.h"
#include "screen/frame_styles.h"
#include "screen/screen_access.h"
#include "screen/windows.h"

namespace kel {

// Paints the dictionary's popup window and turns keys into changes of the dict_state.
// run_dict_window draws everything once from the state as the last activation left it, then loops:
// each key either closes the window, runs one handler that updates the state and redraws what it
// touched, or is ignored. Typing and lookup are tied by input_fresh: a lookup sets it, so the next
// typed character starts a new text.
const char DICT_TITLE[] = "Kelvane Dictionary";

namespace {

const int16_t WINDOW_WIDTH = 22;
const int16_t PROMPT_ROW = 1;
const int16_t INPUT_COL = 2;
const int16_t RULE_ROW = 2;
const int16_t LIST_TOP_ROW = 3;
const int16_t BAR_WIDTH = 20;
const uint8_t RULE_CHAR = 196;
const uint16_t BACKSPACE_KEY = key_word(scan::BACKSPACE, 0x08);

// Alt-R's Backspaces, the word and the space after it always fit the key queue.
static_assert(TEXT_BEFORE_CURSOR_MAX + WORD_MAX + 1 < KEY_QUEUE_SLOTS);

// Tests capitals only, so the key loop must fold letters first. Digits are left out, which keeps
// them free to act as keypad cursor keys.
bool is_word_char(int16_t code) { return (code >= 'A' && code <= 'Z') || code == '-' || code == '\''; }

// The list moves by cursor key (a keypad digit stands for its cursor key).
struct list_move {
    int16_t key;
    void (*move)(dict_state&);
};

const list_move LIST_MOVES[] = {
    {keys::UP, word_up},   {keys::DOWN, word_down}, {keys::HOME, go_first},
    {keys::END, go_last},  {keys::PG_UP, page_up},  {keys::PG_DN, page_down},
};

const list_move* find_move(int16_t code) {
    int16_t key = cursor_key(code);
    for (const list_move& m : LIST_MOVES)
        if (key == m.key) return &m;
    return nullptr;
}

}  // namespace

// Writes nothing past the end of the text, so a caller that has shortened the text must blank the
// leftover cells itself.
void draw_prompt(kernel_state& k, popup_app* app, const dict_state& d) {
    use_main_colors(k.screen, app);
    window_goto(k.screen, PROMPT_ROW, 1);
    put_cell(k.screen, '>', 1);
    write_string(k.screen, d.list.input_text);
}

void draw_list(kernel_state& k, popup_app* app, const dict_state& d) {
    screen_state& s = k.screen;
    // No return may be added between this call and end_screen_update, or the update would stay
    // open.
    begin_screen_update(s);
    use_main_colors(s, app);
    for (int16_t i = 0; i < LIST_ROWS; ++i) {
        if (i == CURRENT_ROW) use_highlight_colors(s, app);
        window_goto(s, int16_t(LIST_TOP_ROW + i), 1);
        // Blanking all 20 cells first clears the bar of an empty row and the tail of a longer word
        // shown there before.
        put_cell(s, ' ', BAR_WIDTH);
        if (d.list.list_word[i] != NO_WORD) {
            // The word takes the colours of its bar.
            window_goto(s, int16_t(LIST_TOP_ROW + i), 1);
            write_string_chars(s, d.list.list_text[i]);
        }
        if (i == CURRENT_ROW) use_main_colors(s, app);
    }
    end_screen_update(s);
}

void add_input_char(kernel_state& k, popup_app* app, dict_state& d, uint8_t ch) {
    word_list& list = d.list;
    d.taken.erase = 0;
    use_main_colors(k.screen, app);
    if (list.input_fresh) {
        list.input_len = 0;
        list.input_text[0] = 0;
        window_goto(k.screen, PROMPT_ROW, INPUT_COL);
        put_cell(k.screen, ' ', INPUT_MAX);
        list.input_fresh = 0;
    }
    ch = list.display_upper ? upper_case(ch) : lower_case(ch);
    if (list.input_len >= INPUT_MAX) return;
    list.input_text[list.input_len] = char(ch);
    list.input_text[list.input_len + 1] = 0;
    window_goto(k.screen, PROMPT_ROW, int16_t(list.input_len + INPUT_COL));
    list.input_len = int16_t(list.input_len + 1);
    put_cell(k.screen, ch, 1);
}

void erase_input_char(kernel_state& k, dict_state& d) {
    word_list& list = d.list;
    d.taken.erase = 0;
    if (list.input_len < 1) return;
    list.input_len = int16_t(list.input_len - 1);
    list.input_text[list.input_len] = 0;
    window_goto(k.screen, PROMPT_ROW, INPUT_COL);
    write_string(k.screen, list.input_text);
    put_cell(k.screen, ' ', 1);
    window_goto(k.screen, PROMPT_ROW, int16_t(list.input_len + INPUT_COL));
    list.input_fresh = 0;
}

namespace {

// An upper-case copy of the typed text: the stored words are upper case.
void typed_target(const dict_state& d, char target[WORD_MAX + 1]) {
    int16_t i = 0;
    for (; d.list.input_text[i] != 0 && i < WORD_MAX; ++i) target[i] = d.list.input_text[i];
    target[i] = 0;
    upper_case_word(target);
}

}  // namespace

void look_up_input(kernel_state& k, popup_app* app, dict_state& d) {
    char target[WORD_MAX + 1];
    typed_target(d, target);
    uint32_t found = find_closest(d.dict, target, d.dict.first_word, d.dict.last_word);
    fill_list(d, found);
    draw_list(k, app, d);
    d.list.input_fresh = 1;
}

// The list is first filled as Return fills it: its words seed the search, and it
// stays so when no word comes within the cut-off.
void suggest_input(kernel_state& k, popup_app* app, dict_state& d) {
    char target[WORD_MAX + 1];
    typed_target(d, target);
    fill_list(d, find_closest(d.dict, target, d.dict.first_word, d.dict.last_word));
    // The search reads the words in d.list, so the list is refilled only after it returns.
    const uint32_t nearest = nearest_word(d.dict, d.nearest, target, d.list);
    if (nearest != NO_WORD) fill_list(d, nearest);
    draw_list(k, app, d);
    d.list.input_fresh = 1;
}

void change_case(kernel_state& k, popup_app* app, dict_state& d, int16_t key_code) {
    set_display_case(d.list, key_code == keys::CTRL_U ? 1 : 0);
    draw_prompt(k, app, d);
    draw_list(k, app, d);
}

void export_word(kernel_state& k, const dict_state& d) {
    if (d.list.list_word[CURRENT_ROW] == NO_WORD) return;
    for (int16_t i = d.taken.erase; i > 0; --i) stuff_key(k, BACKSPACE_KEY);
    stuff_text(k, d.list.list_text[CURRENT_ROW]);
    if (d.taken.after > 0) stuff_key(k, ' ');
}

// The word replaces the typed text, as if typed after a lookup: its first 19
// characters stay, and Alt-R erases the whole word.
void take_program_word(kernel_state& k, popup_app* app, dict_state& d) {
    uint8_t text[TEXT_BEFORE_CURSOR_MAX];
    const int16_t n = text_before_cursor(k, text);
    const word_place w = word_before_cursor(text, n);
    if (w.length == 0) return;
    d.list.input_fresh = 1;
    for (int16_t i = 0; i < w.length; ++i) add_input_char(k, app, d, text[w.start + i]);
    suggest_input(k, app, d);
    d.taken.erase = w.to_cursor;
    d.taken.after = int16_t(w.to_cursor - w.length);
}

void run_dict_window(kernel_state& k, popup_app* app, dict_state& d) {
    screen_state& s = k.screen;
    use_main_colors(s, app);
    fill_window(s, ' ');
    use_highlight_colors(s, app);
    frame_window(s, FRAME_DOUBLE);
    window_goto(s, 0, int16_t((WINDOW_WIDTH - int16_t(text_length(DICT_TITLE))) / 2));
    write_string(s, DICT_TITLE);
    draw_prompt(k, app, d);
    use_main_colors(s, app);
    window_goto(s, RULE_ROW, 1);
    put_cell(s, RULE_CHAR, BAR_WIDTH);
    draw_list(k, app, d);
    d.taken = taken_text{};

    for (;;) {
        window_goto(s, PROMPT_ROW, int16_t(d.list.input_len + INPUT_COL));
        int16_t code = read_key(k);
        if (code < 256 && is_lower_class(uint8_t(code))) code = int16_t(code - 32);
        if (code == keys::ESC) return;
        if (code == app->hotkey) {
            pass_key(k, key_code_to_word(app->hotkey));
            return;
        }
        // Alt-R types the word in place of what F3 took; Alt-E where the cursor is.
        if (code == keys::ALT_E) d.taken = taken_text{};
        if (code == keys::ALT_E || code == keys::ALT_R) {
            export_word(k, d);
            return;
        }
        if (is_word_char(code)) {
            add_input_char(k, app, d, uint8_t(code));
        } else if (code == keys::RETURN) {
            look_up_input(k, app, d);
        } else if (code == keys::F2) {
            suggest_input(k, app, d);
        } else if (code == keys::F3) {
            take_program_word(k, app, d);
        } else if (code == keys::BACKSPACE) {
            erase_input_char(k, d);
        } else if (const list_move* m = find_move(code)) {
            m->move(d);
            draw_list(k, app, d);
        } else if (code == keys::CTRL_U || code == keys::CTRL_L) {
            change_case(k, app, d, code);
        }
    }
}

}  // namespace kel
