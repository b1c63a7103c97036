// Reading one NUL-terminated record of a dictionary file.
#pragma once

#include <stdint.h>

#include "common/dictionary_limits.h"
#include "platform/platform.h"

namespace kel {

// Reads bytes up to and including the next NUL, or up to the end of the stream; keeps
// the first WORD_MAX of them and drops the rest of a longer record, so the next call
// starts at the next record.  Returns 1 when the kept text is not empty, -1 when it
// is (end of file before any byte, or an empty record).
int16_t read_record(dos_stream* stream, char buf[WORD_MAX + 1]);

}  // namespace kel
