// The PC's text modes by their INT 10h numbers.  Modes 2 and 3 (colour) and 7
// (monochrome) have 80 columns of 25 rows, the screen the pop-ups draw on and the
// host shows; modes 0 and 1 have 40.  Freestanding.
#pragma once

#include <stdint.h>

namespace kel {

const uint8_t MONO_TEXT_MODE = 7;
const uint16_t TEXT_COLUMNS = 80;

inline bool is_eighty_column_text(uint16_t mode) { return mode == 2 || mode == 3 || mode == MONO_TEXT_MODE; }

}  // namespace kel
