/*
 * Gives the fuzzing harnesses a memory-capped machine, one scratch folder per process, a scoped
 * change of working folder and whole-file reads and writes. A broken property ends in abort, while
 * a failed file write throws.
 */
#include "fuzz/fuzz_pc.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fuzz {

namespace fs = std::filesystem;

namespace {

pc::machine_settings fuzz_settings() {
    pc::machine_settings s;
    s.memory_limit_bytes = uint64_t(1) << 20;
    s.memory_above_conventional = true;  // the cap above is the one limit: the builder runs here too
    return s;
}

// Owns the scratch folder so that it goes when the process ends normally.
struct scratch {
    fs::path path;
    ~scratch() {
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
};

}  // namespace

fuzz_pc::fuzz_pc() : test_pc(fuzz_settings()) {}

const fs::path& scratch_folder(const char* tag) {
    // Shared by all calls: the first tag names the folder, and later calls get the same one
    // whatever they pass.
    static scratch folder;
    if (folder.path.empty()) {
        std::string pattern = (fs::temp_directory_path() / (std::string("kel-fuzz-") + tag + "-XXXXXX")).string();
        // mkdtemp replaces the X's in place, so pattern then holds the real name.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        folder.path = pattern;
    }
    return folder.path;
}

// An open descriptor still leads back if the folder is renamed meanwhile.
working_in::working_in(const fs::path& folder) : previous_(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (previous_ < 0) fail("cannot open the working folder");
    fs::current_path(folder);
}

working_in::~working_in() {
    if (fchdir(previous_) != 0) fail("cannot go back to the working folder");
    close(previous_);
}

void write_file(const fs::path& path, const void* bytes, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(bytes), std::streamsize(size));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string read_file(const fs::path& path) {
    // A missing file reads as empty, so restore_work writes a deleted fixture again.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void fail(const char* what) {
    fprintf(stderr, "fuzz: %s\n", what);
    fflush(stderr);
    // abort runs no static destructors, so the scratch folder stays on disk.
    abort();
}

}  // namespace fuzz
