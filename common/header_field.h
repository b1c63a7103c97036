// The two numeric header fields of a dictionary file: decimal text, each ended by NUL.
#pragma once

#include <stdint.h>

namespace kel {

// Enough for "-2147483648" and its NUL.
const int16_t HEADER_FIELD_SIZE = 12;

// Reads a field's text as a decimal number: leading white space (tab, line feed,
// vertical tab, form feed, carriage return, space) skipped, an optional '+' or '-',
// then digits up to the first non-digit; no digits gives 0.  Too many digits wrap
// around as 32-bit arithmetic does, so any text gives a defined value.
int32_t read_header_field(const char* text);

// Writes `value` in decimal as "%ld" prints it, NUL-terminated, into `out` and
// returns the number of characters before the NUL.
int16_t format_header_field(int32_t value, char out[HEADER_FIELD_SIZE]);

}  // namespace kel
