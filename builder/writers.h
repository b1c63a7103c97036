// Output of texts to the builder's files.
#pragma once

#include "platform/platform.h"

namespace kel {

struct builder_state;

// Writes `text` and then `terminator`; nothing for a null text.  A failed write is
// fatal ("Disk is full").
void put_string(builder_state& state, const char* text, dos_stream* stream, char terminator);

}  // namespace kel
