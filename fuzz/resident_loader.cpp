// The resident loader over any file given as its dictionary, and, when it accepts
// the file, lookups (by order as Return makes them, by nearness as F2 does) and list
// moves over the word area it made.  The list must keep
// its shape on any area: the current row holds a word, every row holds none or the
// start of a stored word inside the area, and the filled rows are one run of
// neighbouring words that stops only where the stepping finds no further word.
// Positions are checked against the area itself: its bytes outside read as NUL, so a
// stray position would not show as a bad read.  When the area is well formed (every
// word expands from the ones before it, all in dictionary order) a lookup also has
// one right answer, found here by walking the whole list, and the lookup through the
// index gives the bisection's word.  The index the loader builds as it reads is the
// one a walk over the area it made builds.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "common/char_class.h"
#include "common/collation.h"
#include "common/word_area.h"
#include "common/word_stepping.h"
#include "dictapp/dictionary_loader.h"
#include "dictapp/nearest_word.h"
#include "dictapp/record_index.h"
#include "dictapp/word_list.h"
#include "fuzz/fuzz_pc.h"
#include "kernel/command_words.h"

namespace {

using namespace kel;

void check_position(const dictionary& d, uint32_t pos) {
    if (pos == NO_WORD) return;
    const word_area& area = d.steps.area;
    // The area ends with the closing NUL, the empty word no position may name.
    if (pos < d.first_word || pos + 1 >= area.size || pos >= d.end_limit) fuzz::fail("position outside the word area");
    if (area_byte(area, pos - 1) != 0) fuzz::fail("position inside a stored word");
}

void check_list(const dict_state& s) {
    const word_area& area = s.dict.steps.area;
    const word_list& list = s.list;
    if (list.list_word[CURRENT_ROW] == NO_WORD) fuzz::fail("no current word");
    for (int16_t row = 0; row < LIST_ROWS; ++row) {
        check_position(s.dict, list.list_word[row]);
        if (!memchr(list.list_text[row], '\0', sizeof list.list_text[row])) fuzz::fail("row text not terminated");
        if (list.list_word[row] == NO_WORD && list.list_text[row][0] != '\0') fuzz::fail("text in an empty row");
    }
    // An empty stored word ends the list for stepping, yet a lookup or the last word
    // read can land on one; next to it the rows keep no order, only the bounds.
    auto empty_word = [&](uint32_t w) { return w != NO_WORD && area_byte(area, w) == 0; };
    for (int16_t row = 0; row + 1 < LIST_ROWS; ++row) {
        uint32_t above = list.list_word[row], below = list.list_word[row + 1];
        if (empty_word(above) || empty_word(below)) continue;
        if (above != NO_WORD) {
            uint32_t next = next_word(area, above);
            if (below != NO_WORD && below != next) fuzz::fail("rows are not neighbouring words");
            if (below == NO_WORD && next != NO_WORD) fuzz::fail("list ends before the last word");
        } else if (below != NO_WORD && prev_word(area, below) != NO_WORD) {
            fuzz::fail("list starts after the first word");
        }
    }
}

// The words of a well-formed area with their expansions, made from the stored bytes;
// false when the area is not well formed.
struct word_entry {
    uint32_t start;
    std::string text;
};

bool well_formed_words(const dictionary& d, std::vector<word_entry>& words) {
    const word_area& area = d.steps.area;
    std::string previous;
    for (uint32_t w = d.first_word; w != NO_WORD; w = next_word(area, w)) {
        std::string stored;
        for (uint32_t p = w; area_byte(area, p) != 0; ++p) stored += char(area_byte(area, p));
        if (stored.empty()) return false;
        std::string text = stored;
        if (stored[0] >= '1' && stored[0] <= '9') {
            size_t shared = size_t(stored[0] - '0');
            if (words.empty() || shared > previous.size()) return false;
            text = previous.substr(0, shared) + stored.substr(1);
        }
        if (text.size() > size_t(WORD_MAX)) return false;
        if (!words.empty() && word_compare(previous.c_str(), text.c_str()) > 0) return false;
        words.push_back({w, text});
        previous = text;
    }
    return !words.empty() && words.back().start == d.last_word;
}

// The first word that sorts at or after `target`, or the last word; a word equal to
// the target in dictionary order is as good as the first.
void check_closest(const std::vector<word_entry>& words, const char* target, uint32_t found) {
    size_t i = 0;
    while (i + 1 < words.size() && word_compare(target, words[i].text.c_str()) > 0) ++i;
    if (found == words[i].start) return;
    for (const word_entry& w : words)
        if (w.start == found && word_compare(target, w.text.c_str()) == 0) return;
    fuzz::fail("lookup missed the closest word");
}

// Up to the 19 characters of a typed line, from the end of the input.
void typed_text_from_tail(const uint8_t* data, size_t size, char out[INPUT_MAX + 1]) {
    size_t start = size > size_t(INPUT_MAX) ? size - size_t(INPUT_MAX) : 0;
    size_t n = 0;
    for (size_t i = start; i < size && data[i] != 0; ++i) out[n++] = char(data[i]);
    out[n] = '\0';
    upper_case_word(out);
}

// The loader builds the lookup's index as it reads the words into extended memory; a
// walk over the area it made builds the very same one, byte for byte.
void check_index(const dictionary& d) {
    const record_index& loaded = d.index;
    if (loaded.capacity == 0) return;
    dictionary walked = d;
    build_record_index(walked);
    const record_index& w = walked.index;
    if (w.capacity != loaded.capacity || w.entries != loaded.entries || w.spacing != loaded.spacing ||
        w.long_target != loaded.long_target)
        fuzz::fail("the loader's index is not the walk's");
    for (uint32_t i = 0; i < INDEX_ENTRY_BYTES * loaded.entries; ++i)
        if (huge_get(w.table, i) != huge_get(loaded.table, i)) fuzz::fail("the loader's index is not the walk's");
}

void look_up(dict_state& s, const std::vector<word_entry>& words, const char* target) {
    uint32_t found = find_closest(s.dict, target, s.dict.first_word, s.dict.last_word);
    check_position(s.dict, found);
    if (!words.empty()) check_closest(words, target, found);
    // Through the index or not, the lookup's word is the bisection's on a well-formed area.
    if (!words.empty() && found != bisect_closest(s.dict, target, s.dict.first_word, s.dict.last_word))
        fuzz::fail("the index and the bisection disagree");
    fill_list(s, found);
    check_list(s);
    const uint32_t nearest = nearest_word(s.dict, s.nearest, target, s.list);
    check_position(s.dict, nearest);
    if (nearest != NO_WORD) fill_list(s, nearest);
    check_list(s);
}

void move_around(dict_state& s) {
    void (*const moves[])(dict_state&) = {page_down, word_down, page_down, word_up, page_up,
                                          go_last,   word_down, page_up,   go_first, word_up};
    for (auto move : moves) {
        move(s);
        check_list(s);
    }
    set_display_case(s.list, 1);
    check_list(s);
    set_display_case(s.list, 0);
    check_list(s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path folder = fuzz::scratch_folder("loader");
    fuzz::working_in here(folder);
    fuzz::write_file(folder / "FUZZ.DCT", data, size);

    fuzz::fuzz_pc pc;
    char program[] = "KELDICT", option[] = "/D", name[] = "fuzz";
    command_words words;
    words.count = 3;
    words.words[0] = program;
    words.words[1] = option;
    words.words[2] = name;
    dict_state s;
    try {
        load_dictionary(s.dict, words);
    } catch (const pc::program_end&) {
        return 0;  // a file the loader refuses: its message was the whole job
    }

    check_index(s.dict);
    clear_list(s.list);
    fill_list(s, s.dict.first_word);
    check_list(s);
    char typed[INPUT_MAX + 1];
    typed_text_from_tail(data, size, typed);
    const char* const targets[] = {"", "A", "M", "DON'T", "ZZZZ", typed};
    std::vector<word_entry> sorted;
    if (!well_formed_words(s.dict, sorted)) sorted.clear();
    for (const char* target : targets) look_up(s, sorted, target);
    move_around(s);
    return 0;
}
