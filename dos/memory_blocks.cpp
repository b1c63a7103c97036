// Memory blocks of KELDICT.COM.
//
// Near memory (mem_alloc, mem_alloc_bytes) is the heap between the bss and the
// interrupt stack, inside the program's segment, because compiled code reaches only
// that segment.  Blocks grow up from its bottom in units of 4 bytes (the alignment
// any record of the program needs), each after a header of one unit that keeps its
// size, so a released block can be found and used again; packed texts
// grow down from its top with no header, so the bytes after any of them are a later
// text or the interrupt stack: always readable.
//
// Huge memory (the word area) lies above the segment, in the memory DOS gave the
// program, reached through segments of its own: a block's handle is its segment.  A
// block in extended memory is reached through the window; its handle is the near
// address of its record with EXTENDED_TAG set, which no segment has.
#include "dos/extended_memory.h"
#include "dos/huge_window.h"
#include "dos/segment_layout.h"
#include "platform/platform.h"

namespace {

const uint16_t PARAGRAPH = 16;
const uint16_t BLOCK_UNIT = 4;
const uint32_t SEGMENT_UNITS = 0x10000 / BLOCK_UNIT;

struct block_header {
    uint16_t units;  // of the block, its header not counted
    uint16_t free;
};
static_assert(sizeof(block_header) == BLOCK_UNIT);

}  // namespace

// The heap's state, named in C so that a memory dump can be read with the link map.
extern "C" {
struct dos_heap_state {
    uint16_t blocks_top;     // the end of the last block
    uint16_t packed_bottom;  // the start of the last packed text
    uint16_t huge_paragraphs;
} dos_heap = {0, 0, 0};
}

namespace {

void start_heap() {
    if (dos_heap.blocks_top != 0) return;
    dos_heap.blocks_top = dos::near_offset(__heap_start);
    dos_heap.packed_bottom = dos::near_offset(__heap_end);
}

char* at_offset(uint16_t off) { return reinterpret_cast<char*>(uintptr_t(off)); }

block_header* reuse_free_block(uint16_t units) {
    uint16_t at = dos::near_offset(__heap_start);
    while (at < dos_heap.blocks_top) {
        block_header* h = reinterpret_cast<block_header*>(at_offset(at));
        if (h->free && h->units >= units) {
            h->free = 0;
            return h;
        }
        at = uint16_t(at + (h->units + 1) * BLOCK_UNIT);
    }
    return nullptr;
}

const uintptr_t EXTENDED_TAG = 0x10000;
const uint16_t MAX_EXTENDED = 2;
const uint16_t MOVE_STEP = 0x8000;  // bytes of one copy or move, even

dos::extended_block extended_blocks[MAX_EXTENDED];
uint16_t extended_count = 0;

inline __attribute__((always_inline)) const dos::extended_block* extended(kel::huge_block b) {
    const uintptr_t h = reinterpret_cast<uintptr_t>(b.memory);
    return (h & EXTENDED_TAG) != 0 ? reinterpret_cast<const dos::extended_block*>(h & 0xFFFF) : nullptr;
}

uint16_t segment_of(kel::huge_block b) { return uint16_t(reinterpret_cast<uintptr_t>(b.memory)); }

// n bytes to seg:off, through ES, which compiled code expects back as it was; four at
// a time while there are four.
void copy_to_segment(uint16_t seg, uint16_t off, const uint8_t* from, uint16_t n) {
    uint32_t to = off;
    uint32_t count = n / 4u;
    asm volatile("pushw %%es\n\tmovw %w3, %%es\n\trep movsl\n\tmovw %w4, %%cx\n\trep movsb\n\tpopw %%es"
                 : "+D"(to), "+S"(from), "+c"(count)
                 : "r"(seg), "r"(uint32_t(n % 4u))
                 : "memory");
}

}  // namespace

