// Formatting into a local buffer keeps the console streams the only way out.
#include "builder/console_output.h"

#include <stdarg.h>
#include <stdio.h>

namespace kel {

namespace {

// The longest line: a progress line with two 85-character names and a count.
const int LINE_BUFFER_SIZE = 512;

void print_to(dos_stream* stream, const char* format, va_list args) {
    char line[LINE_BUFFER_SIZE];
    int n = vsnprintf(line, sizeof line, format, args);
    if (n < 0) return;
    stream_puts(stream, line);
}

}  // namespace

void print_out(const char* format, ...) {
    va_list args;
    va_start(args, format);
    print_to(std_out(), format, args);
    va_end(args);
}

void print_err(const char* format, ...) {
    // What stands on standard output so far must appear before the message.
    stream_flush(std_out());
    va_list args;
    va_start(args, format);
    print_to(std_err(), format, args);
    va_end(args);
    stream_flush(std_err());
}

}  // namespace kel
