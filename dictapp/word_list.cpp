// The word list on show, the closest-match lookup and the display case.
//
// Lookup goes through the index of whole records when the dictionary has one.  The
// bisection of the compressed word area by byte position stays: it defines the
// lookup's word, and serves where the index has none to give.  A midpoint is moved
// back to the start of the word it falls in and that one word is expanded for the
// comparison.
#include "dictapp/word_list.h"

#include "common/char_class.h"
#include "common/collation.h"
#include "dictapp/record_index.h"

namespace kel {

namespace {

// Copies at most WORD_MAX characters of `from` into `to` and ends them with a NUL.
void copy_word(char* to, const char* from) {
    int16_t i = 0;
    for (; i < WORD_MAX && from[i] != 0; ++i) to[i] = from[i];
    to[i] = '\0';
}

void show_row(word_list& list, int16_t row, uint32_t word, const char* text) {
    list.list_word[row] = word;
    copy_word(list.list_text[row], text);
    display_case_in_place(list, list.list_text[row]);
}

}  // namespace

void clear_list(word_list& list) {
    for (int16_t row = 0; row < LIST_ROWS; ++row) {
        list.list_word[row] = NO_WORD;
        list.list_text[row][0] = '\0';
    }
}

void fill_list(dict_state& s, uint32_t target) {
    word_list& list = s.list;
    dictionary& d = s.dict;
    clear_list(list);
    if (target == NO_WORD) target = d.first_word;
    int16_t row = CURRENT_ROW;
    for (; target != NO_WORD && row >= 0; --row) {
        list.list_word[row] = target;
        target = prev_word(d.steps.area, target);
    }
    ++row;
    // Only the top row is expanded whole; each row below is built on the one above.
    const char* text = expand_first(d.steps, list.list_word[row]);
    show_row(list, row, list.list_word[row], text);
    for (++row; row < LIST_ROWS; ++row) {
        text = expand_next(d.steps);
        if (text == nullptr) break;
        show_row(list, row, d.steps.step_cursor, text);
    }
}

namespace {

uint32_t bisect(dictionary& d, const char* target, uint32_t lo, uint32_t hi) {
    const word_area& area = d.steps.area;
    const uint32_t upper_end = hi;
    uint32_t m = NO_WORD;
    int16_t diff = 0;
    // Each probe moves lo past m or hi before it, so the range loses at least one
    // word every time, on any area: lo is always a word start and m lies in [lo, hi].
    while (lo != NO_WORD && hi != NO_WORD && lo <= hi) {
        m = word_start(area, lo + (hi - lo) / 2);
        // The expansion holds at most WORD_MAX characters and stays until the next one.
        diff = word_compare(target, expand_word(d.steps, m));
        if (diff > 0)
            lo = next_word(area, m);
        else if (diff < 0)
            hi = prev_word(area, m);
        else
            return m;
    }
    if (diff > 0 && m < upper_end) {
        // An empty stored word (which ends the list for stepping) can stand between m
        // and the upper end only in a damaged area; m is then the best word there is.
        const uint32_t after = next_word(area, m);
        if (after != NO_WORD) return after;
    }
    return m;
}

}  // namespace

// The probes of one lookup close in on each other, so the expansion may build on
// the earlier ones; the area stays as it is meanwhile.
uint32_t bisect_closest(dictionary& d, const char* target, uint32_t lo, uint32_t hi) {
    remember_expansions(d.steps, 1);
    const uint32_t found = bisect(d, target, lo, hi);
    remember_expansions(d.steps, 0);
    return found;
}

// The index covers the whole list only.
uint32_t find_closest(dictionary& d, const char* target, uint32_t lo, uint32_t hi) {
    uint32_t found = NO_WORD;
    if (lo == d.first_word && hi == d.last_word) found = indexed_closest(d, target);
    return found != NO_WORD ? found : bisect_closest(d, target, lo, hi);
}

void word_up(dict_state& s) { fill_list(s, prev_word(s.dict.steps.area, s.list.list_word[CURRENT_ROW])); }

void word_down(dict_state& s) {
    const uint32_t next = next_word(s.dict.steps.area, s.list.list_word[CURRENT_ROW]);
    fill_list(s, next != NO_WORD ? next : s.dict.last_word);
}

void page_up(dict_state& s) { fill_list(s, prev_word(s.dict.steps.area, s.list.list_word[0])); }

void page_down(dict_state& s) {
    const uint32_t next = next_word(s.dict.steps.area, s.list.list_word[LIST_ROWS - 1]);
    fill_list(s, next != NO_WORD ? next : s.dict.last_word);
}

void go_first(dict_state& s) { fill_list(s, s.dict.first_word); }

void go_last(dict_state& s) { fill_list(s, s.dict.last_word); }

void display_case_in_place(const word_list& list, char* text) {
    if (list.display_upper == 1)
        upper_case_word(text);
    else
        lower_case_word(text);
}

void set_display_case(word_list& list, uint16_t upper) {
    list.display_upper = upper != 0 ? 1 : 0;
    for (int16_t row = 0; row < LIST_ROWS; ++row)
        if (list.list_word[row] != NO_WORD) display_case_in_place(list, list.list_text[row]);
    display_case_in_place(list, list.input_text);
}

}  // namespace kel
