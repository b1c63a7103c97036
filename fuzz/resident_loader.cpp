// The resident loader over any file given as its dictionary, and, when it accepts
// the file, lookups and list moves over the word area it made.  The list must keep
// its shape on any area: the current row holds a word, every row holds none or the
// start of a stored word inside the area, and the filled rows are one run of
// neighbouring words that stops only where the stepping finds no further word.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "common/word_area.h"
#include "common/word_stepping.h"
#include "dictapp/dictionary_loader.h"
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
    for (int16_t row = 0; row + 1 < LIST_ROWS; ++row) {
        uint32_t above = list.list_word[row], below = list.list_word[row + 1];
        if (above != NO_WORD) {
            uint32_t next = next_word(area, above);
            if (below != NO_WORD && below != next) fuzz::fail("rows are not neighbouring words");
            if (below == NO_WORD && next != NO_WORD) fuzz::fail("list ends before the last word");
        } else if (below != NO_WORD && prev_word(area, below) != NO_WORD) {
            fuzz::fail("list starts after the first word");
        }
    }
}

// Up to the 19 characters of a typed line, from the end of the input.
void typed_text_from_tail(const uint8_t* data, size_t size, char out[INPUT_MAX + 1]) {
    size_t start = size > size_t(INPUT_MAX) ? size - size_t(INPUT_MAX) : 0;
    size_t n = 0;
    for (size_t i = start; i < size && data[i] != 0; ++i) out[n++] = char(data[i]);
    out[n] = '\0';
    upper_in_place(out);
}

void look_up(dict_state& s, const char* target) {
    uint32_t found = find_closest(s.dict, target, s.dict.first_word, s.dict.last_word);
    check_position(s.dict, found);
    fill_list(s, found);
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
    static const std::filesystem::path folder = [] {
        const std::filesystem::path& f = fuzz::scratch_folder("loader");
        std::filesystem::current_path(f);
        return f;
    }();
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
    } catch (const fuzz::program_end&) {
        return 0;  // a file the loader refuses: its message was the whole job
    }

    clear_list(s.list);
    fill_list(s, s.dict.first_word);
    check_list(s);
    char typed[INPUT_MAX + 1];
    typed_text_from_tail(data, size, typed);
    const char* const targets[] = {"", "A", "M", "DON'T", "ZZZZ", typed};
    for (const char* target : targets) look_up(s, target);
    move_around(s);
    return 0;
}
