// A powered-on emulated PC made current for one test, with a fresh kernel state, and a
// way to fill the command-line words from a tail as the start-up code does.
#pragma once

#include <string>
#include <vector>

#include "kernel/command_line.h"
#include "kernel/kernel_state.h"
#include "pc/machine.h"

namespace kel {

struct kernel_on_pc {
    pc::machine m;
    kernel_state k;
    explicit kernel_on_pc(const pc::machine_settings& s = {}) : m(s) { pc::set_current(&m); }
    ~kernel_on_pc() { pc::set_current(nullptr); }

    // Splits `tail` after the placeholder word 0 and upper-cases the words.
    void command_tail(const char* tail) {
        split_command_tail(k, "KELDICT", tail);
        upper_case_words(k);
    }

    std::vector<std::string> words() const {
        std::vector<std::string> out;
        for (int i = 0; i < k.words.count; ++i) out.push_back(k.words.words[i]);
        return out;
    }
};

}  // namespace kel
