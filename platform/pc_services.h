// The PC's services by number: the interrupts the programs call or take over, and
// the functions of each (the value of AH) that the programs, the emulated PC and its
// host use.  Freestanding.
#pragma once

#include <stdint.h>

namespace kel {

// ---------------------------------------------------------------- interrupts

const uint8_t VIDEO_SERVICE = 0x10;          // BIOS video
const uint8_t MEMORY_SIZE_SERVICE = 0x12;    // BIOS conventional memory size
const uint8_t KEYBOARD_SERVICE = 0x16;       // BIOS keyboard
const uint8_t DOS_SERVICE = 0x21;            // DOS functions
const uint8_t CRITICAL_ERROR_VECTOR = 0x24;  // DOS calls it on a device error

// ---------------------------------------------------------------- INT 10h

const uint8_t VIDEO_SET_MODE = 0x00;
const uint8_t VIDEO_SET_CURSOR_SHAPE = 0x01;
const uint8_t VIDEO_SET_CURSOR_POS = 0x02;
const uint8_t VIDEO_GET_CURSOR_POS = 0x03;
const uint8_t VIDEO_SET_PAGE = 0x05;
const uint8_t VIDEO_READ_CELL = 0x08;
const uint8_t VIDEO_WRITE_CELLS = 0x09;  // character and attribute
const uint8_t VIDEO_WRITE_CHARS = 0x0A;  // character only
const uint8_t VIDEO_TELETYPE = 0x0E;
const uint8_t VIDEO_GET_MODE = 0x0F;

// ---------------------------------------------------------------- INT 16h

const uint8_t KEYBOARD_READ = 0x00;
const uint8_t KEYBOARD_CHECK = 0x01;
const uint8_t KEYBOARD_SHIFT_FLAGS = 0x02;
const uint8_t KEYBOARD_READ_ENHANCED = 0x10;
const uint8_t KEYBOARD_CHECK_ENHANCED = 0x11;
// Not the BIOS's: a resident kernel answers it with its identifier (CX) when asked
// whether it is installed; a plain BIOS leaves AX as it was.
const uint8_t KEYBOARD_INSTALLED_QUERY = 0xFF;

// ---------------------------------------------------------------- INT 21h

const uint8_t DOS_SET_VECTOR = 0x25;
const uint8_t DOS_GET_VERSION = 0x30;
const uint8_t DOS_KEEP_PROCESS = 0x31;
const uint8_t DOS_CTRL_BREAK = 0x33;
const uint8_t DOS_GET_VECTOR = 0x35;
const uint8_t DOS_RESIZE_BLOCK = 0x4A;
const uint8_t DOS_END_PROGRAM = 0x4C;

}  // namespace kel
