// Runs the real kelbuild binary in a folder of its own and collects what it did.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace builder_test {

// A fresh folder under the system's temporary folder, removed with everything in it.
struct temp_folder {
    temp_folder();
    ~temp_folder();
    temp_folder(const temp_folder&) = delete;
    temp_folder& operator=(const temp_folder&) = delete;

    std::filesystem::path path;
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;
    std::vector<std::string> files() const;  // the plain files, sorted
};

struct program_result {
    int exit_code = -1;  // -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs kelbuild with `args` in `folder`, `input` as its standard input.  With a
// file size limit set, writes past it fail (SIGXFSZ ignored), as on a full disk.
program_result run_kelbuild(const temp_folder& folder, const std::vector<std::string>& args,
                            const std::string& input = "", uint64_t file_size_limit = 0);

// The banner every run starts with.
extern const char BANNER[];

}  // namespace builder_test
