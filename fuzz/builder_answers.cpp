// A whole builder run driven by its answers, in a folder of fixture files.
//
// The input up to its first NUL is the command line (one argument per line); the
// rest is what the console gives when a question is asked there.  The run works in
// `work/` inside the scratch folder; the scratch folder itself holds decoy inputs.
// Inputs whose names could reach outside `work/` (a "..", a leading '\' or '/', a
// drive's root, or a name long enough to be cut in the middle of a path) are not
// run: the builder writes where it is told, and this harness runs as whatever user
// it is given.  After each run the scratch folder must be as it was, and `work/` is
// put back to its fixtures for the next input.
#include <stddef.h>
#include <stdint.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "builder/builder_main.h"
#include "fuzz/fuzz_pc.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

const std::map<std::string, std::string> FIXTURES = {
    {"A.DCT", "3\0" "11\0" "CAT\0" "3S\0" "DOG\0"s},
    {"B.DCT", "5\0" "11\0" "EMU\0" "3S\0"s},  // fewer records than its count
    {"C.DCT", "0\0" "4\0" "CAT\0"s},          // a bad count
    {"D.DCT", "2\0" "30\0" "5ABC\0" "EMUSEMUSEMUSEMUSEMUSEMUS\0"s},  // coded first, over 20
    {"A.B.X", "cat dog\n"},
    {"NOTES.TXT", "Don't stop-- it's rock-and-roll, 1986's BEST!\n"},
    {"PLAIN", "plain words\n"},
    {"SUB/X1.TXT", "'tis the dogs'\n"},
    {"SUB/Y.DCT", "2\0" "8\0" "ANT\0" "BEE\0"s},
};
const std::map<std::string, std::string> DECOYS = {
    {"OUTSIDE.DCT", "1\0" "4\0" "OUT\0"s},
    {"OUTSIDE.TXT", "outside\n"},
};

bool is_separator(uint8_t c) { return c == '\\' || c == '/'; }
bool ends_name(uint8_t c) { return c == ' ' || c == '+' || c == ',' || c == '\n' || c == 0; }
bool before_root(uint8_t c) { return (c >= 9 && c <= 13) || ends_name(c) || c == ':' || is_separator(c); }

bool stays_inside(const uint8_t* data, size_t size) {
    const size_t RUN_MAX = 60;  // below the 70 characters a typed name is cut to
    size_t run = 0;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '.' && i + 1 < size && data[i + 1] == '.') return false;
        if (is_separator(data[i]) && (i == 0 || before_root(data[i - 1]))) return false;
        run = ends_name(data[i]) ? 0 : run + 1;
        if (run > RUN_MAX) return false;
    }
    return true;
}

// Every file under `root` with its size and modification time, folders by name.
std::map<std::string, std::string> listing(const fs::path& root, const fs::path& skip) {
    std::map<std::string, std::string> out;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        if (it->path() == skip) {
            it.disable_recursion_pending();
            continue;
        }
        struct stat st;
        if (lstat(it->path().c_str(), &st) != 0) continue;
        out[it->path().string()] = std::to_string(st.st_mode) + " " + std::to_string(st.st_size) + " " +
                                   std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
    }
    return out;
}

void put_files(const fs::path& root, const std::map<std::string, std::string>& files) {
    for (const auto& [name, bytes] : files) {
        fs::create_directories((root / name).parent_path());
        fuzz::write_file(root / name, bytes.data(), bytes.size());
    }
}

// The fixtures' names and the folders that hold them, relative to `work`.
std::set<std::string> fixture_paths() {
    std::set<std::string> paths;
    for (const auto& [name, bytes] : FIXTURES)
        for (fs::path p = name; !p.empty(); p = p.parent_path()) paths.insert(p.generic_string());
    return paths;
}

// Removes whatever the run made in `work` and restores the fixtures it changed.
void restore_work(const fs::path& work) {
    static const std::set<std::string> kept = fixture_paths();
    std::vector<fs::path> extra;
    for (auto it = fs::recursive_directory_iterator(work); it != fs::recursive_directory_iterator(); ++it) {
        if (kept.count(fs::relative(it->path(), work).generic_string())) continue;
        extra.push_back(it->path());
        it.disable_recursion_pending();
    }
    for (const fs::path& p : extra) fs::remove_all(p);
    for (const auto& [name, bytes] : FIXTURES)
        if (fuzz::read_file(work / name) != bytes) fuzz::write_file(work / name, bytes.data(), bytes.size());
}

struct scene {
    fs::path base, work;
    std::map<std::string, std::string> outside;
    int console = -1;  // the process's own standard input, put back after each run
};

const scene& set_up() {
    static scene s;
    s.base = fuzz::scratch_folder("answers");
    s.work = s.base / "work";
    put_files(s.base, DECOYS);
    put_files(s.work, FIXTURES);
    s.outside = listing(s.base, s.work);
    s.console = dup(0);
    return s;
}

// Makes `bytes` the whole of standard input (cut to what a pipe holds without a reader).
void console_gives(const uint8_t* bytes, size_t size) {
    int fds[2];
    if (pipe(fds) != 0) fuzz::fail("pipe failed");
    size = size < 60000 ? size : 60000;
    if (size > 0 && write(fds[1], bytes, size) != ssize_t(size)) fuzz::fail("pipe write failed");
    close(fds[1]);
    dup2(fds[0], 0);
    close(fds[0]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const scene& s = set_up();
    fuzz::working_in here(s.work);
    size_t line_end = 0;
    while (line_end < size && data[line_end] != 0) ++line_end;
    if (!stays_inside(data, line_end)) return 0;
    const uint8_t* console = line_end < size ? data + line_end + 1 : data + size;
    size_t console_size = size - size_t(console - data);
    if (!stays_inside(console, console_size)) return 0;

    std::vector<std::string> args = {"KELBUILD"};
    if (line_end > 0) {
        args.emplace_back();
        for (size_t i = 0; i < line_end; ++i) {
            if (data[i] == '\n')
                args.emplace_back();
            else
                args.back() += char(data[i]);
        }
    }
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());

    console_gives(console, console_size);
    {
        fuzz::fuzz_pc pc;
        try {
            kel::builder_main(int(argv.size()), argv.data());
        } catch (const pc::program_end&) {
        }
    }
    dup2(s.console, 0);

    if (listing(s.base, s.work) != s.outside) fuzz::fail("the builder changed files outside its folder");
    restore_work(s.work);
    return 0;
}
