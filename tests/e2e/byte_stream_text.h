// A stream of bytes written as text, as C and printf write it: `x\n\341\033[2J`.
// Stream files, reports and failure messages all use this form, so a case can be
// copied from one into another.
#pragma once

#include <optional>
#include <string>

namespace e2e {

// `bytes` with every byte outside printable ASCII (and the backslash) escaped:
// \n \r \t \a \b \f \v \\ and \ooo (three octal digits) for the rest.
std::string stream_text(const std::string& bytes);

// The bytes of `text`, which may use those escapes and also \e, \xHH and \ooo with one
// to three digits; nothing when an escape is malformed.
std::optional<std::string> stream_bytes(const std::string& text);

}  // namespace e2e
