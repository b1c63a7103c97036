// Huge-block byte access on the emulated PC, inline.  A huge block here is ordinary
// host memory and its handle the address of its first byte, so an access is one load
// or store.  platform/platform.h includes this header (through pc/platform_inline.h)
// when the build names it.
#pragma once

#include <stdint.h>

namespace kel {

inline uint8_t* huge_bytes(huge_block b) { return reinterpret_cast<uint8_t*>(b.memory); }

// The handle of host bytes the emulated PC's caller owns (tests lay word areas out
// in their own buffers this way).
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

}  // namespace kel
