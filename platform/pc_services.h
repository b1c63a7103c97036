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
const uint8_t MULTIPLEX_SERVICE = 0x2F;      // drivers answer here by AH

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

// ---------------------------------------------------------------- XMS
//
// An extended memory driver answers INT 2Fh AX = 4300h with AL = 80h, and AX = 4310h
// with its entry in ES:BX.  The entry is called far (no flags), AH = the function;
// AX = 1 on success, else 0 with the error in BL.

const uint16_t XMS_INSTALLED_CHECK = 0x4300;
const uint8_t XMS_INSTALLED = 0x80;
const uint16_t XMS_GET_ENTRY = 0x4310;

const uint8_t XMS_GET_VERSION = 0x00;   // AX = version (BCD), BX = revision, DX = 1 with an HMA
const uint8_t XMS_QUERY_FREE = 0x08;    // AX = largest free block, DX = all free, in KB
const uint8_t XMS_ALLOCATE = 0x09;      // DX = KB; DX = the block's handle
const uint8_t XMS_FREE = 0x0A;          // DX = handle
const uint8_t XMS_MOVE = 0x0B;          // DS:SI = a move record

// The move record: a 32-bit length (even), then the source's 16-bit handle and 32-bit
// offset, then the destination's.  Handle 0 is conventional memory, its offset a far
// address (offset low, segment high).
const uint16_t XMS_MOVE_LENGTH = 0;
const uint16_t XMS_MOVE_SOURCE_HANDLE = 4;
const uint16_t XMS_MOVE_SOURCE_OFFSET = 6;
const uint16_t XMS_MOVE_DEST_HANDLE = 10;
const uint16_t XMS_MOVE_DEST_OFFSET = 12;
const uint16_t XMS_MOVE_RECORD_BYTES = 16;

const uint8_t XMS_ERROR_NOT_IMPLEMENTED = 0x80;
const uint8_t XMS_ERROR_NO_MEMORY = 0xA0;
const uint8_t XMS_ERROR_NO_HANDLES = 0xA1;
const uint8_t XMS_ERROR_INVALID_HANDLE = 0xA2;
const uint8_t XMS_ERROR_INVALID_SOURCE_HANDLE = 0xA3;
const uint8_t XMS_ERROR_INVALID_SOURCE_OFFSET = 0xA4;
const uint8_t XMS_ERROR_INVALID_DEST_HANDLE = 0xA5;
const uint8_t XMS_ERROR_INVALID_DEST_OFFSET = 0xA6;
const uint8_t XMS_ERROR_INVALID_LENGTH = 0xA7;

}  // namespace kel
