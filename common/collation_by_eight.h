// word_compare eight bytes at a time, for texts in packed memory blocks.  It is the
// builder's sort key, called some 20 million times for a large list, so it is inline
// for the sort loop that calls it.
#pragma once

#include <stdint.h>

#include "common/char_class.h"

namespace kel {

// Shared with word_compare.
namespace collation_parts {

// Bytes at which a compare cursor stops: the significant ones and the NUL.
constexpr char_class_table make_stop_table() {
    char_class_table t{};
    for (int i = 0; i < 256; ++i) t.bits[i] = (i == 0 || class_of_byte(i) != 0) ? 1 : 0;
    return t;
}

inline constexpr char_class_table STOPS = make_stop_table();

const uint64_t LOW_BITS = 0x7F7F7F7F7F7F7F7Full;
const uint64_t HIGH_BITS = 0x8080808080808080ull;

inline uint64_t eight_at(const uint8_t* p) {
    uint64_t v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}

// The top bit of each lane (byte) of x that is not 0, exactly: no lane carries into
// another.
inline uint64_t nonzero_lanes(uint64_t x) { return (((x & LOW_BITS) + LOW_BITS) | x) & HIGH_BITS; }

// Only the sign of a length difference matters; keep it inside 16 bits.
inline int16_t clamp16(int32_t diff) {
    if (diff > 32767) return 32767;
    if (diff < -32767) return -32767;
    return int16_t(diff);
}

}  // namespace collation_parts

// The same result as word_compare.  Each text must be followed by at least
// PACKED_READ_SLACK readable bytes after its NUL (as texts in packed memory blocks
// are); those bytes never change the result.
//
// Bytes that stand equal under both cursors are passed over in the same way by both
// (the compare keeps no state but the cursors), so a run of equal bytes without a
// NUL is stepped over whole.  At the first lane where the texts differ or a ends
// (the host is little-endian, so the lowest lane is the byte at the cursor): equal
// bytes there are both NULs; two bytes the compare stops at give the result; else
// the compare goes on byte by byte until the cursors next stop.
inline int16_t word_compare_by_eight(const char* a, const char* b) {
    using namespace collation_parts;
    const uint8_t* const start_a = reinterpret_cast<const uint8_t*>(a);
    const uint8_t* const start_b = reinterpret_cast<const uint8_t*>(b);
    const uint8_t* pa = start_a;
    const uint8_t* pb = start_b;
    for (;;) {
        const uint64_t va = eight_at(pa);
        const uint64_t marks = nonzero_lanes(va ^ eight_at(pb)) | (~nonzero_lanes(va) & HIGH_BITS);
        if (marks == 0) {
            pa += 8;
            pb += 8;
            continue;
        }
        const uint32_t lane = uint32_t(__builtin_ctzll(marks)) >> 3;
        pa += lane;
        pb += lane;
        uint8_t ca = *pa;
        uint8_t cb = *pb;
        if (ca == cb) return clamp16(int32_t(pa - start_a) - int32_t(pb - start_b));
        if (STOPS.bits[ca] & STOPS.bits[cb]) return int16_t(int(ca) - int(cb));
        while (!STOPS.bits[*pa]) ++pa;
        while (!STOPS.bits[*pb]) ++pb;
        ca = *pa;
        cb = *pb;
        if (ca != cb) return int16_t(int(ca) - int(cb));
        if (ca == 0) return clamp16(int32_t(pa - start_a) - int32_t(pb - start_b));
        ++pa;
        ++pb;
    }
}

}  // namespace kel
