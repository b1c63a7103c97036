// The dictionary application on an emulated PC: dictionary files written into a
// temporary folder that is the current directory, the loader run as keldict runs it,
// and word areas laid out directly for the list and lookup tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/front_coding.h"
#include "dictapp/dict_state.h"
#include "dictapp/dictionary_loader.h"
#include "kernel/command_line.h"
#include "tests/common/common_fixtures.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_host.h"

namespace kel_test {

// Makes `folder` the current directory for the fixture's lifetime.
struct current_folder {
    std::filesystem::path previous = std::filesystem::current_path();
    explicit current_folder(const std::filesystem::path& folder) { std::filesystem::current_path(folder); }
    ~current_folder() { std::filesystem::current_path(previous); }
};

// "\n" as the console shows it, CR LF.
inline std::string crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// The records of a sorted word list as the builder codes them.
inline std::vector<std::string> front_coded(const std::vector<std::string>& words) {
    kel::word_encoder encoder{};
    std::vector<std::string> records;
    for (const std::string& w : words) records.push_back(kel::encode_word(encoder, w.c_str()));
    return records;
}

// A dictionary file with the given header fields and records, each record ended by NUL.
inline std::string dct_file(const std::string& count, const std::string& size,
                            const std::vector<std::string>& records) {
    std::string file = count + '\0' + size + '\0';
    for (const std::string& r : records) file += r + '\0';
    return file;
}

// A well-formed dictionary file of these records.
inline std::string dct_file(const std::vector<std::string>& records) {
    size_t bytes = 0;
    for (const std::string& r : records) bytes += r.size() + 1;
    return dct_file(std::to_string(records.size()), std::to_string(bytes), records);
}

struct dict_on_pc : pc::test_pc {
    temp_folder folder;
    current_folder here{folder.path};
    kel::command_words words;
    kel::dict_state state;

    explicit dict_on_pc(const pc::machine_settings& s = {}) : pc::test_pc(s) {}

    // The words as typed: keldict upper-cases them before the loader sees them, but
    // the loader must not rely on it.
    void command_tail(const char* tail) { kel::split_command_tail(words, "KELDICT", tail); }

    // Runs the loader: 0 when it came back, else the exit code it ended the program with.
    int load() {
        try {
            kel::load_dictionary(state.dict, words);
            return 0;
        } catch (const pc::program_end& end) {
            return end.exit_code;
        }
    }

    // The bytes of the word area as loaded.
    std::string area_bytes() const {
        std::string bytes;
        for (uint32_t i = 0; i < state.dict.steps.area.size; ++i)
            bytes += char(kel::huge_get(state.dict.steps.area.block, i));
        return bytes;
    }
};

// A word area laid out in host memory, set up as the loader leaves it.
struct laid_out_dictionary {
    stored_area stored;
    kel::dict_state state;

    explicit laid_out_dictionary(const std::vector<std::string>& records) : stored(make_area(records)) {
        state.dict.steps.area = stored.area();
        state.dict.word_count = int32_t(records.size());
        state.dict.first_word = 2;
        state.dict.last_word = stored.starts.empty() ? 2 : stored.starts.back();
        state.dict.end_limit = uint32_t(stored.bytes.size()) - 1;
        state.dict.byte_size = int32_t(state.dict.end_limit - 2);
    }
    laid_out_dictionary(const laid_out_dictionary&) = delete;
    laid_out_dictionary& operator=(const laid_out_dictionary&) = delete;
};

}  // namespace kel_test
