// What the emulated PC needs from the world it runs in.
//
// A PC's program ends, stays resident, waits for keys, writes through the BIOS
// teletype and pops up over row 24; on a real PC all of that stays inside the
// machine, but here something outside must act on it.  One host does: the real
// terminal for the programs (host/), a scripted one for the tests.
#pragma once

#include <cstdint>

namespace pc {

class machine;

class host {
public:
    virtual ~host() = default;

    // DOS end-program (INT 21h 4Ch), the program's streams already written out.
    [[noreturn]] virtual void end_program(machine& m, int exit_code) = 0;
    // DOS keep-process (INT 21h 31h): the program stays in `paragraphs` and the PC
    // goes on with whatever runs next.
    [[noreturn]] virtual void keep_process(machine& m, int exit_code, uint16_t paragraphs) = 0;

    // A program looks for a key without waiting (INT 16h 01h): a chance to move
    // pending input into the BIOS ring.  Must not block.
    virtual void poll_keys(machine& m) = 0;
    // A program waits for a key and the BIOS ring is empty: put at least one key word
    // into it (machine::push_key), or end the program.  This is where a host runs its
    // event loop and brings its display up to date.
    virtual void wait_for_key(machine& m) = 0;

    // Every character the BIOS teletype writes.
    virtual void teletype_output(uint8_t ch) = 0;

    // Row 24 is in use by a pop-up's bottom line, or free again.
    virtual void bottom_row_in_use(bool in_use) = 0;

    // A resident program has interrupted the program running (its pop-up is open),
    // or has handed the machine back to it.
    virtual void program_interrupted(bool interrupted) = 0;

    // A host that shows the program a screen of its own, larger than the PC's (a
    // terminal's, of which the PC's screen is a view), has the text before the
    // program's cursor on its line: the last `room` characters of it, in code page
    // 437, into `text`, how many; -1 for a host whose program sees the PC's screen.
    virtual int text_before_cursor(uint8_t* text, int room) {
        (void)text;
        (void)room;
        return -1;
    }
};

}  // namespace pc
