// 16- and 32-bit values as the PC keeps them in memory: low byte first.
#pragma once

#include <stdint.h>

namespace kel {

inline uint16_t word_of(uint8_t low, uint8_t high) { return uint16_t(low | (high << 8)); }
inline uint8_t low_byte(uint16_t v) { return uint8_t(v); }
inline uint8_t high_byte(uint16_t v) { return uint8_t(v >> 8); }

inline uint16_t get_le16(const uint8_t* at) { return word_of(at[0], at[1]); }
inline void put_le16(uint8_t* at, uint16_t v) {
    at[0] = low_byte(v);
    at[1] = high_byte(v);
}

inline uint32_t get_le32(const uint8_t* at) { return get_le16(at) | uint32_t(get_le16(at + 2)) << 16; }
inline void put_le32(uint8_t* at, uint32_t v) {
    put_le16(at, uint16_t(v));
    put_le16(at + 2, uint16_t(v >> 16));
}

}  // namespace kel
