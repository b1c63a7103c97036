// The emulated PC's scripted host, for the tests, the benchmarks and the fuzzing
// harnesses alike: scripted keys, teletype output and the bottom row recorded, and
// the end of a program reported by throwing, so that the caller sees the exit code
// and can go on as the next program on the same machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pc/host.h"
#include "pc/machine.h"

namespace pc {

// Thrown when the program calls DOS end-program or keep-process.
struct program_end {
    int exit_code;
};
struct program_kept {
    int exit_code;
    uint16_t paragraphs;
};
// Thrown when a program waits for a key and the script has none left, so that a
// test that forgets a key ends instead of hanging.
struct keys_exhausted {};

class test_host : public host {
public:
    // Key words handed to the program one per wait, in order.
    std::vector<uint16_t> keys;
    size_t next_key = 0;
    // Every teletype character, in order.
    std::string teletype;
    // Whether row 24 is in use by a pop-up, and how often that changed.
    bool bottom_row = false;
    int bottom_row_changes = 0;
    // Whether a resident program has interrupted the one running, and how often
    // that began.
    bool interrupted = false;
    int interruptions = 0;
    // A host that shows the program a screen of its own, as a terminal does: the text
    // before the program's cursor there.  By default the program's screen is the PC's.
    bool shows_program_screen = false;
    std::string text_before_program_cursor;

    [[noreturn]] void end_program(machine& m, int exit_code) override;
    [[noreturn]] void keep_process(machine& m, int exit_code, uint16_t paragraphs) override;
    void poll_keys(machine& m) override;
    void wait_for_key(machine& m) override;
    void teletype_output(uint8_t ch) override;
    void bottom_row_in_use(bool in_use) override;
    void program_interrupted(bool interrupted) override;
    int text_before_cursor(uint8_t* text, int room) override;
};

// A machine with its own test host, made current for its lifetime.
struct test_pc {
    test_host host;
    machine m;
    explicit test_pc(const machine_settings& s = {});
    ~test_pc();
    test_pc(const test_pc&) = delete;
    test_pc& operator=(const test_pc&) = delete;
};

}  // namespace pc
