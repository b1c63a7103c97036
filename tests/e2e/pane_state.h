// What is compared of a tmux pane: the screen as tmux keeps it (with colours and
// renditions, and again with wrapped rows joined, which shows where a row wrapped and
// where its cells end), the scrollback, and the pane's cursor and modes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/tmux_session.h"

namespace e2e {

// The formats of tmux's compared, in the order they are checked.
extern const std::vector<std::string> PANE_FLAGS;

struct pane_state {
    std::string screen;         // capture-pane -p -e
    std::string joined_screen;  // capture-pane -p -e -J
    std::string history;        // capture-pane -p -e -J -S - -E -1
    std::vector<std::string> flags;  // PANE_FLAGS' values
};

bool operator==(const pane_state& a, const pane_state& b);

// PANE_FLAGS' values as tmux gives them, as they are compared: those that nothing
// shows or reads in the screen's present state are left out ("-").
std::vector<std::string> compared_flags(std::vector<std::string> values);

pane_state capture_pane_state(const tmux_session& pane);

// Whether the pane shows its alternate screen.
bool on_alternate_screen(const pane_state& pane);

struct pane_difference {
    // "screen", "joined screen" (rows wrapped elsewhere), "blank cells" (joined, rows
    // that differ only in trailing blanks written), "history", a format's name, or
    // "unseen attributes" (rows that differ only where it does not show: renditions
    // of blanks, blanks written at a row's end)
    std::string what;
    std::string detail;  // the first differing row or value, both sides
};

// The first thing that differs between the pane under keldict and the pane alone, or
// nothing when they agree.
std::optional<pane_difference> first_difference(const pane_state& under_keldict, const pane_state& alone);

// Whether a difference of that name is one that nothing on the screen shows.
bool shows_nothing(const std::string& what);

}  // namespace e2e
