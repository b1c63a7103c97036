// Where the window goes when a read falls outside it.  Reads come as scans, forwards
// (a pass over the words) and backwards (the walk back to a word's whole text), or as
// jumps (a bisection's probes): a scan gets the window laid ahead of it in its own
// direction, a jump room both ways, since an expansion there walks back before it
// goes on.
#include "dos/huge_window.h"

namespace dos {

namespace {

// A forward scan keeps this much before its position: the NUL that ends the word
// before, which a step looks at first.
const uint16_t KEPT_BEHIND = 16;

uint32_t start_for(const extended_block& block, uint32_t pos) {
    const bool same = window.block == &block;
    if (same && pos < window.start && window.start - pos <= WINDOW_BYTES / 2) {
        // Backwards: the window ends with the 8 bytes at pos; an even start at or
        // above pos + 8 - WINDOW_BYTES keeps them in.
        return pos + 8 > WINDOW_BYTES ? (pos + 8 - WINDOW_BYTES + 1) & ~1u : 0;
    }
    if (same && pos >= window.start && pos - window.start < WINDOW_BYTES + WINDOW_BYTES / 2)
        return pos > KEPT_BEHIND ? (pos - KEPT_BEHIND) & ~1u : 0;
    return pos > WINDOW_BYTES / 2 ? (pos - WINDOW_BYTES / 2) & ~1u : 0;
}

}  // namespace

huge_window window;

// The block's size is whole KB, so a window of WINDOW_BYTES fits inside any block
// once its start is pulled back from the end, and every move is of an even length.
void place_window(const extended_block& block, uint32_t pos) {
    uint32_t start = start_for(block, pos);
    uint32_t length = WINDOW_BYTES;
    if (block.bytes < WINDOW_BYTES) {
        start = 0;
        length = block.bytes;
    } else if (start + WINDOW_BYTES > block.bytes) {
        start = block.bytes - WINDOW_BYTES;
    }
    read_extended(block, start, window.bytes, uint16_t(length));
    window.block = &block;
    window.start = start;
    window.length = uint16_t(length);
}

}  // namespace dos
