// Reading DOS streams on the emulated PC, inline.  Readers take a byte at a time, so
// a stream_getc whose byte stands plain in the buffer is a compare, a load and a
// step, with no call; the rest (a refill, a CR of text mode, a stream that is not
// read) goes to the emulated PC.  platform/platform.h includes this header (through
// pc/platform_inline.h) when the build names it.
#pragma once

#include <stdint.h>

namespace kel {

struct dos_stream {
    dos_stream() = default;
    ~dos_stream() { delete[] buffer; }
    dos_stream(const dos_stream&) = delete;
    dos_stream& operator=(const dos_stream&) = delete;

    int fd = -1;
    bool reading = false;
    bool text = false;        // CR LF translation
    bool console = false;     // belongs to the machine, never closed
    bool immediate = false;   // written out at the end of every call (standard error)
    bool failed = false;      // a write failed: every later write fails too
    dos_stream* first = nullptr;  // written out before this one (standard output)
    uint8_t* buffer = nullptr;    // owned, capacity bytes
    uint32_t capacity = 0;
    uint32_t pos = 0;  // reading: next unread byte
    uint32_t len = 0;  // reading: bytes in the buffer; writing: bytes waiting
    // Reading: the bytes from pos up to here are handed out as they stand; the byte
    // here, if any, is a CR of a text stream.  Writing: 0.
    uint32_t plain_end = 0;
};

}  // namespace kel

namespace pc {

// stream_getc where the byte at pos is not plain.
int stream_getc_beyond_plain(kel::dos_stream* s);

}  // namespace pc

namespace kel {

inline int stream_getc(dos_stream* s) {
    if (s != nullptr && s->pos < s->plain_end) return s->buffer[s->pos++];
    return pc::stream_getc_beyond_plain(s);
}

}  // namespace kel
