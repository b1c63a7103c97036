// The collation compare, a byte at a time and safe on any text: the lookup's compare.
// It walks both texts once with one table lookup per byte and never measures a
// length separately.  The builder's sort uses word_compare_by_eight, which gives the
// same results.
#include "common/collation.h"

#include "common/collation_by_eight.h"

namespace kel {

using collation_parts::clamp16;
using collation_parts::STOPS;

int16_t word_compare(const char* a, const char* b) {
    const uint8_t* const start_a = reinterpret_cast<const uint8_t*>(a);
    const uint8_t* const start_b = reinterpret_cast<const uint8_t*>(b);
    const uint8_t* pa = start_a;
    const uint8_t* pb = start_b;
    for (;;) {
        while (!STOPS.bits[*pa]) ++pa;
        while (!STOPS.bits[*pb]) ++pb;
        const uint8_t ca = *pa;
        const uint8_t cb = *pb;
        if (ca != cb) return int16_t(int(ca) - int(cb));
        if (ca == 0) {
            // Both cursors stand on the NULs, so their offsets are the full lengths.
            return clamp16(int32_t(pa - start_a) - int32_t(pb - start_b));
        }
        ++pa;
        ++pb;
    }
}

}  // namespace kel
