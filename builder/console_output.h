// Formatted text to the builder's console streams.
#pragma once

#include "platform/platform.h"

namespace kel {

// Counts are printed with "%ld"; pass them through as_long so an int32_t prints
// correctly whatever the width of long.
inline long as_long(int32_t value) { return long(value); }

void print_out(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The progress lines' pieces, written to standard output without a format: a text as
// it stands, and a count in decimal right-aligned in `width` places ("%*ld").  They
// come every hundred words.
void print_text(const char* text);
void print_count(int32_t n, int16_t width);
// "\r", the text and the count: a progress line rewritten ("\r%s%ld").
void print_step(const char* text, int32_t n);

void print_err(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace kel
