// The XMS driver's entry is found once through INT 2Fh and called far, with AH the
// function; a move takes a record of the two ends and the length.
#include "dos/extended_memory.h"

#include "dos/segment_layout.h"
#include "platform/pc_services.h"
#include "platform/platform.h"

namespace {

const uint16_t MAX_BLOCKS = 2;  // the program needs one: its word area

struct __attribute__((packed)) move_record {
    uint32_t length;
    uint16_t source_handle;
    uint32_t source_offset;
    uint16_t dest_handle;
    uint32_t dest_offset;
};
static_assert(sizeof(move_record) == kel::XMS_MOVE_RECORD_BYTES);

enum driver_state : uint8_t { NOT_ASKED, ABSENT, PRESENT };

// The entry as a far pointer (offset, then segment), as the far call reads it.
uint32_t entry = 0;
driver_state driver = NOT_ASKED;
uint16_t handles[MAX_BLOCKS];
uint16_t handle_count = 0;
move_record move;

// DOS before 3.0 may have nothing at all behind INT 2Fh; no driver answers there.
bool multiplex_vector_set() { return kel::peek_word(0, kel::MULTIPLEX_SERVICE * 4 + 2) != 0; }

bool find_driver() {
    if (driver == NOT_ASKED) {
        driver = ABSENT;
        if (!multiplex_vector_set()) return false;
        kel::regs r;
        r.ax = kel::XMS_INSTALLED_CHECK;
        kel::int86(kel::MULTIPLEX_SERVICE, r);
        if (r.al() == kel::XMS_INSTALLED) {
            r.ax = kel::XMS_GET_ENTRY;
            kel::int86(kel::MULTIPLEX_SERVICE, r);
            entry = uint32_t(r.es) << 16 | r.bx;
            driver = PRESENT;
        }
    }
    return driver == PRESENT;
}

// A driver function: AX in and out; DX and BX (the error in BL) as it leaves them.
// The driver keeps every other register and returns with a far return.
uint16_t call_driver(uint8_t function, uint16_t& dx, uint16_t si = 0) {
    uint16_t ax = uint16_t(function << 8);
    uint16_t bx;
    asm volatile("lcallw *%[entry]"
                 : "+a"(ax), "=b"(bx), "+d"(dx), "+S"(si)
                 : [entry] "m"(entry)
                 : "ecx", "edi", "memory", "cc");
    (void)bx;
    return ax;
}

void move_bytes(uint16_t n) {
    move.length = n;
    uint16_t dx = 0;
    call_driver(kel::XMS_MOVE, dx, dos::near_offset(&move));
}

uint32_t near_far(const void* p) { return uint32_t(dos::code_segment()) << 16 | dos::near_offset(p); }

}  // namespace

namespace dos {

bool allocate_extended(uint32_t bytes, extended_block& block) {
    if (handle_count == MAX_BLOCKS || !find_driver()) return false;
    const uint32_t kb = bytes / 1024 + (bytes % 1024 != 0 ? 1 : 0);
    if (kb == 0 || kb > 0xFFFF) return false;
    uint16_t dx = uint16_t(kb);
    if (call_driver(kel::XMS_ALLOCATE, dx) != 1) return false;
    handles[handle_count++] = dx;
    block.handle = dx;
    block.bytes = kb * 1024;
    return true;
}

void read_extended(const extended_block& block, uint32_t offset, void* to, uint16_t n) {
    move.source_handle = block.handle;
    move.source_offset = offset;
    move.dest_handle = 0;
    move.dest_offset = near_far(to);
    move_bytes(n);
}

void write_extended(const extended_block& block, uint32_t offset, const void* from, uint16_t n) {
    move.source_handle = 0;
    move.source_offset = near_far(from);
    move.dest_handle = block.handle;
    move.dest_offset = offset;
    move_bytes(n);
}

void release_extended_memory() {
    while (handle_count > 0) {
        uint16_t dx = handles[--handle_count];
        call_driver(kel::XMS_FREE, dx);
    }
}

}  // namespace dos

// The start-up's way out after main returns: the same as every other end's.
extern "C" void dos_release_extended_memory() { dos::release_extended_memory(); }
