// Which terminal the session runs on, as far as the model of the program's screen
// must know: terminals agree on what a program's output means almost everywhere, but
// not on a few details (how a malformed UTF-8 byte shows, whether an erase ends a
// wait to wrap), and the model must show what this terminal shows.
#pragma once

#include <cstdint>
#include <string_view>

namespace host {

enum class terminal_flavour : uint8_t {
    other,  // what most emulators do (rxvt-unicode, st, and any that does not say)
    xterm,
    tmux,
};

// The flavour of the terminal whose name and version (the text of its XTVERSION
// answer after ">|", e.g. "XTerm(379)" or "tmux 3.3a") is `name`.
terminal_flavour flavour_from_version(std::string_view name);

}  // namespace host
