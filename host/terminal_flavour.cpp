#include "host/terminal_flavour.h"

namespace host {

terminal_flavour flavour_from_version(std::string_view name) {
    if (name.substr(0, 6) == "XTerm(") return terminal_flavour::xterm;
    if (name.substr(0, 5) == "tmux ") return terminal_flavour::tmux;
    return terminal_flavour::other;
}

}  // namespace host
