#include "host/terminal_flavour.h"

#include <cstddef>

namespace host {

namespace {

const flavour_traits TRAITS[] = {
    {false, false, false},  // other
    {true, false, false},   // xterm
    {false, true, true},    // tmux
};

}  // namespace

terminal_flavour flavour_from_version(std::string_view name) {
    if (name.substr(0, 6) == "XTerm(") return terminal_flavour::xterm;
    if (name.substr(0, 5) == "tmux ") return terminal_flavour::tmux;
    return terminal_flavour::other;
}

const flavour_traits& traits_of(terminal_flavour flavour) { return TRAITS[size_t(flavour)]; }

}  // namespace host
