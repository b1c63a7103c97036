#include "host/display/full_screen.h"

#include <unistd.h>

#include <cstdlib>

#include "host/terminal/terminal_probe.h"

namespace host {

namespace {

// How long the terminal is given to answer the start-up questions.
const int ANSWER_WAIT_MS = 500;

}  // namespace

full_screen::full_screen(pc::machine& m) : display_(m), keyboard_(STDIN_FILENO, &display_, &terminal_) {}

full_screen::~full_screen() { stop(); }

const char* full_screen::start() {
    if (const char* problem = terminal_.start(terminal_size_problem)) return problem;
    // Alt-P must be a key in a terminal whose Meta sets the eighth bit too.
    terminal_answers answers =
        probe_terminal(STDIN_FILENO, STDOUT_FILENO, asks_everything(std::getenv("TERM")), ANSWER_WAIT_MS);
    keyboard_.take_typed_ahead(answers.typed);
    terminal_.undo_own_settings_at_stop(send_meta_as_escape(answers, STDOUT_FILENO));
    display_.start();
    return nullptr;
}

void full_screen::stop() { terminal_.stop(); }

bool full_screen::active() const { return terminal_.active(); }

}  // namespace host
