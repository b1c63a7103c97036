// The builder's reading stage over one input read both ways: as a dictionary file and
// as a text file.  Whatever the bytes, every word kept holds 1 to 20 characters with
// no lower-case letter, the bytes-read total is the sum of their lengths, and a word
// from text is made of A-Z, hyphens and apostrophes, neither beginning with a hyphen
// or an apostrophe nor ending with a hyphen.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "builder/builder_state.h"
#include "builder/stages.h"
#include "common/dictionary_limits.h"
#include "fuzz/fuzz_pc.h"

namespace {

using namespace kel;

bool is_text_word_char(char c) { return (c >= 'A' && c <= 'Z') || c == '-' || c == '\''; }

void check_words(const builder_state& state, bool from_text) {
    uint32_t total = 0;
    for (int32_t i = 0; i < state.word_count; ++i) {
        const char* word = state.words.entries[i];
        if (!word) fuzz::fail("a word table entry is missing");
        size_t length = strlen(word);
        if (length < 1 || length > size_t(WORD_MAX)) fuzz::fail("word length out of 1..20");
        for (size_t k = 0; k < length; ++k) {
            if (word[k] >= 'a' && word[k] <= 'z') fuzz::fail("word not upper-cased");
            if (from_text && !is_text_word_char(word[k])) fuzz::fail("text word with a foreign character");
        }
        if (from_text && (word[0] == '-' || word[0] == '\'' || word[length - 1] == '-'))
            fuzz::fail("text word not trimmed");
        total += uint32_t(length);
    }
    if (total != uint32_t(state.bytes_read)) fuzz::fail("bytes read is not the sum of the word lengths");
}

// Reads the one file `name` with the reader of its list and checks the words kept.
void read_as(char* name, bool dictionary) {
    builder_state state;
    file_list& list = dictionary ? state.dictionary_list : state.text_list;
    list.dictionary = dictionary;
    list.names[0] = name;
    list.count = 1;
    try {
        reading_stage(state);
    } catch (const pc::program_end&) {
        return;  // out of memory is the only way out, and a fair one
    }
    check_words(state, !dictionary);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path folder = fuzz::scratch_folder("readers");
    fuzz::working_in here(folder);
    fuzz::write_file(folder / "FUZZ.DCT", data, size);
    fuzz::write_file(folder / "FUZZ.TXT", data, size);
    char dictionary_name[] = "FUZZ.DCT", text_name[] = "FUZZ.TXT";
    fuzz::fuzz_pc pc;
    read_as(dictionary_name, true);
    read_as(text_name, false);
    return 0;
}
