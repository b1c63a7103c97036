// Sizes and constants of the dictionary's word records, shared by the file format,
// the coder and the in-memory stepping.
#pragma once

#include <stdint.h>

namespace kel {

// A word, and so a stored record, holds at most this many bytes before its NUL.
const int16_t WORD_MAX = 20;

// Front coding shares at most this many leading characters (one digit, '2' to '9').
const int16_t MAX_SHARED_PREFIX = 9;

// After this many words since the last whole record the encoder stores a word whole
// again, so an in-memory expansion never walks back more than 49 records.
const int16_t RESTART_LIMIT = 50;

// The largest byte size (the header's second field) of a dictionary that keldict
// holds in conventional memory and still stays resident, as with NOXMS or on a PC
// without an XMS driver: the emulated PC's 640 KB less the program below and beside
// its word area and the 20,000 bytes installation leaves free above it.  A larger
// one needs extended memory; the builder says so when it writes one.
const int32_t CONVENTIONAL_BYTE_SIZE_MAX = 581293;

}  // namespace kel
