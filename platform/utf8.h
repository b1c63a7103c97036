// UTF-8, well-formed only: no overlong forms, surrogates or code points past 10FFFFh.
// The builder reads text files in it and the host its terminal's input.  Freestanding.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace kel {

// The length of the sequence that `lead` starts: 1 for ASCII, 2 to 4, or 0 for a byte
// that starts none (a continuation byte, C0h, C1h, F5h and above).
inline uint8_t utf8_length(uint8_t lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Whether `byte` may stand at `index` (1 to 3) of a sequence led by `lead`.  The second
// byte's narrower ranges shut out overlong forms, surrogates and code points past
// 10FFFFh.
inline bool utf8_follows(uint8_t lead, size_t index, uint8_t byte) {
    uint8_t low = 0x80, high = 0xBF;
    if (index == 1) {
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    }
    return byte >= low && byte <= high;
}

// Decoding: the bits of the lead of a sequence of `length`, then each following byte's.
inline uint32_t utf8_lead_bits(uint8_t lead, uint8_t length) { return lead & (0x7Fu >> length); }
inline uint32_t utf8_add_byte(uint32_t partial, uint8_t byte) { return partial << 6 | (byte & 0x3Fu); }

}  // namespace kel