namespace kel {

void* mem_alloc(uint32_t bytes) {
    start_heap();
    if (bytes == 0) bytes = 1;  // still a distinct block
    uint32_t units = (bytes + BLOCK_UNIT - 1) / BLOCK_UNIT;
    if (units >= SEGMENT_UNITS) return nullptr;
    block_header* h = reuse_free_block(uint16_t(units));
    if (h == nullptr) {
        uint32_t end = dos_heap.blocks_top + (units + 1) * BLOCK_UNIT;
        if (end > dos_heap.packed_bottom) return nullptr;
        h = reinterpret_cast<block_header*>(at_offset(dos_heap.blocks_top));
        h->units = uint16_t(units);
        h->free = 0;
        dos_heap.blocks_top = uint16_t(end);
    }
    return h + 1;
}

char* mem_alloc_bytes(uint32_t bytes) {
    start_heap();
    if (bytes == 0) bytes = 1;
    if (bytes > uint32_t(dos_heap.packed_bottom - dos_heap.blocks_top)) return nullptr;
    dos_heap.packed_bottom = uint16_t(dos_heap.packed_bottom - bytes);
    return at_offset(dos_heap.packed_bottom);
}

void mem_release(void* block) {
    if (block == nullptr) return;
    block_header* h = static_cast<block_header*>(block) - 1;
    h->free = 1;
}

huge_block mem_alloc_huge(uint32_t bytes) {
    huge_block b;
    uint32_t paragraphs = (bytes + PARAGRAPH - 1) / PARAGRAPH;
    uint32_t first = uint32_t(dos::code_segment()) + dos::SEGMENT_PARAGRAPHS + dos_heap.huge_paragraphs;
    uint32_t memory_top = peek_word(psp_segment(), 2);  // where the program's memory ends
    if (first + paragraphs > memory_top) return b;
    dos_heap.huge_paragraphs = uint16_t(dos_heap.huge_paragraphs + paragraphs);
    b.memory = reinterpret_cast<huge_memory*>(uintptr_t(first));
    return b;
}

huge_block mem_alloc_extended(uint32_t bytes) {
    huge_block b;
    if (extended_count == MAX_EXTENDED) return b;
    if (dos::window.bytes == nullptr) {
        dos::window.bytes = static_cast<uint8_t*>(mem_alloc(dos::WINDOW_BYTES));
        if (dos::window.bytes == nullptr) return b;
    }
    dos::extended_block& e = extended_blocks[extended_count];
    if (!dos::allocate_extended(bytes, e)) {
        if (extended_count == 0) {
            mem_release(dos::window.bytes);  // no block for it to look into
            dos::window.bytes = nullptr;
        }
        return b;
    }
    ++extended_count;
    b.memory = reinterpret_cast<huge_memory*>(EXTENDED_TAG | dos::near_offset(&e));
    return b;
}

uint8_t huge_get(huge_block b, uint32_t pos) {
    if (const dos::extended_block* e = extended(b)) return *dos::window_at(*e, pos, 1);
    return peek_byte(uint16_t(segment_of(b) + (pos >> 4)), uint16_t(pos & 15));
}

void huge_put(huge_block b, uint32_t pos, uint8_t v) { huge_write(b, pos, &v, 1); }

// The eight bytes lie within one segment: the offset is below 16.
uint64_t huge_get8(huge_block b, uint32_t pos) {
    if (const dos::extended_block* e = extended(b)) {
        uint64_t v;
        __builtin_memcpy(&v, dos::window_at(*e, pos, 8), sizeof v);
        return v;
    }
    uint16_t seg = uint16_t(segment_of(b) + (pos >> 4));
    uint32_t off = pos & 15;
    uint32_t low, high;
    asm volatile("movw %w2, %%fs\n\tmovl %%fs:(%3), %0\n\tmovl %%fs:4(%3), %1"
                 : "=&r"(low), "=&r"(high)
                 : "r"(seg), "r"(off)
                 : "memory");
    return uint64_t(high) << 32 | low;
}

// The driver moves words: an odd length's last byte goes with its neighbour.
void huge_write(huge_block b, uint32_t pos, const void* bytes, uint32_t n) {
    const uint8_t* from = static_cast<const uint8_t*>(bytes);
    const dos::extended_block* e = extended(b);
    if (e) dos::forget_window();
    while (n > 0) {
        uint16_t step = n > MOVE_STEP ? MOVE_STEP : uint16_t(n);
        if (!e) {
            copy_to_segment(uint16_t(segment_of(b) + (pos >> 4)), uint16_t(pos & 15), from, step);
        } else if (step > 1) {
            step &= uint16_t(~1u);
            dos::write_extended(*e, pos, from, step);
        } else {
            uint8_t two[2];
            const uint32_t even = pos & ~1u;
            dos::read_extended(*e, even, two, 2);
            two[pos & 1] = *from;
            dos::write_extended(*e, even, two, 2);
        }
        pos += step;
        from += step;
        n -= step;
    }
}

uint16_t psp_segment() { return dos::code_segment(); }

// The segment, and the huge blocks above it.
uint16_t program_paragraphs() { return uint16_t(dos::SEGMENT_PARAGRAPHS + dos_heap.huge_paragraphs); }

}  // namespace kel
