// The emulated PC as the benchmarks run it: a host that hands out scripted keys,
// keeps the teletype output and turns the end of the program into an exception.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pc/host.h"
#include "pc/machine.h"

namespace kel {
struct dictionary;
}

namespace bench {

// Thrown when the program calls DOS end-program or keep-process.
struct program_end {
    int exit_code;
};
struct program_kept {
    int exit_code;
    uint16_t paragraphs;
};
// Thrown when the program waits for a key and the script has none left.
struct keys_exhausted {};

class bench_host : public pc::host {
public:
    std::vector<uint16_t> keys;  // handed out one per wait, in order
    size_t next_key = 0;
    std::string teletype;

    [[noreturn]] void end_program(pc::machine& m, int exit_code) override;
    [[noreturn]] void keep_process(pc::machine& m, int exit_code, uint16_t paragraphs) override;
    void poll_keys(pc::machine& m) override;
    void wait_for_key(pc::machine& m) override;
    void teletype_output(uint8_t ch) override;
    void bottom_row_in_use(bool in_use) override;
    void program_interrupted(bool interrupted) override;
};

// A machine with its own host, current for its lifetime.
struct bench_pc {
    bench_host host;
    pc::machine m;
    bench_pc();
    ~bench_pc();
    bench_pc(const bench_pc&) = delete;
    bench_pc& operator=(const bench_pc&) = delete;
};

// Loads the build's default dictionary (KELSMALL.DCT in the folder above bench/), as
// keldict does without /D: into the PC's extended memory, with its index.  False,
// with what the loader said on standard error, when it does not load.
bool load_default_dictionary(bench_pc& pc, kel::dictionary& d);

}  // namespace bench
