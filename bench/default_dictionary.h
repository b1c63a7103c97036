// The build's default dictionary, as the benchmarks load it.
#pragma once

#include "tests/support/test_host.h"

namespace kel {
struct dictionary;
}

namespace bench {

// Loads the build's default dictionary (KELSMALL.DCT in the folder above bench/), as
// keldict does without /D: into the PC's extended memory, with its index.  False,
// with what the loader said on standard error, when it does not load.
bool load_default_dictionary(pc::test_pc& pc, kel::dictionary& d);

}  // namespace bench
