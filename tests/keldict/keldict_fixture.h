// keldict on an emulated PC: a dictionary file in a folder of the test's own, the
// program started with a command line, and a host whose scripted keys can stop to let
// the test look at the screen while the pop-up waits.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dictapp/dict_app.h"
#include "pc/machine.h"
#include "resident/kernel_state.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_host.h"

namespace keldict_test {

// Key words as the BIOS gives them.
const uint16_t ALT_P = 0x1900;
const uint16_t ALT_E = 0x1200;
const uint16_t ALT_S = 0x1F00;
const uint16_t ALT_Q = 0x1000;
const uint16_t F1 = 0x3B00;
const uint16_t ESC = 0x011B;
const uint16_t RETURN = 0x1C0D;
const uint16_t DOWN = 0x5000;
const uint16_t PGDN = 0x5100;

// The key words typing `text` gives (letters with their scan codes, lower case as typed).
std::vector<uint16_t> typed(const std::string& text);

// A test host that calls `before_key(index)` just before it hands out key `index`.
struct watching_host : pc::test_host {
    std::function<void(size_t)> before_key;
    void wait_for_key(pc::machine& m) override;
};

// A dictionary file of whole (not front-coded) words, as "count\0size\0word\0...".
std::string dictionary_bytes(const std::vector<std::string>& words);

// How a run of the program ended.
struct run_result {
    enum { returned, ended, kept } how = returned;
    int exit_code = 0;
    uint16_t paragraphs = 0;
};

struct keldict_pc {
    watching_host host;
    pc::machine m;
    kel_test::temp_folder folder;
    kel::kernel_state k;
    kel::dict_app dictionary;

    explicit keldict_pc(const pc::machine_settings& settings = {});
    ~keldict_pc();

    // Writes a dictionary file into the folder and returns its full name in DOS form.
    std::string write_dictionary(const std::string& name, const std::vector<std::string>& words);
    std::string write_file(const std::string& name, const std::string& bytes);
    // Runs keldict with these words after the program name.
    run_result run(const std::vector<std::string>& args, uint16_t kernel_id = 0x4B44);
    // A program waiting in INT 16h function 0 (or looking with function 1); one that
    // reads with the enhanced 10h and 11h passes those.
    uint16_t read_key(uint8_t function = 0x00);
    bool key_ready(uint16_t& key_word, uint8_t function = 0x01);
    // The far address in the INT 16h vector.
    uint32_t keyboard_vector() const;
};

}  // namespace keldict_test
