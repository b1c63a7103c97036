/*
 * Feeds a program scripted keys one per wait, records its output, and turns its end into an
 * exception that unwinds to the caller.
 */
#include "tests/support/test_host.h"

#include <algorithm>

namespace pc {

void test_host::end_program(machine&, int exit_code) { throw program_end{exit_code}; }

void test_host::keep_process(machine&, int exit_code, uint16_t paragraphs) {
    throw program_kept{exit_code, paragraphs};
}

// Scripted keys arrive only when the program waits for one.
void test_host::poll_keys(machine&) {}

void test_host::wait_for_key(machine& m) {
    if (next_key >= keys.size()) throw keys_exhausted{};
    m.push_key(keys[next_key++]);
}

void test_host::teletype_output(uint8_t ch) { teletype += char(ch); }

void test_host::bottom_row_in_use(bool in_use) {
    // Counts changes rather than calls: true, true, false on a fresh host makes two.
    if (in_use != bottom_row) ++bottom_row_changes;
    bottom_row = in_use;
}

void test_host::program_interrupted(bool now) {
    if (now && !interrupted) ++interruptions;
    interrupted = now;
}

int test_host::text_before_cursor(uint8_t* text, int room) {
    if (!shows_program_screen) return -1;
    const std::string& all = text_before_program_cursor;
    // Keeps the text nearest the cursor: of 10 characters with room for 4, the last 4 are copied,
    // with no terminating zero.
    const size_t n = std::min(all.size(), size_t(room));
    std::copy(all.end() - std::ptrdiff_t(n), all.end(), text);
    return int(n);
}

test_pc::test_pc(const machine_settings& s) : m(host, s) { set_current(&m); }

test_pc::~test_pc() { set_current(nullptr); }

}  // namespace pc
