// The program's memory blocks and their accounting in paragraphs.
//
// Every block is ordinary host memory; what makes it DOS-like is the accounting: the
// program's own block (at FIXED_PSP_SEG) grows by the paragraphs each allocation
// takes, so the keep-process size and the resize check see real figures.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/platform.h"

namespace pc {

// Packed bytes are carved from chunks of this size; a request larger than a quarter
// of it gets a chunk of its own, so the tail left unused in a chunk stays small.
const uint32_t PACKED_CHUNK_BYTES = 1u << 20;

struct memory_chunk {
    char* base = nullptr;
    uint32_t size = 0;
    uint32_t used = 0;
};

struct memory_blocks {
    memory_blocks() = default;
    ~memory_blocks();  // every block goes back to the host with the machine
    memory_blocks(const memory_blocks&) = delete;
    memory_blocks& operator=(const memory_blocks&) = delete;

    // Live blocks of mem_alloc and mem_alloc_huge, with their sizes in bytes as
    // counted (whole paragraphs).
    std::unordered_map<void*, uint64_t> aligned;
    // Chunks the packed bytes are carved from; the last one is the one being filled.
    std::vector<memory_chunk> chunks;
    uint64_t packed_bytes = 0;      // bytes handed out by mem_alloc_bytes
    uint64_t aligned_bytes = 0;     // bytes of the live aligned blocks (whole paragraphs)
    uint64_t peak_paragraphs = 0;   // the most paragraphs held at one time
    // The XMS handles of the program's extended blocks, and the driver's entry.
    std::vector<uint16_t> extended_handles;
    kel::far_addr xms_entry;
};

// Bytes the program holds now, as counted against the machine's memory limit.
uint64_t bytes_in_use(const memory_blocks& b);

class machine;

// The program's extended blocks go back to the driver: DOS gives back a program's own
// memory when it ends, and nobody else would give back these.
void release_extended_memory(machine& m);
// A program that stays resident keeps them for its life: the next program's end
// gives back only its own.
void keep_extended_memory(machine& m);

// The first paragraph above conventional memory: DOS ends its arena, and so the
// program's block, where the BIOS memory size says.
uint32_t memory_top_segment(const machine& m);

}  // namespace pc
