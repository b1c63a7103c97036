// The platform's hottest calls inline, for a platform whose huge blocks and stream
// buffers lie in the program's own address space (the emulated PC): huge-block byte
// access, the resident program's, and a stream's byte read, the builder's.
// platform/platform.h includes this header when the build says the platform in use
// is one (KEL_INLINE_ACCESS).  Freestanding.
#pragma once

#include <stdint.h>

namespace kel {

// A huge block's handle is the address of its first byte, so an access is one load or
// store.
inline uint8_t* huge_bytes(huge_block b) { return reinterpret_cast<uint8_t*>(b.memory); }

// The handle of bytes the program holds itself (tests lay word areas out in their own
// buffers this way).
inline huge_block huge_block_of(uint8_t* bytes) { return huge_block{reinterpret_cast<huge_memory*>(bytes)}; }

inline uint8_t huge_get(huge_block b, uint32_t pos) { return huge_bytes(b)[pos]; }
inline void huge_put(huge_block b, uint32_t pos, uint8_t v) { huge_bytes(b)[pos] = v; }

// One load: the host is little-endian, as the PC is.
inline uint64_t huge_get8(huge_block b, uint32_t pos) {
    uint64_t v;
    __builtin_memcpy(&v, huge_bytes(b) + pos, sizeof v);
    return v;
}

inline void huge_write(huge_block b, uint32_t pos, const void* bytes, uint32_t n) {
    __builtin_memcpy(huge_bytes(b) + pos, bytes, n);
}

// Readers take a byte at a time, so a stream_getc whose byte stands plain in the
// buffer is a compare, a load and a step, with no call.  Every dos_stream of such a
// platform is a standard-layout record whose first member is this window onto its
// buffer: the bytes from `pos` up to `plain_end` are handed out as they stand.  At
// plain_end the buffer is used up or a text stream stands on a CR; the platform's
// stream_getc_beyond_plain reads on from there (a refill, CR LF, a stream that is not
// read).
struct stream_window {
    uint8_t* buffer = nullptr;
    uint32_t pos = 0;
    uint32_t plain_end = 0;
};

int stream_getc_beyond_plain(dos_stream* s);

inline int stream_getc(dos_stream* s) {
    stream_window* w = reinterpret_cast<stream_window*>(s);
    if (w != nullptr && w->pos < w->plain_end) return w->buffer[w->pos++];
    return stream_getc_beyond_plain(s);
}

}  // namespace kel
