// The critical-error handler in force while a pop-up is open: the error on row 24,
// Retry or Ignore, and row 24 put back.  BIOS calls only, never DOS.
#pragma once

#include <stdint.h>

#include "platform/platform.h"
#include "resident/kernel_state.h"

namespace kel {

const int16_t CRITICAL_ERROR_TEXT_COUNT = 13;
extern const char* const critical_error_texts[CRITICAL_ERROR_TEXT_COUNT];

// INT 24h to critical_error_handler, and back to the vector it replaced.
void hook_critical_error(kernel_state& k);
void unhook_critical_error(kernel_state& k);

// The INT 24h routine (context: the kernel_state): DI low byte the error code, AL the
// drive, BP:SI the device header; answers AL 1 (retry) or 0 (ignore).
void critical_error_handler(regs& r, void* context);

}  // namespace kel
