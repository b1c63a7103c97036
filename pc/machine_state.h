// The inside of the emulated PC, shared by the files of pc/ only.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/bios_state.h"
#include "pc/dos_files.h"
#include "pc/machine.h"
#include "pc/memory_blocks.h"

namespace pc {

struct routine_entry {
    kel::interrupt_routine routine;
    void* context;
};

struct machine::state {
    machine_settings settings;
    std::vector<uint8_t> memory;          // the 1 MiB address space
    std::vector<routine_entry> routines;  // routine i sits at ROM_CALLBACK_SEG:i*4
    std::vector<uint32_t> bios_call_counts;  // [vector * 256 + ah]
    key_source* keys = nullptr;
    bios_state bios;
    dos_files files;
    memory_blocks blocks;
};

// Far address of the routine with index i, and back.
kel::far_addr routine_address(uint32_t index);
bool routine_index(kel::far_addr address, uint32_t& index);

// Counts one BIOS or DOS call (for bios_calls()).
void count_call(machine& m, uint8_t vector, uint8_t ah);

// The service routines the machine puts in its vector table at power-on.
void install_bios(machine& m);  // INT 10h, 12h, 16h, BIOS data, ROM text (pc/bios_*.cpp)
void install_dos(machine& m);   // INT 21h, 24h (pc/dos_*.cpp)

}  // namespace pc
