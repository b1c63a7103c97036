// What a program that stays resident tells the session it runs under about itself:
// the host knows the PC and nothing above it, so the program's name and how its
// kernels answer who is resident come from the program.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/machine.h"

namespace host {

struct resident_card {
    // The name a pop-up's notice begins with (none when null).
    const char* product_name = nullptr;
    // The identifiers of the kernels resident in m, those it runs under itself
    // included (m.settings().resident_kernel_ids), for a copy started under the
    // session to find; null: those it runs under alone.
    std::vector<uint16_t> (*resident_kernels)(pc::machine& m) = nullptr;
};

}  // namespace host
