// Resident kernel identifiers in the environment.
#include "host/session/resident_kernels.h"

#include <cstdio>

#include "platform/ascii.h"

namespace host {

// Turns a list of 16-bit identifiers into comma-separated hexadecimal text and back, keeping order
// and duplicates.
const char RESIDENT_KERNELS_VARIABLE[] = "KEL_RESIDENT_KERNELS";

std::vector<uint16_t> parse_kernel_ids(const char* text) {
    std::vector<uint16_t> ids;
    if (!text) return ids;
    const char* p = text;
    while (*p != 0) {
        uint32_t value = 0;
        int digits = 0;
        bool good = true;
        for (; *p != 0 && *p != ','; ++p) {
            int16_t digit = kel::hex_digit_value(*p);
            // A bad character or fifth digit rejects the word, but the scan still runs to the
            // comma, so "12345,4B44" yields just 0x4B44.
            if (digit < 0 || ++digits > 4) good = false;
            value = value * 16 + uint32_t(digit < 0 ? 0 : digit);
        }
        if (good && digits > 0) ids.push_back(uint16_t(value));
        if (*p == ',') ++p;
    }
    return ids;
}

std::string format_kernel_ids(const std::vector<uint16_t>& ids) {
    std::string text;
    for (uint16_t id : ids) {
        // A comma, four digits and the terminating null need six bytes, so no word is cut short.
        char word[8];
        std::snprintf(word, sizeof word, "%s%04X", text.empty() ? "" : ",", id);
        text += word;
    }
    return text;
}

}  // namespace host
