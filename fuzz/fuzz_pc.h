// The emulated PC as the fuzzing harnesses run it: a fresh machine for every input on
// the scripted host of the tests, with no keys to give (a wait for one throws
// pc::keys_exhausted, the end of the program pc::program_end or pc::program_kept);
// and a scratch folder of the process's own.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <filesystem>
#include <string>

#include "tests/support/test_host.h"

namespace fuzz {

// A machine with its own host, current for its lifetime.  It may hold no more memory
// than a PC's whole address space, so a header that asks for a huge block fails as it
// would on a PC instead of taking the host's memory.
struct fuzz_pc : pc::test_pc {
    fuzz_pc();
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
