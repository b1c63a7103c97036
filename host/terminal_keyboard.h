// The real keyboard as the emulated PC's keys.
//
// Whenever a program waits for a key, the display is brought up to date first; then
// terminal input is read from standard input and decoded into BIOS key words, which
// go into the BIOS keyboard ring.  An ESC with nothing after it is settled as the ESC
// key after ESCAPE_TIMEOUT_MS.  Bytes that name no PC key are dropped, unless a
// companion takes them.
//
// The bytes the terminal sent for each key that went into the ring are kept, oldest
// first, so that a key the program passes on can be handed to another program
// exactly as typed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/key_decoder.h"
#include "host/key_ring.h"
#include "pc/machine.h"

namespace host {

class display;
class terminal;

// Something else the wait for a key looks after while the program waits: the program
// running in a pseudo-terminal under the resident one, whose output is shown while
// nothing has been typed.
class wait_companion {
public:
    virtual ~wait_companion() = default;
    // Before each wait, just before the display is refreshed.
    virtual void before_wait(pc::machine& m) = 0;
    // The descriptor to watch now and for which poll events; -1 for none.
    virtual int watched_fd(pc::machine& m, short& events) = 0;
    // The watched descriptor reported `revents`.
    virtual void on_ready(pc::machine& m, short revents) = 0;
    // True when typed bytes that name no PC key (a character code page 437 lacks, a
    // key the PC has not got) are to go into the ring as key word 0, for the
    // companion to take with take_typed; otherwise they are dropped.
    virtual bool takes_unnamed_keys(pc::machine& m) = 0;
};

const size_t TYPED_KEYS_MAX = 64;

class terminal_keyboard {
public:
    // `shown` (may be null) is refreshed before every wait; `term` (may be null) is
    // asked about resizes, after which the display redraws.
    terminal_keyboard(int input_fd, display* shown, terminal* term);

    // What a host does with a look for keys (never blocks) and a wait for one (at
    // least one key word in the BIOS ring afterwards).
    void poll(pc::machine& m);
    void wait_for_key(pc::machine& m);

    // The oldest typed key still kept whose key word is `word`; it and every key kept
    // before it are then forgotten (those the program read and kept to itself).  False
    // when no kept key has that word (it came from elsewhere, for example stuffed by a
    // program).
    bool take_typed(uint16_t word, terminal_key& key);

    // Looked after in every wait from now on (null: nothing else).
    void set_companion(wait_companion* companion);

private:
    enum class input { none, some, ended };
    // Reads what input is there, waiting at most timeout_ms (-1: until some comes)
    // and looking after the companion's descriptor meanwhile.
    input read_input(pc::machine& m, int timeout_ms);
    // Milliseconds still to wait before held bytes are settled (0: settle now).
    int escape_wait_left() const;
    // Moves decoded keys into the ring; true when any went in.
    bool deliver(pc::machine& m);

    int fd_;
    display* shown_;
    terminal* term_;
    key_decoder decoder_;
    terminal_key held_{};     // decoded, not yet in the ring (the ring was full)
    bool holding_ = false;
    int64_t last_input_ms_ = 0;  // when bytes last came (monotonic clock)
    key_ring<terminal_key, TYPED_KEYS_MAX> typed_;
    wait_companion* companion_ = nullptr;
};

}  // namespace host
