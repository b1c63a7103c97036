// DOS file and console streams over host file descriptors.
//
// Both kinds are buffered in large blocks so that a program may read and write byte by
// byte: a byte costs a buffer step, not a system call.  File streams in text mode
// write "\n" as CR LF and read CR LF as "\n" (a lone CR stays).  Console streams are
// the host's descriptors 0, 1 and 2 and pass bytes unchanged (the console is the host
// terminal); standard output is flushed before standard input is read and before
// anything goes to standard error, which is written at once.
#pragma once

#include <cstdint>

#include "pc/machine.h"
#include "pc/stream_access.h"
#include "platform/platform.h"


namespace pc {

const uint32_t FILE_BUFFER_BYTES = 64 * 1024;
const uint32_t CONSOLE_BUFFER_BYTES = 4 * 1024;

// Writes out everything buffered for the machine's files and console, so that output
// reaches the host before the program ends.  False when some of it could not be written.
bool flush_all_streams(machine& m);

}  // namespace pc
