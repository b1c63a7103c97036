// Where things lie in the PC's first megabyte, by segment: the text screens of the
// monochrome and colour adapters and the ROM text a machine is recognised by.
// Freestanding.
#pragma once

#include <stdint.h>

namespace kel {

const uint16_t MONO_TEXT_SEGMENT = 0xB000;
const uint16_t COLOR_TEXT_SEGMENT = 0xB800;
const uint16_t ROM_TEXT_SEGMENT = 0xFE00;

}  // namespace kel
