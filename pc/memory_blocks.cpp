// Memory blocks of the running program.
//
// Accounting: a mem_alloc block counts ceil(bytes / 16) paragraphs; packed bytes count
// as they are carved (ceil of their running total / 16), never the chunk reserved on
// the host.  A released block's paragraphs stay inside the program's block, free for
// later allocations, as a C runtime's heap inside a DOS program keeps them: the
// program's size is the most paragraphs it ever held at once, and it never shrinks.
// As on DOS, the block may not grow past the top of conventional memory, so what a
// PC could not hold (a dictionary too large) is refused when it is asked for.
#include "pc/memory_blocks.h"

#include <cstring>
#include <new>

#include "pc/machine.h"
#include "pc/machine_state.h"
#include "pc/xms_driver.h"
#include "platform/pc_services.h"
#include "platform/platform.h"

namespace pc {

namespace {

const std::align_val_t BLOCK_ALIGN{16};

uint64_t whole_paragraph_bytes(uint64_t bytes) { return (bytes + 15) / 16 * 16; }

memory_blocks& blocks() { return current().st().blocks; }

// DOS's rule: the program's block, from the fixed PSP segment with the program image
// and every paragraph the program holds, must end below the top of conventional
// memory.  The machine's own limit may be lower still.
bool within_limit(const memory_blocks& b, uint64_t more) {
    const machine& m = current();
    uint64_t after = bytes_in_use(b) + more;
    if (after > m.settings().memory_limit_bytes) return false;
    if (m.settings().memory_above_conventional) return true;
    uint64_t block_end = uint64_t(FIXED_PSP_SEG) + m.settings().program_paragraphs + after / 16;
    return block_end <= memory_top_segment(m);
}

void note_peak(memory_blocks& b) {
    uint64_t paragraphs = bytes_in_use(b) / 16;
    if (paragraphs > b.peak_paragraphs) b.peak_paragraphs = paragraphs;
}

// A block for mem_alloc and mem_alloc_huge.  A request for 0 bytes still gets a
// block of its own (one paragraph), so every success is a distinct address.
void* take_aligned(uint64_t bytes) {
    memory_blocks& b = blocks();
    uint64_t counted = whole_paragraph_bytes(bytes == 0 ? 1 : bytes);
    if (!within_limit(b, counted)) return nullptr;
    void* block = ::operator new(size_t(counted), BLOCK_ALIGN, std::nothrow);
    if (!block) return nullptr;
    b.aligned.emplace(block, counted);
    b.aligned_bytes += counted;
    note_peak(b);
    return block;
}

memory_chunk* chunk_with_room(memory_blocks& b, uint32_t bytes) {
    if (!b.chunks.empty()) {
        memory_chunk& last = b.chunks.back();
        if (last.size - last.used >= bytes) return &last;
    }
    uint32_t size = bytes > PACKED_CHUNK_BYTES / 4 ? bytes : PACKED_CHUNK_BYTES;
    memory_chunk chunk;
    // The readable slack after the chunk's last block, zeroed so that what a scan
    // loads there is defined.  It is the host's, not counted against the program.
    chunk.base = new (std::nothrow) char[size + kel::PACKED_READ_SLACK];
    if (!chunk.base) return nullptr;
    std::memset(chunk.base + size, 0, kel::PACKED_READ_SLACK);
    chunk.size = size;
    // A chunk of its own goes before the one being filled, which stays last.
    if (size != PACKED_CHUNK_BYTES && !b.chunks.empty()) {
        b.chunks.insert(b.chunks.end() - 1, chunk);
        return &b.chunks[b.chunks.size() - 2];
    }
    b.chunks.push_back(chunk);
    return &b.chunks.back();
}

// The driver's entry, asked for through INT 2Fh as a program asks; none without one.
bool find_xms_driver(kel::far_addr& entry) {
    kel::regs r;
    r.ax = kel::XMS_INSTALLED_CHECK;
    kel::int86(kel::MULTIPLEX_SERVICE, r);
    if (r.al() != kel::XMS_INSTALLED) return false;
    r.ax = kel::XMS_GET_ENTRY;
    kel::int86(kel::MULTIPLEX_SERVICE, r);
    entry = kel::far_addr{r.es, r.bx};
    return true;
}

}  // namespace

void release_extended_memory(machine& m) {
    memory_blocks& b = m.st().blocks;
    for (uint16_t handle : b.extended_handles) {
        kel::regs r;
        r.set_ah(kel::XMS_FREE);
        r.dx = handle;
        kel::call_far(b.xms_entry, r);
    }
    b.extended_handles.clear();
}

void keep_extended_memory(machine& m) { m.st().blocks.extended_handles.clear(); }

uint64_t bytes_in_use(const memory_blocks& b) { return b.aligned_bytes + whole_paragraph_bytes(b.packed_bytes); }

uint32_t memory_top_segment(const machine& m) { return uint32_t(m.settings().memory_kb) * 64u; }

memory_blocks::~memory_blocks() {
    for (auto& [block, bytes] : aligned) ::operator delete(block, BLOCK_ALIGN);
    for (memory_chunk& c : chunks) delete[] c.base;
}

}  // namespace pc

