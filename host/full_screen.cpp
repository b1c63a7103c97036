/*
 * Takes the terminal over before drawing starts, and gives it back on destruction.
 */
#include "host/full_screen.h"

#include <unistd.h>

namespace host {

full_screen::full_screen(pc::machine& m) : display_(m), keyboard_(STDIN_FILENO, &display_, &terminal_) {}

full_screen::~full_screen() { stop(); }

const char* full_screen::start() {
    if (const char* problem = terminal_.start()) return problem;
    // Needs ncurses already in force, so it runs only after the terminal started.
    display_.start();
    return nullptr;
}

void full_screen::stop() { terminal_.stop(); }

bool full_screen::active() const { return terminal_.active(); }

}  // namespace host
