// Runs a fuzzing harness over saved inputs without the fuzzer: every file of the
// folders given (in name order) and every file given, one call each.  A fault in the
// code under test aborts; an argument that yields no input at all fails, so a missing
// corpus cannot pass unnoticed.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> inputs_of(const fs::path& arg) {
    std::vector<fs::path> files;
    if (fs::is_directory(arg)) {
        for (const auto& entry : fs::directory_iterator(arg))
            if (entry.is_regular_file()) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
    } else if (fs::is_regular_file(arg)) {
        files.push_back(arg);
    }
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s <folder or file>...\n", argv[0]);
        return 2;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        std::vector<fs::path> files = inputs_of(argv[i]);
        if (files.empty()) {
            fprintf(stderr, "replay: no input in %s\n", argv[i]);
            status = 1;
        }
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), {});
            fprintf(stderr, "replay: %s (%zu bytes)\n", file.c_str(), bytes.size());
            // Copied into a block of exactly its size (never null, as the fuzzer passes
            // it), so that the sanitizer build catches a read past the end of the input.
            std::unique_ptr<uint8_t[]> data(new uint8_t[bytes.size()]);
            std::copy(bytes.begin(), bytes.end(), data.get());
            LLVMFuzzerTestOneInput(data.get(), bytes.size());
        }
    }
    return status;
}
