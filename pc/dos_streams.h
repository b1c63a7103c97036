// DOS file and console streams over host file descriptors.
//
// Both kinds are buffered in large blocks so that a program may read and write byte by
// byte: a byte costs a buffer step, not a system call.  File streams in text mode
// follow DOS's rules (platform/dos_text.h).  Console streams are the host's
// descriptors 0, 1 and 2 and pass bytes unchanged, where DOS's console is a text
// stream: the console here is the host's terminal, which ends its lines with LF alone
// and turns a written LF into CR LF itself.  Standard output is flushed before
// standard input is read and before anything goes to standard error, which is
// written at once.
#pragma once

#include <cstdint>
#include <type_traits>

#include "pc/machine.h"
#include "platform/platform.h"

namespace kel {

// A stream of the emulated PC.  Its read window comes first, as the inline
// stream_getc reads it (platform/inline_access.h).
struct dos_stream {
    dos_stream() = default;
    ~dos_stream() { delete[] window.buffer; }
    dos_stream(const dos_stream&) = delete;
    dos_stream& operator=(const dos_stream&) = delete;

    // The buffer (owned, capacity bytes); reading: the next unread byte and the end
    // of the plain bytes; writing: plain_end 0.
    stream_window window;
    int fd = -1;
    bool reading = false;
    bool text = false;        // CR LF translation
    bool console = false;     // belongs to the machine, never closed
    bool immediate = false;   // written out at the end of every call (standard error)
    bool failed = false;      // a write failed: every later write fails too
    dos_stream* first = nullptr;  // written out before this one (standard output)
    uint32_t capacity = 0;
    uint32_t len = 0;  // reading: bytes in the buffer; writing: bytes waiting
};
static_assert(std::is_standard_layout_v<dos_stream>, "the inline stream_getc reads the window at its start");

}  // namespace kel

namespace pc {

const uint32_t FILE_BUFFER_BYTES = 64 * 1024;
const uint32_t CONSOLE_BUFFER_BYTES = 4 * 1024;

// Writes out everything buffered for the machine's files and console, so that output
// reaches the host before the program ends.  False when some of it could not be written.
bool flush_all_streams(machine& m);

}  // namespace pc
