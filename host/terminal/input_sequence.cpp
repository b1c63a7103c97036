/*
 * Splits the body of a control sequence into leader, parameters and intermediates in one pass;
 * bytes out of order only set `malformed`, and the caller decides what that means.
 */
#include "host/terminal/input_sequence.h"

namespace host {

namespace {

bool is_leader(uint8_t c) { return c >= '<' && c <= '?'; }
bool is_intermediate(uint8_t c) { return c >= 0x20 && c <= 0x2F; }

uint32_t grown(uint32_t value, uint8_t digit) {
    // In 64 bits, since a value near the cap times ten overflows 32.
    uint64_t next = uint64_t(value) * 10 + (digit - '0');
    return next > input_sequence::MAX_VALUE ? input_sequence::MAX_VALUE : uint32_t(next);
}

}  // namespace

input_sequence parse_input_sequence(const char* body, size_t length, uint8_t final_byte) {
    input_sequence s;
    s.final_byte = final_byte;
    size_t i = 0;
    if (length > 0 && is_leader(uint8_t(body[0]))) s.leader = uint8_t(body[i++]);
    size_t colons = 0;  // in the parameter being read
    bool any = false;   // a parameter has begun
    for (; i < length; ++i) {
        uint8_t c = uint8_t(body[i]);
        if (is_intermediate(c)) {
            s.intermediates = true;
            continue;
        }
        if (s.intermediates || is_leader(c)) {
            s.malformed = true;
            continue;
        }
        // Any first byte opens parameter one, even a separator: ";5" counts two, the first left at
        // 0.
        if (!any) s.count = 1, any = true;
        size_t p = s.count - 1;
        if (c == ';') {
            ++s.count;
            colons = 0;
        } else if (c == ':') {
            ++colons;
        } else if (p < input_sequence::PARAMETERS_KEPT) {  // a digit
            if (colons == 0) s.value[p] = grown(s.value[p], c);
            // Later sub-parameters are dropped: "4:3:2" keeps 4 and 3.
            if (colons == 1) s.sub[p] = grown(s.sub[p], c);
        }
    }
    return s;
}

}  // namespace host
