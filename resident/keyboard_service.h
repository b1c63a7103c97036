// The resident keyboard service: INT 16h hooked, hotkeys recognised inside any key
// read, the installation query, and the queue of keys stuffed for the interrupted
// program.
#pragma once

#include <stdint.h>

#include "platform/pc_services.h"
#include "platform/platform.h"
#include "resident/kernel_state.h"

namespace kel {

// INT 16h FFh with CX = id through the current vector: true when a copy with that
// identifier is resident.
bool installed_query(uint16_t id);

// 1 once INT 16h (and 51h on the Morvo 2000) point at keyboard_service with the
// first hotkey listed; 0 when a copy with kernel_id is already resident.
uint16_t hook_keyboard(kernel_state& k, uint16_t hotkey_word, uint16_t kernel_id);
// 1, or 0 when the hotkey list is full.
uint16_t add_hotkey(kernel_state& k, uint16_t key_word);
void unhook_keyboard(kernel_state& k);

// The INT 16h (and 51h) routine; context: the kernel_state.
void keyboard_service(regs& r, void* context);

// Function 0 (or 10h, passed on as asked): a stuffed key first, else the previous
// handler's key; a hotkey read while no pop-up runs opens its pop-up and is swallowed.
uint16_t read_key_service(kernel_state& k, uint8_t function = KEYBOARD_READ);

// Runs dispatch_hotkey for the pending hotkey on the program's own stack.
void enter_popup(kernel_state& k);

// Keys for the interrupted program, read before any typed key; dropped when the
// queue (127 keys) is full.
void stuff_key(kernel_state& k, uint16_t key_word);
// Each character as a key word (scan code 0).  Bytes below 32 and 127 are dropped:
// a damaged dictionary must not type control keys into another program.
void stuff_text(kernel_state& k, const char* text);
// A key for whatever runs below the current pop-up: stuffed, except the current
// application's own hotkey inside another pop-up (depth above 1), which is dropped.
void pass_key(kernel_state& k, uint16_t key_word);

// INT 16h function 0 through the current vector.
uint16_t read_key_word();

}  // namespace kel
