// Installation: the DOS version, the options in their fixed order, the machine, the
// sign-on, the applications, the keyboard hook, the hotkey announcement and the
// keep-process call (or the foreground test mode).
#pragma once

#include <stdint.h>

#include "resident/kernel_state.h"

namespace kel {

// Build settings of this program.
extern const char PRODUCT_NAME[];   // "Kelvane Dictionary"
extern const char PROGRAM_TITLE[];  // "Scrivlet's Dictionary"
extern const char PROGRAM_VERSION[];
const uint16_t RESIDENT_BY_DEFAULT = 1;
const uint16_t KERNEL_ID = 0x4B44;  // "KD"

// The program's main routine: k's words and application table are filled.  Returns
// only after test mode; every other path ends the program or keeps it resident.
// `kernel_id` is the identifier answered to the installation query.
void install(kernel_state& k, uint16_t kernel_id = KERNEL_ID);

void detect_machine(kernel_state& k);
// 1 when `text` (upper-cased in place) occurs in the `length` bytes (at most 128) at
// seg:off, lower-case letters there taken in upper case.
uint16_t find_rom_text(kernel_state& k, uint16_t seg, uint16_t off, uint16_t length, char* text);
void announce_hotkeys(kernel_state& k);
// An application's initialisation cannot have the memory it loads into: ends with
// `text` and exit code 1.  A copy that is to stay resident asks first whether a copy
// is already resident, whose memory that is; if one is, it ends as a second copy
// does, with "already installed".
[[noreturn]] void refuse_for_memory(kernel_state& k, const char* text);
// Keeps the program and everything it allocated resident; returns only when DOS
// refuses to leave 1250 paragraphs free above it.
void keep_resident(kernel_state& k);

}  // namespace kel
