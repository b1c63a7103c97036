// The device drivers' headers that DOS keeps in its own memory, and a critical error
// raised as DOS raises one: INT 24h through the vector table with the registers DOS
// passes, for a test to play the part of a failing DOS call.
#pragma once

#include <cstdint>
#include <string_view>

#include "pc/machine.h"
#include "platform/platform.h"

namespace pc {

// The headers stand in DOS's part of memory below the program's PSP (0800h), at
// segment 0070h where the PC's built-in drivers live, one chain from NUL onwards.
const uint16_t DEVICE_SEG = 0x0070;

// The standard header: next-device far pointer at 0 (FFFF:FFFF ends the chain),
// attribute word at 4, strategy and interrupt entry offsets at 6 and 8, and at 10 the
// 8-byte name, padded with blanks (a block driver keeps its unit count in byte 10).
const uint16_t DEVICE_NEXT = 0;
const uint16_t DEVICE_ATTRIBUTE = 4;
const uint16_t DEVICE_STRATEGY = 6;
const uint16_t DEVICE_INTERRUPT = 8;
const uint16_t DEVICE_NAME = 10;
const uint16_t DEVICE_NAME_SIZE = 8;
const uint16_t DEVICE_HEADER_SIZE = 18;
const uint16_t DEVICE_CHARACTER = 0x8000;  // attribute bit 15: a character device

enum class dos_device : uint8_t { nul, con, aux, prn, clock, block_drives };

// Where the header of a device DOS keeps stands.
kel::far_addr device_header(dos_device device);

// Writes one header at `at`; `name` is cut or blank-padded to 8 bytes.
void write_device_header(machine& m, kel::far_addr at, kel::far_addr next, uint16_t attribute,
                         std::string_view name);

// Lays down the chain of headers, at power-on (pc/dos.cpp).
void install_device_headers(machine& m);

// A DOS call on `drive` (0 = A) failed with `error_code` in the driver whose header
// is at `header`: INT 24h of m, which must be the current machine, is called as DOS
// calls it (AL the drive, AH what DOS tells of the failure, DI the code, BP:SI the
// header), and its answer in AL is returned.
uint8_t raise_critical_error(machine& m, uint8_t drive, uint8_t error_code, kel::far_addr header);
uint8_t raise_critical_error(machine& m, uint8_t drive, uint8_t error_code, dos_device device);

}  // namespace pc
