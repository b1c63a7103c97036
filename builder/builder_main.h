// The whole builder run, from the banner to the last stage.
#pragma once

namespace kel {

extern const char BUILDER_VERSION[];

// Runs the builder with the program's arguments and returns its exit code (see
// exit_status.h).  Fatal errors end the program through DOS instead of returning.
int builder_main(int argc, const char* const* argv);

}  // namespace kel
