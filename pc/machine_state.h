// The inside of the emulated PC, shared by the files of pc/ only.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/bios_state.h"
#include "pc/dos_files.h"
#include "pc/machine.h"
#include "pc/memory_blocks.h"
#include "pc/xms_driver.h"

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
    bios_state bios;
    dos_files files;
    memory_blocks blocks;
    xms_state xms;
    // Calls run on the program's own stack, and the segments the last one switched to.
    uint32_t stack_switches = 0;
    kel::program_segments last_stack_switch;
    uint16_t program_stack_depth = 0;  // calls on a program's stack still running
};

// Far address of the routine with index i, and back.
kel::far_addr routine_address(uint32_t index);
bool routine_index(kel::far_addr address, uint32_t& index);

// The program did something other than read the status port: a retrace it saw has had
// time to end (pc/ports.cpp).
void program_step(machine& m);

// Counts one BIOS or DOS call (for bios_calls()).
void count_call(machine& m, uint8_t vector, uint8_t ah);

// The vector table at 0000:0000, as far addresses.
kel::far_addr get_vector(machine& m, uint8_t vector);
void set_vector(machine& m, uint8_t vector, kel::far_addr address);

// Registers a service routine of machine m (its context is the machine) and sets it
// as the handler of `vector`.
void install_service(machine& m, uint8_t vector, kel::interrupt_routine routine);

// The service routines the machine puts in its vector table at power-on.
void install_bios(machine& m);  // INT 10h, 12h, 16h, BIOS data, ROM text (pc/bios*.cpp)
void install_dos(machine& m);   // INT 21h, 24h (pc/dos*.cpp), 2Fh (pc/xms_driver.cpp)

// One routine per interrupt service; each takes its machine as context.
void int10_handler(kel::regs& r, void* context);  // pc/bios_video.cpp
void int12_handler(kel::regs& r, void* context);  // pc/bios_memory.cpp
void int16_handler(kel::regs& r, void* context);  // pc/bios_keyboard.cpp
void int21_handler(kel::regs& r, void* context);  // pc/dos.cpp
void int24_handler(kel::regs& r, void* context);  // pc/dos.cpp

// BIOS video state at power-on: mode 3 and both text segments blank.
void int10_power_on(machine& m);
// The keyboard ring, empty, at power-on; and a key word put in at its tail (false
// when the ring is full).
void bios_keyboard_power_on(machine& m);
bool bios_add_key_to_buffer(machine& m, uint16_t key_word, const typed_key& typed = {});

}  // namespace pc
