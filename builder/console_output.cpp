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

void print_text(const char* text) { stream_puts(std_out(), text); }

void print_count(int32_t n, int16_t width) {
    // Ten digits, a sign and the widest padding a caller asks for.
    char text[32];
    char* end = text + sizeof text - 1;
    *end = '\0';
    char* at = end;
    uint32_t magnitude = n < 0 ? 0u - uint32_t(n) : uint32_t(n);
    do {
        *--at = char('0' + magnitude % 10u);
        magnitude /= 10u;
    } while (magnitude != 0);
    if (n < 0) *--at = '-';
    while (end - at < width && at > text) *--at = ' ';
    stream_puts(std_out(), at);
}

void print_step(const char* text, int32_t n) {
    print_text("\r");
    print_text(text);
    print_count(n, 0);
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
