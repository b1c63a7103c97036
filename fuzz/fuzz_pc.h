// The emulated PC as the fuzzing harnesses run it: a fresh machine for every input,
// whose host turns the end of the program into an exception, has no keys to give and
// drops the teletype output; and a scratch folder of the process's own.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <filesystem>
#include <string>

#include "pc/host.h"
#include "pc/machine.h"

namespace fuzz {

// Thrown when the program calls DOS end-program or keep-process.
struct program_end {
    int exit_code;
};
// Thrown when the program waits for a key: no harness scripts any.
struct no_keys {};

class fuzz_host : public pc::host {
public:
    [[noreturn]] void end_program(pc::machine& m, int exit_code) override;
    [[noreturn]] void keep_process(pc::machine& m, int exit_code, uint16_t paragraphs) override;
    void poll_keys(pc::machine& m) override;
    [[noreturn]] void wait_for_key(pc::machine& m) override;
    void teletype_output(uint8_t ch) override;
    void bottom_row_in_use(bool in_use) override;
    void program_interrupted(bool interrupted) override;
};

// A machine with its own host, current for its lifetime.  It may hold no more memory
// than a PC's whole address space, so a header that asks for a huge block fails as it
// would on a PC instead of taking the host's memory.
struct fuzz_pc {
    fuzz_host host;
    pc::machine m;
    fuzz_pc();
    ~fuzz_pc();
    fuzz_pc(const fuzz_pc&) = delete;
    fuzz_pc& operator=(const fuzz_pc&) = delete;
};

// A fresh folder under the system's temporary folder, made on the first call and
// removed when the process exits; `tag` names the harness in the folder's name.
const std::filesystem::path& scratch_folder(const char* tag);

// Makes `folder` the working folder for the rest of a scope, then goes back, so that
// the relative paths the fuzzer was given (its corpus folders) keep their meaning.
class working_in {
public:
    explicit working_in(const std::filesystem::path& folder);
    ~working_in();
    working_in(const working_in&) = delete;
    working_in& operator=(const working_in&) = delete;

private:
    int previous_;
};

void write_file(const std::filesystem::path& path, const void* bytes, size_t size);
std::string read_file(const std::filesystem::path& path);

// Reports a broken property of the code under test and aborts, which the fuzzer
// and the corpus replay both count as a failure.
[[noreturn]] void fail(const char* what);

}  // namespace fuzz
