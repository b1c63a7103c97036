// An output file written beside its final name and moved over it only once it is
// complete, so a failed run never destroys the file that was there before.
#pragma once

#include <stdint.h>

#include "platform/platform.h"

namespace kel {

// An output name (80 characters plus an added extension) with room for the
// temporary file's own extension.
const uint32_t OUTPUT_NAME_SIZE = 80 + 5 + 1;
const uint32_t TEMPORARY_NAME_SIZE = OUTPUT_NAME_SIZE + 5;

struct output_file {
    dos_stream* stream = nullptr;
    char temporary[TEMPORARY_NAME_SIZE] = {};  // empty while nothing was created
};

// Creates the temporary file for `target`; `tag` tells the two outputs apart when
// they share a base name.  False when it cannot be created.
bool output_open(output_file& file, const char* target, stream_mode mode, char tag);

// Closes the temporary file; false when buffered data could not be written.
bool output_close(output_file& file);

// Moves the closed temporary file over the target.
bool output_replace(output_file& file, const char* target);

// Drops an unfinished output: closes it quietly and removes the temporary file.
void output_discard(output_file& file);

}  // namespace kel
