#include "host/teletype_echo.h"

#include "pc/cp437.h"

namespace host {

void teletype_echo::put(uint8_t byte) {
    if (held_return_) {
        held_return_ = false;
        // CR LF ends a line: the line feed alone does that on the host.  A line
        // started over shows what it held so far first.
        if (byte != '\n') {
            std::fflush(out_);
            std::fputc('\r', out_);
        }
    }
    if (byte == '\r') {
        held_return_ = true;
        return;
    }
    write_teletype_byte(out_, byte);
}

void write_teletype_byte(std::FILE* out, uint8_t byte) {
    switch (byte) {
    case '\r':
    case '\a':
        return;
    case '\n':
        std::fputc('\n', out);
        std::fflush(out);  // a message line shows as soon as it is complete
        return;
    case '\b':
        std::fputc('\b', out);
        return;
    default: {
        char utf8[4];
        size_t n = pc::cp437_utf8(byte, utf8);
        std::fwrite(utf8, 1, n, out);
    }
    }
}

}  // namespace host
