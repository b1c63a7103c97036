// The emulated PC: the machine behind platform/platform.h.
//
// One `machine` holds the 1 MiB address space (vector table, BIOS data area, video
// memory, ROM text), the registered host routines and the DOS state (transfer area,
// memory accounting, open streams); it reaches the world outside through its host.
// The platform functions act on the current machine, so a test makes one, makes it
// current and runs a whole program on it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pc/host.h"
#include "pc/typed_key.h"
#include "platform/pc_memory.h"
#include "platform/platform.h"

namespace pc {

// Where the BIOS keeps its state (segment 0040h), at the offsets a PC uses.
const uint16_t BIOS_DATA_SEG = 0x0040;
const uint16_t BDA_KBD_HEAD = 0x1A;      // keyboard ring head offset (word)
const uint16_t BDA_KBD_TAIL = 0x1C;      // keyboard ring tail offset (word)
const uint16_t BDA_KBD_BUFFER = 0x1E;    // 16 key words, up to 0x3E
const uint16_t BDA_KBD_BUFFER_END = 0x3E;
const uint16_t BDA_MEMORY_KB = 0x13;     // word
const uint16_t BDA_VIDEO_MODE = 0x49;    // byte
const uint16_t BDA_SCREEN_COLS = 0x4A;   // word
const uint16_t BDA_PAGE_SIZE = 0x4C;     // word
const uint16_t BDA_PAGE_START = 0x4E;    // word
const uint16_t BDA_CURSOR_POS = 0x50;    // 8 words, column low, row high
const uint16_t BDA_CURSOR_SHAPE = 0x60;  // word: end scan line low, start high
const uint16_t BDA_ACTIVE_PAGE = 0x62;   // byte
const uint16_t BDA_SHIFT_FLAGS = 0x17;   // byte
const uint16_t BDA_CRTC_PORT = 0x63;     // word: 3D4h colour, 3B4h monochrome
const uint16_t BDA_SCREEN_ROWS = 0x84;   // byte: rows - 1
const uint16_t BDA_KBD_START = 0x80;     // word: ring start offset
const uint16_t BDA_KBD_END = 0x82;       // word: ring end offset

const uint16_t ROM_CALLBACK_SEG = 0xF000;  // far addresses of host routines
const uint16_t FIXED_PSP_SEG = 0x0800;     // where every program's block starts
const uint16_t CONVENTIONAL_TOP_SEG = 0xA000;  // 640 KB
const uint16_t ROM_TEXT_SIZE = 128;
const uint16_t STATUS_PORT = 0x3DA;            // colour adapter status
const uint8_t STATUS_IN_RETRACE = 0x09;        // bit 0 retrace, bit 3 vertical retrace

struct machine_settings {
    uint8_t dos_major = 3;
    uint8_t dos_minor = 30;
    std::string rom_text = "IBM COMPATIBLE BIOS";  // the 128 bytes at FE00:0000
    uint16_t memory_kb = 640;                      // INT 12h
    uint16_t program_paragraphs = 0x0400;          // the program image before any allocation
    // Memory blocks the program may obtain in all; allocations beyond fail (null).
    uint64_t memory_limit_bytes = uint64_t(4) << 30;
    // Without this the program's block ends at the top of conventional memory
    // (memory_kb), as on DOS.  Only the builder, which runs nowhere but here and takes
    // in word lists larger than a PC could hold, is let past it.
    bool memory_above_conventional = false;
    // Extended memory above 1 MiB, offered by an XMS driver (INT 2Fh 43h) as DOSBox
    // and HIMEM.SYS offer it; 0: there is no driver.  The default is DOSBox's own
    // (16 MB of memory, less the first).
    uint32_t extended_memory_kb = 15 * 1024;
    // Kernels resident in another process that this one runs under: the installation
    // query (INT 16h FFh with the identifier in CX) finds them as it would find a
    // resident copy on this machine.
    std::vector<uint16_t> resident_kernel_ids;
    // Host folders where a file opened for reading by a bare name (no drive, no
    // folder) is looked for, in order, when the current folder does not have it.
    std::vector<std::string> read_search_folders;
    // Host folders that drives D:, E:, ... stand for (see dos_names.h).
    std::vector<std::string> drive_folders;
};

class machine {
public:
    explicit machine(host& h, const machine_settings& settings = {});
    ~machine();
    machine(const machine&) = delete;
    machine& operator=(const machine&) = delete;

    const machine_settings& settings() const;
    machine_settings& settings();

    host& the_host();

    // The 1 MiB address space; words low byte first, each byte wrapping as a byte
    // access does.
    uint8_t* memory();
    uint8_t& byte_at(uint16_t seg, uint16_t off);
    uint16_t word_at(uint16_t seg, uint16_t off);
    void set_word_at(uint16_t seg, uint16_t off, uint16_t value);

    // Devices.
    // A key into the BIOS ring, with what was typed for it; false when the ring is full.
    bool push_key(uint16_t key_word, const typed_key& typed = {});
    // What was typed for the key the BIOS last handed to the program running, when
    // that key is `key_word` and came typed; false otherwise (for example, a resident
    // program put the word in its place).  Each handed-out key is taken once.
    bool take_typed_key(uint16_t key_word, typed_key& typed);
    bool key_waiting();
    uint32_t status_port_reads() const;
    void reset_status_port_reads();

    // Calls run on a program's own stack (call_on_program_stack) and the segments the
    // last one switched to.
    uint32_t stack_switches() const;
    kel::program_segments last_stack_switch() const;
    // True while such a call runs: a resident program has interrupted the one
    // underneath (a pop-up is open).
    bool interrupting_program() const;

    // Counts of BIOS calls, by interrupt and AH, so tests can check what a path costs.
    uint32_t bios_calls(uint8_t vector, uint8_t ah) const;
    void reset_bios_calls();

    struct state;
    state& st();

private:
    host& host_;
    std::unique_ptr<state> state_;
};

// The machine the platform functions act on.
void set_current(machine* m);
machine& current();

}  // namespace pc
