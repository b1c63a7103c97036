// The questions keldict asks the terminal at the start.
#include "host/terminal/terminal_probe.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "host/terminal/input_sequence.h"
#include "host/terminal/typed_input.h"

namespace host {

namespace {

const char CURSOR_QUESTION[] = "\x1b[6n";
// DECRQM for metaSendsEscape, XTVERSION, the secondary device attributes, then the
// cursor report.
const char ALL_QUESTIONS[] = "\x1b[?1036$p\x1b[>q\x1b[>c\x1b[6n";
// The same number stands in the first question above. take_units() accepts a setting report for
// this mode only, so the two must change together.
const uint32_t META_SENDS_ESCAPE = 1036;
const char META_SENDS_ESCAPE_ON[] = "\x1b[?1036h";
const char META_SENDS_ESCAPE_OFF[] = "\x1b[?1036l";

// Gives up silently on any error but EINTR, or when nothing was written, so callers cannot tell
// whether all of the text went out.
void write_fully(int fd, const char* text) {
    for (size_t sent = 0, length = std::strlen(text); sent < length;) {
        ssize_t n = ::write(fd, text + sent, length - sent);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        sent += size_t(n);
    }
}

// The parts of a control sequence the terminal sent, when `bytes` is one ending in
// `final_byte`.
bool read_sequence(const std::string& bytes, uint8_t final_byte, input_sequence& s) {
    // The size check also keeps size() - 3 below from wrapping round. For ESC [ 5 ; 1 R, six
    // bytes, the parser gets the middle three, "5;1".
    if (bytes.size() < 3 || bytes[0] != '\x1b' || bytes[1] != '[' || uint8_t(bytes.back()) != final_byte) return false;
    s = parse_input_sequence(bytes.data() + 2, bytes.size() - 3, final_byte);
    return !s.malformed;
}

// XTVERSION's answer, DCS > | name ST: the name.
bool read_version(const std::string& bytes, std::string_view& name) {
    std::string_view b = bytes;
    if (b.substr(0, 4) != "\x1bP>|") return false;
    b.remove_prefix(4);
    // BEL is accepted as an end too. An answer with neither end was cut short, and its bytes go to
    // `typed` instead.
    if (b.size() >= 2 && b.substr(b.size() - 2) == "\x1b\\")
        b.remove_suffix(2);
    else if (!b.empty() && b.back() == '\x07')
        b.remove_suffix(1);
    else
        return false;
    // A view into `bytes`, not a copy: it holds only until take_units() fetches the next unit.
    name = b;
    return true;
}

mode_setting setting_of(uint32_t value) {
    switch (value) {
        case 1: return mode_setting::set;
        case 2: return mode_setting::reset;
        case 3: return mode_setting::permanently_set;
        case 4: return mode_setting::permanently_reset;
        default: return mode_setting::unknown;
    }
}

}  // namespace

const char* start_questions(bool full) { return full ? ALL_QUESTIONS : CURSOR_QUESTION; }

// Only five characters are compared, so linux-16color counts as the console too. With no $TERM
// everything is asked.
bool asks_everything(const char* term) { return term == nullptr || std::strncmp(term, "linux", 5) != 0; }

// Either set of questions brings one cursor report. xterm sends CSI 1;2R for Shift-F3 as well, so
// the decoder is told that a report is due.
start_answers::start_answers() { decoder_.expect_cursor_reports(1); }

void start_answers::take(const uint8_t* bytes, size_t length) {
    for (size_t i = 0; i < length; ++i) decoder_.feed(bytes[i]);
    take_units();
}

void start_answers::finish() {
    decoder_.timeout();
    decoder_.end_string();
    take_units();
}

void start_answers::take_units() {
    terminal_key unit;
    while (decoder_.next(unit)) {
        input_sequence s;
        std::string_view name;
        bool ours = unit.kind == input_kind::answer;
        // Only the first report counts; a later one matches no branch and ends up in `typed`.
        if (ours && !answers_.cursor_reported && read_sequence(unit.bytes, 'R', s) && !s.leader && s.count == 2) {
            answers_.cursor_reported = true;
            answers_.cursor_row = int(s.value[0]);
        } else if (ours && read_sequence(unit.bytes, 'y', s) && s.leader == '?' && s.at(0, 0) == META_SENDS_ESCAPE) {
            answers_.meta_sends_escape = setting_of(s.at(1, 0));
        } else if (ours && read_version(unit.bytes, name)) {
            answers_.flavour = flavour_from_version(name);
            // Set even when the name maps to `other`, so that device attributes coming later
            // cannot replace it. Any that came earlier were overwritten just above.
            named_ = true;
        } else if (ours && read_sequence(unit.bytes, 'c', s) && s.leader == '>') {
            // The terminal's own name, where it gives one, says more.
            if (!named_) answers_.flavour = flavour_from_device_attributes(s.at(0, 0));
        } else {
            answers_.typed += unit.bytes;
        }
    }
}

terminal_answers probe_terminal(int in_fd, int out_fd, bool full, int wait_ms) {
    write_fully(out_fd, start_questions(full));
    start_answers reading;
    // A fixed end, so that typing or signals cannot stretch the wait: each round polls only for
    // the time left.
    int64_t until = monotonic_ms() + wait_ms;
    while (!reading.complete()) {
        int64_t left = until - monotonic_ms();
        if (left <= 0) break;
        struct pollfd p = {in_fd, POLLIN, 0};
        if (::poll(&p, 1, int(left)) <= 0) continue;
        uint8_t bytes[256];
        ssize_t n = ::read(in_fd, bytes, sizeof bytes);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        reading.take(bytes, size_t(n));
    }
    reading.finish();
    return reading.answers();
}

std::string send_meta_as_escape(const terminal_answers& answers, int out_fd) {
    // Only a plain `reset` can be changed and needs it: a permanent setting cannot be switched,
    // and `unknown` may mean that the terminal lacks the mode.
    if (answers.meta_sends_escape != mode_setting::reset) return "";
    write_fully(out_fd, META_SENDS_ESCAPE_ON);
    return META_SENDS_ESCAPE_OFF;
}

}  // namespace host
