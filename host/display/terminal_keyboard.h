// The real keyboard as the emulated PC's keys, for the full-screen display.
//
// Whenever a program waits for a key, the display is brought up to date first; then
// terminal input is read from standard input and decoded into BIOS key words, which
// go into the BIOS keyboard ring with the bytes typed for them.  An ESC with nothing
// after it is settled as the ESC key after ESCAPE_TIMEOUT_MS.  Bytes that name no PC
// key are dropped.
#pragma once

#include <string>

#include "host/terminal/typed_input.h"
#include "pc/machine.h"

namespace host {

class display;
class terminal;

class terminal_keyboard {
public:
    // `shown` (may be null) is refreshed before every wait; `term` (may be null) is
    // asked about resizes, after which the display redraws.
    terminal_keyboard(int input_fd, display* shown, terminal* term);

    // What a host does with a look for keys (never blocks) and a wait for one (at
    // least one key word in the BIOS ring afterwards).
    void poll(pc::machine& m);
    void wait_for_key(pc::machine& m);
    // Bytes read from the terminal before the keyboard was: typed ahead.
    void take_typed_ahead(const std::string& bytes) {
        typed_.take(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }

private:
    enum class input { none, some, ended };
    // Reads what input is there, waiting at most timeout_ms (-1: until some comes).
    input read_input(int timeout_ms);

    int fd_;
    display* shown_;
    terminal* term_;
    typed_input typed_;
};

}  // namespace host
