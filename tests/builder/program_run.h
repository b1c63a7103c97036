// Runs the real kelbuild binary in a folder of its own and collects what it did.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace builder_test {

using kel_test::temp_folder;

struct program_result {
    int exit_code = -1;  // -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs kelbuild with `args` in `folder`, `input` as its standard input.  With a
// file size limit set (and SIGXFSZ as a shell leaves it), writes past it must fail
// as on a full disk.
program_result run_kelbuild(const temp_folder& folder, const std::vector<std::string>& args,
                            const std::string& input = "", uint64_t file_size_limit = 0);

// The banner every run starts with.
extern const char BANNER[];

}  // namespace builder_test
