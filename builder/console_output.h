// Formatted text to the builder's console streams.
#pragma once

#include "platform/platform.h"

namespace kel {

// Counts are printed with "%ld"; pass them through as_long so an int32_t prints
// correctly whatever the width of long.
inline long as_long(int32_t value) { return long(value); }

void print_out(const char* format, ...) __attribute__((format(printf, 1, 2)));
void print_err(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace kel
