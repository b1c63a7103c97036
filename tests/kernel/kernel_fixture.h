// A powered-on emulated PC made current for one test, with fresh command-line words,
// and a way to fill them from a tail as the start-up code does.
#pragma once

#include <string>
#include <vector>

#include "kernel/command_line.h"
#include "kernel/command_words.h"
#include "pc/machine.h"
#include "tests/support/test_host.h"

namespace kel {

struct kernel_on_pc : pc::test_pc {
    command_words words;
    using pc::test_pc::test_pc;

    // Splits `tail` after the placeholder word 0 and upper-cases the words.
    void command_tail(const char* tail) {
        split_command_tail(words, "KELDICT", tail);
        upper_case_words(words);
    }

    std::vector<std::string> word_list() const {
        std::vector<std::string> out;
        for (int i = 0; i < words.count; ++i) out.push_back(words.words[i]);
        return out;
    }
};

}  // namespace kel
