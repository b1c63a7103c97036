// What keldict asks the real terminal when it takes it over, and what it learns from
// the answers: where the cursor is, which terminal it is (its name and version,
// XTVERSION, or else its secondary device attributes), and whether its Meta key sends
// ESC (DECRQM of mode 1036, xterm's metaSendsEscape).
//
// The questions go out in one write with the cursor report last: a terminal answers in
// order, so once that answer has come every other answer the terminal gives has come
// too, and a terminal that does not know a question simply says nothing to it.
// Whatever else comes meanwhile was typed, and goes on to the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "host/terminal/key_decoder.h"
#include "host/terminal/terminal_flavour.h"

namespace host {

// A DEC mode's setting as DECRPM reports it.
enum class mode_setting : uint8_t {
    unknown,  // no answer, or a mode the terminal does not have
    set,
    reset,
    permanently_set,
    permanently_reset,
};

struct terminal_answers {
    bool cursor_reported = false;
    int cursor_row = 0;  // from 1
    mode_setting meta_sends_escape = mode_setting::unknown;
    terminal_flavour flavour = terminal_flavour::other;
    std::string typed;  // what came that was no answer to these questions, as it came
};

// The questions.  `full` asks them all; otherwise only where the cursor is, for a
// terminal that may show the others as text (the Linux console).
const char* start_questions(bool full);
// Whether a terminal of type `term` ($TERM) is asked all the questions.
bool asks_everything(const char* term);

// Reads the terminal's input while the questions are out: a pure part, fed with what
// was read.
class start_answers {
public:
    start_answers();
    void take(const uint8_t* bytes, size_t length);
    // The cursor report has come: every answer there is has come.
    bool complete() const { return answers_.cursor_reported; }
    // Nothing more will be read: held bytes are taken as they stand.
    void finish();
    const terminal_answers& answers() const { return answers_; }

private:
    void take_units();

    key_decoder decoder_;
    terminal_answers answers_;
    bool named_ = false;  // the terminal gave its name
};

// Asks the terminal on `out_fd` and reads `in_fd` until every answer has come or
// `wait_ms` have passed.
terminal_answers probe_terminal(int in_fd, int out_fd, bool full, int wait_ms);

// A terminal whose Meta key sets the eighth bit (xterm's default) makes Alt-P a
// character like any other ("ð" under UTF-8).  When the answers say so, asks the
// terminal on `out_fd` to send ESC before the key instead, as most terminals do
// (DECSET 1036), and returns what undoes that at the end; "" when nothing was asked.
std::string send_meta_as_escape(const terminal_answers& answers, int out_fd);

}  // namespace host
