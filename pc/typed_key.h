// What a terminal sent for one key, carried with the key through the BIOS ring, so
// that a key the program passes on can be handed to another program exactly as
// typed.
#pragma once

#include <cstdint>

namespace pc {

const uint8_t TYPED_BYTES_MAX = 32;

struct typed_key {
    uint8_t length = 0;  // 0: nothing typed (a key put in by a program)
    char bytes[TYPED_BYTES_MAX] = {};
};

}  // namespace pc
