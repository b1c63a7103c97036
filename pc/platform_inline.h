// The platform functions the emulated PC defines inline: huge-block byte access and
// reading a stream byte by byte.  The build names this header for platform/platform.h.
#pragma once

#include "pc/huge_access.h"
#include "pc/stream_access.h"
