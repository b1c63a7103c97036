// The dictionary's application record, its help text and its two entries.
#include "dictapp/dict_app.h"

#include "dictapp/dict_window.h"
#include "dictapp/dictionary_loader.h"
#include "dictapp/word_list.h"
#include "kernel/key_codes.h"
#include "kernel/options.h"

namespace kel {

// The bound comes from the header: a 31st line would not compile, while a missing one would leave
// a null pointer at the end that help_count still counts.
const char* const dict_help_lines[DICT_HELP_COUNT] = {
    "",
    "  Scrivlet's Dictionary Help Screen",
    "",
    " F1           Help",
    " Alt-P        Invoke/exit Dictionary",
    " Alt-S        Screen Control",
    " Alt-E        Export Word",
    "",
    " Ctrl-U       Change to upper-case",
    " Ctrl-L       Change to lower-case",
    "",
    " ESC          Exit Dictionary",
    "",
    "                               More...",
    "\x0C",
    "",
    " Up-arrow     Scroll up by word",
    " Down-arrow   Scroll down by word",
    " Pg Up        Scroll up by page",
    " Pg Dn        Scroll down by page",
    " Home         Beginning of dictionary",
    " End          End of dictionary",
    "",
    " You may look up a word by typing in",
    " a full or partial spelling and pressing",
    " the return key.  The Speller will find",
    " the word in the dictionary that most",
    " closely matches your request.",
    "",
    "       End of Dictionary Help",
};

// The record's data pointer aims into the same dict_app, so a copy of the whole would still work
// on the first one's state. A second call resets the record but not the state.
void make_dict_app(dict_app& app) {
    popup_app& r = app.record;
    r = popup_app{};
    r.name = "Scrivlet's Dictionary";
    r.init_entry = dict_init;
    r.run_entry = dict_run;
    r.hotkey = keys::ALT_P;
    r.hotkey_label = "Alt-P";
    r.main_colors = color_rec{7, 1, 1};       // bright white on blue
    r.highlight_colors = color_rec{7, 0, 1};  // bright white on black
    r.win_row = 0;
    r.win_col = 58;
    // Columns 58 to 79. The 15 rows are two frame edges, the prompt, the rule and eleven list
    // bars, so a change here must go with the layout constants in dict_window.cpp.
    r.win_width = 22;
    r.win_height = 15;
    r.help_lines = dict_help_lines;
    r.help_count = DICT_HELP_COUNT;
    r.data = &app.state;
}

void dict_init(void* kernel, void* data) {
    kernel_state& k = calling_kernel(kernel);
    dict_state& d = *static_cast<dict_state*>(data);
    // Comes first because it sets first_word, which the fill below starts from; a load fault ends
    // the program here.
    load_dictionary(d.dict, k);
    clear_list(d.list);
    // Makes the first typed character clear the input line before it is stored.
    d.list.input_fresh = 1;
    fill_list(d, d.dict.first_word);
    // UPPER wins when both words are given; with neither, display_upper keeps its value.
    if (find_option(k.words, "UPPER"))
        d.list.display_upper = 1;
    else if (find_option(k.words, "LOWER"))
        d.list.display_upper = 0;
    set_display_case(d.list, d.list.display_upper);
}

void dict_run(void* kernel, void* data) {
    kernel_state& k = calling_kernel(kernel);
    // The window takes its colours and its closing hotkey from current_app.
    run_dict_window(k, k.chain.current_app, *static_cast<dict_state*>(data));
}

}  // namespace kel
