// Decimal header fields, without the C library so the resident program can use them.
// The arithmetic runs on uint32_t, where wrap-around is defined.
#include "common/header_field.h"

#include "platform/ascii.h"

namespace kel {

int32_t read_header_field(const char* text) {
    const char* p = text;
    while (is_ascii_space(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    uint32_t value = 0;
    while (is_ascii_digit(*p)) {
        value = value * 10u + uint32_t(*p - '0');
        ++p;
    }
    if (negative) value = 0u - value;
    return int32_t(value);  // modular conversion since C++20
}

int16_t format_header_field(int32_t value, char out[HEADER_FIELD_SIZE]) {
    // The magnitude as unsigned, so the most negative value needs no special case.
    uint32_t magnitude = value < 0 ? 0u - uint32_t(value) : uint32_t(value);
    char digits[10];
    int16_t count = 0;
    do {
        digits[count++] = char('0' + magnitude % 10u);
        magnitude /= 10u;
    } while (magnitude != 0);
    int16_t n = 0;
    if (value < 0) out[n++] = '-';
    while (count > 0) out[n++] = digits[--count];
    out[n] = '\0';
    return n;
}

}  // namespace kel
