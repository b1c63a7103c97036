// Frame styles: six code page 437 characters each, in the order horizontal edge,
// vertical edge, top-left, top-right, bottom-right, bottom-left corner.
#pragma once

#include <stdint.h>

namespace kel {

const int FRAME_STYLE_BYTES = 6;
const int FRAME_STYLE_COUNT = 5;

enum frame_part : uint8_t {
    FRAME_HORIZONTAL = 0,
    FRAME_VERTICAL = 1,
    FRAME_TOP_LEFT = 2,
    FRAME_TOP_RIGHT = 3,
    FRAME_BOTTOM_RIGHT = 4,
    FRAME_BOTTOM_LEFT = 5,
};

// The five styles, one after the other.
inline constexpr uint8_t frame_style_table[FRAME_STYLE_COUNT * FRAME_STYLE_BYTES] = {
    0xC4, 0xB3, 0xDA, 0xBF, 0xD9, 0xC0,  // single
    0xCD, 0xBA, 0xC9, 0xBB, 0xBC, 0xC8,  // double
    0xCD, 0xB3, 0xD5, 0xB8, 0xBE, 0xD4,  // double horizontal edges
    0xC4, 0xBA, 0xD6, 0xB7, 0xBD, 0xD3,  // double vertical edges
    0x20, 0x20, 0x20, 0x20, 0x20, 0x20,  // blank
};

inline constexpr const uint8_t* FRAME_SINGLE = frame_style_table + 0 * FRAME_STYLE_BYTES;
inline constexpr const uint8_t* FRAME_DOUBLE = frame_style_table + 1 * FRAME_STYLE_BYTES;
inline constexpr const uint8_t* FRAME_DOUBLE_H = frame_style_table + 2 * FRAME_STYLE_BYTES;
inline constexpr const uint8_t* FRAME_DOUBLE_V = frame_style_table + 3 * FRAME_STYLE_BYTES;
inline constexpr const uint8_t* FRAME_BLANK = frame_style_table + 4 * FRAME_STYLE_BYTES;

}  // namespace kel
