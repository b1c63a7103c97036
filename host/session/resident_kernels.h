// Which kernels are resident, passed from a session to the programs it runs through
// the environment, so that a copy started inside the session finds the one it runs
// under: "KEL_RESIDENT_KERNELS=4B44" (identifiers in hexadecimal, comma-separated).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

extern const char RESIDENT_KERNELS_VARIABLE[];

// The identifiers in `text` (null or empty: none); words that are not 1-4 hex
// digits are skipped.
std::vector<uint16_t> parse_kernel_ids(const char* text);
std::string format_kernel_ids(const std::vector<uint16_t>& ids);

}  // namespace host
