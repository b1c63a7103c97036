// Direct video memory access.  A run of bytes continues in memory order, so the
// offset simply steps on; it wraps within the segment as a 16-bit offset does.
#include "screen/video_memory.h"

#include "platform/platform.h"

namespace kel {

void wait_for_retrace() {
    while ((port_in(STATUS_PORT) & RETRACE_BIT) == 0) {
    }
}

uint16_t cell_offset(const video_state& v, int16_t row, int16_t col) {
    int32_t cell = int32_t(row) * v.screen_cols + col;
    return uint16_t(v.page_start + uint32_t(cell) * 2u);
}

uint8_t video_peek(const video_state& v, uint16_t off, bool retrace) {
    if (retrace) wait_for_retrace();
    return peek_byte(v.video_segment, off);
}

void video_poke(const video_state& v, uint16_t off, uint8_t value, bool retrace) {
    if (retrace) wait_for_retrace();
    poke_byte(v.video_segment, off, value);
}

}  // namespace kel