namespace kel {

void* mem_alloc(uint32_t bytes) { return pc::take_aligned(bytes); }

huge_block mem_alloc_huge(uint32_t bytes) {
    huge_block h;
    h.memory = static_cast<huge_memory*>(pc::take_aligned(bytes));
    return h;
}

// A block of the machine's extended memory, whose bytes the emulated PC reaches
// directly: the handle is their host address, as a conventional block's is.
huge_block mem_alloc_extended(uint32_t bytes) {
    pc::memory_blocks& b = pc::blocks();
    kel::far_addr entry;
    if (!pc::find_xms_driver(entry)) return huge_block{};
    const uint32_t kb = bytes / 1024 + (bytes % 1024 != 0 ? 1 : 0);
    if (kb > 0xFFFF) return huge_block{};  // more than the driver can be asked for
    regs r;
    r.set_ah(XMS_ALLOCATE);
    r.dx = uint16_t(kb);
    call_far(entry, r);
    if (r.ax != 1) return huge_block{};
    b.xms_entry = entry;
    b.extended_handles.push_back(r.dx);
    return huge_block{reinterpret_cast<huge_memory*>(pc::extended_block_bytes(pc::current(), r.dx))};
}

char* mem_alloc_bytes(uint32_t bytes) {
    pc::memory_blocks& b = pc::blocks();
    if (bytes == 0) bytes = 1;  // still a distinct address
    uint64_t after = b.packed_bytes + bytes;
    uint64_t more = pc::whole_paragraph_bytes(after) - pc::whole_paragraph_bytes(b.packed_bytes);
    if (!pc::within_limit(b, more)) return nullptr;
    pc::memory_chunk* chunk = pc::chunk_with_room(b, bytes);
    if (!chunk) return nullptr;
    char* at = chunk->base + chunk->used;
    chunk->used += bytes;
    b.packed_bytes = after;
    pc::note_peak(b);
    return at;
}

void mem_release(void* block) {
    if (!block) return;
    pc::memory_blocks& b = pc::blocks();
    auto found = b.aligned.find(block);
    if (found == b.aligned.end()) return;  // not one of ours: nothing to give back
    b.aligned_bytes -= found->second;
    b.aligned.erase(found);
    ::operator delete(block, pc::BLOCK_ALIGN);
}

uint16_t psp_segment() { return pc::FIXED_PSP_SEG; }

// The count saturates: a 16-bit DOS block cannot say more than FFFFh paragraphs.
uint16_t program_paragraphs() {
    uint64_t total = pc::current().settings().program_paragraphs + pc::blocks().peak_paragraphs;
    return total > 0xFFFF ? uint16_t(0xFFFF) : uint16_t(total);
}

}  // namespace kel
