/*
 * Turns raw terminal bytes into queued units and hands them on in order. take() feeds the decoder,
 * and collect() moves its finished units into units_, matching each cursor report against the
 * oldest entry of report_askers_, so a question must be registered before its answer arrives.
 * deliver() empties the queue from the front into the key ring or the program's text, stopping at
 * the first unit that must wait. Held bytes move on when more input completes them, when
 * settle_if_due() finds their pause over, or when take_unread_keys() forces them out.
 */
#include "host/terminal/typed_input.h"

#include <time.h>

#include <algorithm>
#include <cstring>

#include "host/terminal/input_sequence.h"

namespace host {

namespace {

// Questions kept unanswered at most: a terminal that never answers must not leave
// them waiting for ever (the key decoder keeps as many).
const size_t ASKED_MAX = 16;

// A cursor report, CSI row ; column R: where it says the cursor is.
bool read_cursor_report(const terminal_key& unit, int& row, int& col) {
    const std::string& b = unit.bytes;
    if (unit.kind != input_kind::answer || b.size() < 3 || b[1] != '[' || b.back() != 'R') return false;
    input_sequence s = parse_input_sequence(b.data() + 2, b.size() - 3, 'R');
    if (s.leader || s.intermediates || s.malformed || s.count != 2) return false;
    // Reports count from 1, the session from 0: CSI 5;1R gives row 4, column 0.
    row = int(s.at(0, 1)) - 1;
    col = int(s.at(1, 1)) - 1;
    return true;
}

}  // namespace

int64_t monotonic_ms() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // 3 s and 250000000 ns give 3250.
    return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void typed_input::take(const uint8_t* bytes, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        decoder_.feed(bytes[i]);
        collect();  // before the decoder's ring could fill
    }
    last_input_ms_ = monotonic_ms();
}

void typed_input::collect() {
    terminal_key unit;
    while (decoder_.next(unit)) {
        int row = 0, col = 0;
        // A report the program asked for, or one with no asker recorded, stays an ordinary unit
        // and so keeps its place among the keys.
        if (read_cursor_report(unit, row, col) && !report_askers_.empty()) {
            bool own = report_askers_.front();
            report_askers_.pop_front();
            if (own) {
                own_report_ = true;
                own_row_ = row;
                own_col_ = col;
                continue;
            }
        }
        units_.push_back(std::move(unit));
    }
}

void typed_input::expect_cursor_reports(unsigned count) {
    for (unsigned i = 0; i < count && report_askers_.size() < ASKED_MAX; ++i) report_askers_.push_back(false);
    decoder_.expect_cursor_reports(count);
}

void typed_input::expect_own_cursor_report() {
    // At the limit the oldest entry makes way, so the session's question is always recorded;
    // expect_cursor_reports() leaves out the newest instead.
    if (report_askers_.size() == ASKED_MAX) report_askers_.pop_front();
    report_askers_.push_back(true);
    // An earlier report not yet taken must not pass for the answer to this question.
    own_report_ = false;
    decoder_.expect_cursor_reports(1);
}

bool typed_input::take_own_cursor_report(int& row, int& col) {
    if (!own_report_) return false;
    own_report_ = false;
    row = own_row_;
    col = own_col_;
    return true;
}

int typed_input::settle_wait_ms() const {
    int pause = decoder_.pending() ? ESCAPE_TIMEOUT_MS : decoder_.in_string() ? STRING_TIMEOUT_MS : -1;
    if (pause < 0) return -1;
    int64_t waited = monotonic_ms() - last_input_ms_;
    // Never negative, so that -1 keeps meaning that nothing is held: with a pause of 50 ms, 20 ms
    // waited gives 30 and 70 ms gives 0.
    return waited >= pause ? 0 : int(pause - waited);
}

void typed_input::settle_if_due() {
    // Returns for -1 (nothing held) as well as for time still left.
    if (settle_wait_ms() != 0) return;
    if (decoder_.pending())
        decoder_.timeout();
    else
        decoder_.end_string();
    collect();
}

bool typed_input::deliver(pc::machine& m, std::string* program, bool pop_up_open) {
    bool any = false;
    // A unit is popped only by the loop's step, so every return inside leaves it at the front for
    // the next call.
    for (; !units_.empty(); units_.pop_front()) {
        const terminal_key& unit = units_.front();
        if (unit.word != 0) {
            pc::typed_key typed;  // a key is never longer than the ring keeps
            typed.length = uint8_t(std::min(unit.bytes.size(), size_t(pc::TYPED_BYTES_MAX)));
            std::memcpy(typed.bytes, unit.bytes.data(), typed.length);
            if (!m.push_key(unit.word, typed)) return any;  // ring full: keep it for later
            any = true;
        } else if (program != nullptr && (unit.kind == input_kind::answer || !pop_up_open)) {
            // A pop-up's keys are its own; the program has had every key before this.
            if (!pop_up_open && m.key_waiting()) return any;
            program->append(unit.bytes);
        }
    }
    return any;
}

bool typed_input::drop_keys(std::string* program) {
    bool key = false;
    for (; !units_.empty(); units_.pop_front()) {
        if (units_.front().kind == input_kind::key)
            key = true;
        else if (program != nullptr)
            program->append(units_.front().bytes);
    }
    return key;
}

std::string typed_input::take_unread_keys() {
    decoder_.timeout();
    decoder_.end_string();
    collect();
    std::string keys;
    for (; !units_.empty(); units_.pop_front())
        if (units_.front().kind == input_kind::key) keys += units_.front().bytes;
    return keys;
}

}  // namespace host
