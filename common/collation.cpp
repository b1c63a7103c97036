// The collation compare.  word_compare is the builder's sort key over some 650,000
// words, so it walks both texts once with one table lookup per byte and never
// measures a length separately.
#include "common/collation.h"

namespace kel {

namespace {

// Bytes at which a compare cursor stops: the significant ones and the NUL.
constexpr char_class_table make_stop_table() {
    char_class_table t{};
    for (int i = 0; i < 256; ++i) t.bits[i] = (i == 0 || class_of_byte(i) != 0) ? 1 : 0;
    return t;
}

constexpr char_class_table STOPS = make_stop_table();

// Only the sign of a length difference matters; keep it inside 16 bits.
int16_t clamp16(int32_t diff) {
    if (diff > 32767) return 32767;
    if (diff < -32767) return -32767;
    return int16_t(diff);
}

}  // namespace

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
