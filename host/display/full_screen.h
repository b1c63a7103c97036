// The emulated PC shown full-screen in the real terminal: the terminal taken over,
// the display drawing the PC's text screen, and the real keyboard for the PC's key
// reads (the display is brought up to date whenever a program waits for a key).
#pragma once

#include "host/display/display.h"
#include "host/display/terminal_keyboard.h"
#include "host/terminal/terminal.h"
#include "pc/machine.h"

namespace host {

class full_screen {
public:
    explicit full_screen(pc::machine& m);
    ~full_screen();
    full_screen(const full_screen&) = delete;
    full_screen& operator=(const full_screen&) = delete;

    // Null once the PC is on the terminal, otherwise why it cannot be (nothing is
    // changed then).
    const char* start();
    // Gives the terminal back exactly as it was.
    void stop();
    bool active() const;

    display& screen() { return display_; }
    terminal& term() { return terminal_; }
    terminal_keyboard& keyboard() { return keyboard_; }

private:
    terminal terminal_;
    display display_;
    terminal_keyboard keyboard_;
};

}  // namespace host
