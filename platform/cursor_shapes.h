// The text cursor's shapes as the BIOS sets them (INT 10h function 01h, CX): start
// scan line high, end scan line low.  Freestanding.
#pragma once

#include <stdint.h>

namespace kel {

const uint16_t COLOR_CURSOR_SHAPE = 0x0607;  // the underline of an 8-line colour cell
const uint16_t MONO_CURSOR_SHAPE = 0x0B0C;   // the underline of a 14-line monochrome cell
const uint16_t CURSOR_HIDDEN_BIT = 0x2000;   // start line bit 5: no cursor is shown

}  // namespace kel
