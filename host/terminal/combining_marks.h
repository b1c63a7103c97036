// Whether a code point is a combining mark, by the table the terminal model
// (libvterm) itself uses: the zero-width characters of Markus Kuhn's wcwidth, Unicode
// 5.0.  A glyph that starts with one has no width there.
#pragma once

#include <cstdint>

namespace host {

bool is_combining_mark(uint32_t code_point);

}  // namespace host
