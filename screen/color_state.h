// The current attribute and its fields as last set.
#pragma once

#include <stdint.h>

namespace kel {

struct color_state {
    uint8_t _vidattr = 0x07;
    uint8_t _fcolor = 7;
    uint8_t _bcolor = 0;
    int16_t _intense = 0;
    uint16_t mono_attrs = 0;
};

}  // namespace kel
