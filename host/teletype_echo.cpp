#include "host/teletype_echo.h"

#include <chrono>

#include "pc/cp437.h"

namespace host {

int64_t steady_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void teletype_echo::put(uint8_t byte) {
    if (held_return_) {
        held_return_ = false;
        // CR LF ends a line: the line feed alone does that on the host.  A line
        // started over shows what it held so far first, when it is time to.
        if (byte != '\n') {
            const int64_t now = now_ms_();
            if (shows_line_started_over(now - shown_at_)) {
                std::fflush(out_);
                shown_at_ = now;
            }
            std::fputc('\r', out_);
        }
    }
    if (byte == '\r') {
        held_return_ = true;
        return;
    }
    if (byte == '\n') shown_at_ = now_ms_();  // a line feed flushes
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
