#include "host/full_screen.h"

#include <unistd.h>

namespace host {

full_screen::full_screen(pc::machine& m)
    : machine_(m), display_(m), keyboard_(STDIN_FILENO, &display_, &terminal_) {}

full_screen::~full_screen() { stop(); }

const char* full_screen::start() {
    if (const char* problem = terminal_.start()) return problem;
    display_.start();
    machine_.set_key_source(&keyboard_);
    return nullptr;
}

void full_screen::stop() {
    if (!terminal_.active()) return;
    machine_.set_key_source(nullptr);
    terminal_.stop();
}

}  // namespace host
