// The file-name operations of the builder.  Each works on the normalised form of the
// name: blanks removed, '/' read as '\', letters a-z upper-cased.  Results are cut to
// the size of their buffer.
#pragma once

#include <stdint.h>

namespace kel {

const uint32_t DRIVE_PART_SIZE = 3;
const uint32_t DIRECTORY_MAX_CHARS = 64;
const uint32_t DIRECTORY_PART_SIZE = DIRECTORY_MAX_CHARS + 1;

void normalise_name(const char* name, char* out, uint32_t size);

// "X:" when the name begins with a letter and ':', otherwise empty.
void drive_part(const char* name, char* out);

// Everything before the last '\' (after the drive), "\" when that is the first
// character, empty when there is none; cut to 64 characters.  Returns the length
// before cutting, so a caller can refuse a directory that does not fit.
uint32_t directory_part(const char* name, char* out);

// True when a '.' follows the last '\' (or occurs anywhere when there is none).
bool has_extension(const char* name);

// Normalises `name` in place, removes its extension and appends `extension` when it
// is acceptable (no '.' but a leading one, fewer than 5 characters, no ':' or '\').
void set_extension(char* name, uint32_t size, const char* extension);

// The builder's default extensions: a dictionary name always gets "DCT" in place of
// whatever it had, a text name gets "TXT" only when it has no extension of its own.
void apply_extension_rule(char* name, uint32_t size, bool dictionary);

}  // namespace kel
