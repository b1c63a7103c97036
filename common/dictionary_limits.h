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

}  // namespace kel
