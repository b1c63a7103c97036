// Byte access to the text video memory at video_segment, with the colour adapter's
// retrace wait before each byte when that is asked for.
#pragma once

#include <stdint.h>

#include "screen/screen_state.h"

namespace kel {

const uint16_t STATUS_PORT = 0x3DA;
const uint8_t RETRACE_BIT = 0x01;

// Polls the status port until the retrace bit reads 1 (no wait for it to go low).
void wait_for_retrace();

// Offset of cell (row, col) of the page on show in video memory; a 16-bit offset,
// as the segment gives.
uint16_t cell_offset(const video_state& v, int16_t row, int16_t col);

// One byte at video_segment:off, waiting for the retrace first when `retrace`.
uint8_t video_peek(const video_state& v, uint16_t off, bool retrace);
void video_poke(const video_state& v, uint16_t off, uint8_t value, bool retrace);

}  // namespace kel
