/*
 * Loads the default dictionary from the build folder, wherever the benchmark was started, by
 * changing the current folder around the loader and turning its end-program exception into false.
 */
#include "bench/default_dictionary.h"

#include <cstdio>
#include <filesystem>

#include "dictapp/dictionary_loader.h"
#include "kernel/command_words.h"

namespace bench {

bool load_default_dictionary(pc::test_pc& pc, kel::dictionary& d) {
    namespace fs = std::filesystem;
    // From /x/build/bench/tool the first parent_path gives /x/build/bench, the second /x/build.
    const fs::path build = fs::canonical("/proc/self/exe").parent_path().parent_path();
    const fs::path previous = fs::current_path();
    fs::current_path(build);
    kel::command_words none;
    bool loaded = true;
    try {
        kel::load_dictionary(d, none);
    } catch (const pc::program_end&) {
        std::fprintf(stderr, "KELSMALL.DCT did not load from %s:\n%s\n", build.c_str(), pc.host.teletype.c_str());
        loaded = false;
    }
    fs::current_path(previous);
    return loaded;
}

}  // namespace bench
