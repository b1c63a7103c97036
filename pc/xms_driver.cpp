// INT 2Fh 43h and the XMS driver's entry.  Memory is counted in whole KB, as the
// driver hands it out; a freed block's KB are free again at once.
#include "pc/xms_driver.h"

#include <cstring>

#include "pc/machine_state.h"
#include "platform/pc_services.h"

namespace pc {

namespace {

const uint16_t XMS_VERSION = 0x0200;  // 2.00: the functions used here, 64 MB blocks
const uint16_t DRIVER_REVISION = 0x0100;
const uint32_t MEMORY_SIZE = 1u << 20;

xms_state& xms(machine& m) { return m.st().xms; }

// Summed afresh on each call, so erasing a block is all it takes to free its KB.
uint32_t kb_in_use(machine& m) {
    uint32_t used = 0;
    for (const extended_block& b : xms(m).blocks) used += b.kb;
    return used;
}

uint32_t kb_free(machine& m) {
    const uint32_t total = m.settings().extended_memory_kb;
    const uint32_t used = kb_in_use(m);
    // Settings can be changed while blocks are held. A total lowered below what is in use gives 0
    // instead of wrapping round.
    return used < total ? total - used : 0;
}

// The pointer leads into the vector, so it holds only until a block is added or erased.
extended_block* find_block(machine& m, uint16_t handle) {
    for (extended_block& b : xms(m).blocks)
        if (b.handle == handle) return &b;
    return nullptr;
}

void fail(kel::regs& r, uint8_t error) {
    r.ax = 0;
    r.set_bl(error);
}

void succeed(kel::regs& r) {
    r.ax = 1;
    r.set_bl(0);
}

// Registers hold 16 bits, so 70000 KB free is reported as 65535.
uint16_t saturated(uint32_t kb) { return kb > 0xFFFF ? uint16_t(0xFFFF) : uint16_t(kb); }

void allocate(machine& m, kel::regs& r) {
    const uint32_t kb = r.dx;
    // Tests against the true free count, not the saturated one the query reports.
    if (kb > kb_free(m)) return fail(r, kel::XMS_ERROR_NO_MEMORY);
    // 0 cannot name a block, because a move takes handle 0 to mean conventional memory. The
    // counter only goes up here, so a freed block's handle is not given out again.
    if (xms(m).next_handle == 0) return fail(r, kel::XMS_ERROR_NO_HANDLES);
    extended_block b;
    b.handle = xms(m).next_handle++;
    b.kb = kb;
    // The trailing parentheses zero the bytes. The extra byte lies outside the size that moves are
    // checked against.
    b.bytes.reset(new uint8_t[size_t(kb) * 1024 + 1]());  // a zero-KB block still has an address
    r.dx = b.handle;
    // Moving the block, or growing the vector later, leaves its bytes where they are.
    // mem_alloc_extended relies on this, as it hands out their host address.
    xms(m).blocks.push_back(std::move(b));
    succeed(r);
}

void release(machine& m, kel::regs& r) {
    auto& blocks = xms(m).blocks;
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (blocks[i].handle != r.dx) continue;
        // Frees the bytes as well, so host addresses taken from this block end here.
        blocks.erase(blocks.begin() + long(i));
        return succeed(r);
    }
    fail(r, kel::XMS_ERROR_INVALID_HANDLE);
}

// Reads the low word first: 5678h followed by 1234h gives 12345678h. Offsets wrap within the
// segment DS names.
uint32_t record_dword(machine& m, const kel::regs& r, uint16_t at) {
    const uint16_t off = uint16_t(r.si + at);
    return uint32_t(m.word_at(r.ds, off)) | uint32_t(m.word_at(r.ds, uint16_t(off + 2))) << 16;
}

// The bytes a move reads or writes: a block from `offset` on, or conventional memory
// from the far address `offset`; null when `length` bytes do not lie there.
uint8_t* move_end(machine& m, uint16_t handle, uint32_t offset, uint32_t length) {
    if (handle == 0) {
        // The high word is the segment: B8000010h means B800:0010, linear B8010h. Unlike byte_at,
        // this does not wrap at 1 MiB, so a range running past the end is refused.
        const uint32_t at = (offset >> 16) * 16 + (offset & 0xFFFF);
        return at + uint64_t(length) <= MEMORY_SIZE ? m.memory() + at : nullptr;
    }
    extended_block* b = find_block(m, handle);
    // Added in 64 bits, since offset FFFFFFF0h plus length 20h would wrap to 10h in 32 bits and
    // pass.
    if (!b || uint64_t(offset) + length > uint64_t(b->kb) * 1024) return nullptr;
    return b->bytes.get() + offset;
}

void move(machine& m, kel::regs& r) {
    const uint32_t length = record_dword(m, r, kel::XMS_MOVE_LENGTH);
    const uint16_t source_handle = m.word_at(r.ds, uint16_t(r.si + kel::XMS_MOVE_SOURCE_HANDLE));
    const uint16_t dest_handle = m.word_at(r.ds, uint16_t(r.si + kel::XMS_MOVE_DEST_HANDLE));
    if (length % 2 != 0) return fail(r, kel::XMS_ERROR_INVALID_LENGTH);
    // Both handles are checked before either offset, so a null from move_end below can only mean a
    // bad range. Nothing is copied until every check has passed.
    if (source_handle != 0 && !find_block(m, source_handle)) return fail(r, kel::XMS_ERROR_INVALID_SOURCE_HANDLE);
    if (dest_handle != 0 && !find_block(m, dest_handle)) return fail(r, kel::XMS_ERROR_INVALID_DEST_HANDLE);
    const uint8_t* from = move_end(m, source_handle, record_dword(m, r, kel::XMS_MOVE_SOURCE_OFFSET), length);
    if (!from) return fail(r, kel::XMS_ERROR_INVALID_SOURCE_OFFSET);
    uint8_t* to = move_end(m, dest_handle, record_dword(m, r, kel::XMS_MOVE_DEST_OFFSET), length);
    if (!to) return fail(r, kel::XMS_ERROR_INVALID_DEST_OFFSET);
    // Both ends may lie in the same block and overlap, which memcpy does not allow.
    std::memmove(to, from, length);
    succeed(r);
}

void xms_entry(kel::regs& r, void* context) {
    machine& m = *static_cast<machine*>(context);
    // Programs reach this entry by far call, not through a vector, yet its calls are counted under
    // INT 2Fh with the function number as AH.
    count_call(m, kel::MULTIPLEX_SERVICE, r.ah());
    switch (r.ah()) {
    case kel::XMS_GET_VERSION:
        r.ax = XMS_VERSION;
        r.bx = DRIVER_REVISION;
        r.dx = 0;  // no high memory area
        break;
    case kel::XMS_QUERY_FREE:
        r.ax = saturated(kb_free(m));  // one block may take all that is free
        r.dx = saturated(kb_free(m));
        r.set_bl(0);
        break;
    case kel::XMS_ALLOCATE: allocate(m, r); break;
    case kel::XMS_FREE: release(m, r); break;
    case kel::XMS_MOVE: move(m, r); break;
    default: fail(r, kel::XMS_ERROR_NOT_IMPLEMENTED); break;
    }
}

void int2f_handler(kel::regs& r, void* context) {
    machine& m = *static_cast<machine*>(context);
    // Leaves the registers untouched, so find_xms_driver does not see the installed answer in AL
    // and reports no driver.
    if (m.settings().extended_memory_kb == 0) return;
    if (r.ax == kel::XMS_INSTALLED_CHECK) {
        r.set_al(kel::XMS_INSTALLED);
    } else if (r.ax == kel::XMS_GET_ENTRY) {
        r.es = xms(m).entry.seg;
        r.bx = xms(m).entry.off;
    }
}

}  // namespace

// m must be the current machine, since register_routine files both routines on that one. The entry
// has no vector; programs learn its address from INT 2Fh.
void install_xms_driver(machine& m) {
    install_service(m, kel::MULTIPLEX_SERVICE, int2f_handler);
    xms(m).entry = kel::register_routine(xms_entry, &m);
}

// Null for an unknown handle. The address stays good until the block is released.
uint8_t* extended_block_bytes(machine& m, uint16_t handle) {
    extended_block* b = find_block(m, handle);
    return b ? b->bytes.get() : nullptr;
}

}  // namespace pc
