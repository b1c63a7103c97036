// Random output of a program, for the differential cases: text in UTF-8 (wide and
// combining characters too), C0 controls, control sequences of every kind with random
// parameters, strings, and in a hostile stream malformed bytes and sequences as well.
// Everything comes from one seed, so a case is made again from its seed alone.
//
// A stream stays within what the terminal takes the same way however it arrives:
// nothing in it asks the terminal a question (its answer would come back as the
// program's input and be echoed whenever it came), no string is left open at the end
// (tmux gives up on one after a few seconds), and no repeat scrolls more than a screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

// splitmix64: small, and the same numbers on every platform.
class stream_random {
public:
    explicit stream_random(uint64_t seed) : state_(seed) {}
    uint64_t next();
    // 0 .. n - 1 (0 when n is 0).
    uint32_t below(uint32_t n) { return n == 0 ? 0 : uint32_t(next() % n); }
    // lo .. hi inclusive.
    int between(int lo, int hi) { return lo + int(below(uint32_t(hi - lo + 1))); }
    bool one_in(uint32_t n) { return below(n) == 0; }

private:
    uint64_t state_;
};

// The seed of the case numbered `index` in a run started from `run_seed`.
uint64_t case_seed(uint64_t run_seed, uint64_t index);

struct stream_shape {
    int cols = 80;
    int rows = 24;
    bool hostile = false;
};

// A random case: its terminal's size and type, and whether its stream is hostile.
struct case_choice {
    stream_shape shape;
    std::string term;
};

// The terminal types a case is run under: tmux's own and those commonly set in it.
extern const char* const CASE_TERMS[4];

// Size from 80 x 24 to 132 x 43, one of CASE_TERMS, hostile in `hostile_percent` of
// the cases.
case_choice choose_case(uint64_t seed, int hostile_percent);

// The stream as units, each a piece the minimiser keeps or drops whole (a control
// sequence, a character, a run of text).
std::vector<std::string> random_stream_units(uint64_t seed, const stream_shape& shape);

// The units in order, with a string terminator (ST) after them when a string opener
// is among them and the stream does not already end with one.
std::string joined_stream(const std::vector<std::string>& units);

// Whether `stream` holds a question to the terminal (device attributes, status and
// cursor reports, mode reports, window reports, colour and setting queries, DECID,
// ENQ): read as tmux reads it, a sequence cut by ESC, CAN or SUB being no question.
bool asks_the_terminal(const std::string& stream);

}  // namespace e2e
