// The collation compare, a byte at a time and safe on any text: the lookup's compare.
// It walks both texts once with one table lookup per byte and never measures a
// length separately.  The builder's sort uses word_compare_by_eight, which gives the
// same results.
#include "common/collation.h"

#include "common/collation_by_eight.h"

namespace kel {

using collation_parts::clamp16;

// Cursors stop at significant bytes and at the NUL.  The class table serves both:
// a second table of stops would cost the resident program 256 bytes.
inline bool passed_over(uint8_t c) { return c != 0 && CHAR_CLASS.bits[c] == 0; }

int16_t word_compare(const char* a, const char* b) {
    int16_t settled_at;
    return word_compare_settled(a, b, settled_at);
}

int16_t word_compare_settled(const char* a, const char* b, int16_t& settled_at) {
    const uint8_t* const start_a = reinterpret_cast<const uint8_t*>(a);
    const uint8_t* const start_b = reinterpret_cast<const uint8_t*>(b);
    const uint8_t* pa = start_a;
    const uint8_t* pb = start_b;
    for (;;) {
        while (passed_over(*pa)) ++pa;
        while (passed_over(*pb)) ++pb;
        const uint8_t ca = *pa;
        const uint8_t cb = *pb;
        if (ca != cb || ca == 0) {
            settled_at = int16_t(pb - start_b);
            if (ca != cb) return int16_t(int(ca) - int(cb));
            // Both cursors stand on the NULs, so their offsets are the full lengths.
            return clamp16(int32_t(pa - start_a) - int32_t(pb - start_b));
        }
        ++pa;
        ++pb;
    }
}

}  // namespace kel
