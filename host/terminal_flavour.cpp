#include "host/terminal_flavour.h"

#include <cstddef>

namespace host {

namespace {

const flavour_traits TRAITS[] = {
    {false, false, false, false, false, false},  // other
    {true, false, false, false, true, true},     // xterm
    {false, true, true, false, true, false},     // tmux
    {false, false, false, true, false, false},   // rxvt
};

// What rxvt-unicode ('U') and rxvt ('R') call themselves in their device attributes.
const uint32_t RXVT_UNICODE_KIND = 85;
const uint32_t RXVT_KIND = 82;

}  // namespace

terminal_flavour flavour_from_version(std::string_view name) {
    if (name.substr(0, 6) == "XTerm(") return terminal_flavour::xterm;
    if (name.substr(0, 5) == "tmux ") return terminal_flavour::tmux;
    return terminal_flavour::other;
}

terminal_flavour flavour_from_device_attributes(uint32_t kind) {
    return kind == RXVT_UNICODE_KIND || kind == RXVT_KIND ? terminal_flavour::rxvt : terminal_flavour::other;
}

const flavour_traits& traits_of(terminal_flavour flavour) { return TRAITS[size_t(flavour)]; }

}  // namespace host
