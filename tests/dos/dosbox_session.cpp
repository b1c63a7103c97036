/*
 * Queues DOS commands, runs them in one DOSBox process and gathers what they leave behind. The
 * folder "c" becomes drive C, so files written there beforehand are visible to the programs, and
 * theirs can be read back afterwards. Commands queued by feed_keys, run and snapshot execute in
 * call order, but only once start writes them into the configuration, so they must be queued
 * before it.
 */
#include "tests/dos/dosbox_session.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace dos_test {

namespace fs = std::filesystem;

namespace {

// Exit codes up to this are told apart; keldict's are 0 and 1.
const int HIGHEST_EXIT_CODE = 9;

// Keeps two digits, so stem SCREEN with 7 gives SCREEN07.BIN, which just fits the eight characters
// of a DOS name; 100 would wrap to 00.
std::string numbered(const std::string& stem, int n) {
    return stem + char('0' + n / 10 % 10) + char('0' + n % 10) + ".BIN";
}

std::string file_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

// Returns the first reason the tests cannot run, or an empty string when none is found.
std::string missing_dos_tools() {
    if (std::string(KEL_DOS_COM).empty()) return "KELDICT.COM is not built (clang or nasm is missing)";
    if (!fs::exists(KEL_DOS_COM)) return std::string(KEL_DOS_COM) + " does not exist";
    if (!fs::exists(fs::path(KEL_DOS_TEST_PROGRAMS) / "KEYFEED.COM")) return "the DOS test programs are not built (nasm is missing)";
    if (std::string(KEL_DOSBOX).empty() || !fs::exists(KEL_DOSBOX)) return "dosbox is not installed";
    return "";
}

// copy_file throws when its source does not exist, so missing_dos_tools is worth asking first.
dosbox_session::dosbox_session(const std::string& machine) : machine_(machine) {
    fs::create_directories(folder.path / "c");
    fs::create_directories(folder.path / "home");
    fs::copy_file(KEL_DOS_COM, folder.path / "c" / "KELDICT.COM");
    for (const char* program : {"KEYFEED.COM", "READKEYS.COM", "FREEMEM.COM", "TICKS.COM"})
        fs::copy_file(fs::path(KEL_DOS_TEST_PROGRAMS) / program, folder.path / "c" / program);
}

void dosbox_session::write(const std::string& name, const std::string& bytes) const { folder.write("c/" + name, bytes); }
std::string dosbox_session::read(const std::string& name) const { return folder.read("c/" + name); }
bool dosbox_session::exists(const std::string& name) const { return folder.exists("c/" + name); }

void dosbox_session::feed_keys(const std::vector<uint16_t>& script) {
    std::string bytes;
    for (uint16_t w : script) {
        // Low byte first, whatever the host's byte order: 0x1C0D is stored as 0D 1C.
        bytes += char(w & 0xFF);
        bytes += char(w >> 8);
    }
    // The file is written at once, while the command reading it waits for start; every call uses
    // this same name.
    write("KEYS.BIN", bytes);
    commands_.push_back("KEYFEED KEYS.BIN");
}

// One "if errorlevel" line per code: the file lists every code up to the real one.
// (A redirect creates the file even when its condition is false.)
void dosbox_session::run(const std::string& command, const std::string& exit_file) {
    commands_.push_back(command);
    if (exit_file.empty()) return;
    // Marks that the command was reached, which tells exit code 0 from a run that never got here.
    commands_.push_back("echo ran > " + exit_file);
    // "if errorlevel n" holds for n and above, so code 3 appends 1, 2 and 3. The order must
    // ascend, because exit_code takes the last entry.
    for (int code = 1; code <= HIGHEST_EXIT_CODE; ++code)
        commands_.push_back("if errorlevel " + std::to_string(code) + " echo " + std::to_string(code) + " >> " +
                            exit_file);
}

void dosbox_session::snapshot(const std::string& name) { commands_.push_back("KEYFEED /S " + name); }

dosbox_result dosbox_session::start(int timeout_seconds) {
    const fs::path conf = folder.path / "dosbox.conf";
    {
        // The inner scope closes the stream, so the configuration is complete on disk before
        // DOSBox reads it.
        std::ofstream c(conf);
        c << "[sdl]\noutput=surface\n"
          << "[dosbox]\nmachine=" << machine_ << "\nmemsize=" << memsize_mb << "\n"
          << "[cpu]\ncore=normal\ncputype=auto\ncycles=max\n"
          << "[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n"
          << "[dos]\nkeyboardlayout=none\nxms=" << (xms ? "true" : "false") << "\n"
          << "[autoexec]\n@echo off\nmount c " << (folder.path / "c").string() << "\nc:\n";
        for (const std::string& line : commands_) c << line << "\n";
        c << "exit\n";
    }
    const fs::path output = folder.path / "dosbox.out";
    // Its own home, so that parallel runs do not share DOSBox's configuration folder.
    std::string command = "HOME=" + (folder.path / "home").string() +
                          " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout " + std::to_string(timeout_seconds) +
                          " " + KEL_DOSBOX + " -conf " + conf.string() + " -exit > " + output.string() + " 2>&1";
    int status = std::system(command.c_str());
    dosbox_result r;
    // timeout exits with 124 when it had to stop the command; any other normal exit counts as
    // finished.
    r.finished = WIFEXITED(status) && WEXITSTATUS(status) != 124;
    r.output = file_bytes(output);
    // Numbering starts at 1 and collection ends at the first missing number, here and for the two
    // kinds below.
    for (int n = 1; exists(numbered("SCREEN", n)); ++n) r.screens.push_back(read(numbered("SCREEN", n)));
    for (int n = 1; exists(numbered("VIDEO", n)); ++n) r.videos.push_back(read(numbered("VIDEO", n)));
    for (int n = 1; exists(numbered("MEMORY", n)); ++n) r.memories.push_back(read(numbered("MEMORY", n)));
    return r;
}

// Gives -1 when the file is absent or empty, 0 for "ran" alone, and 3 for "ran 1 2 3"; codes above
// HIGHEST_EXIT_CODE come back as that limit.
int dosbox_session::exit_code(const std::string& exit_file) const {
    if (!exists(exit_file)) return -1;
    std::istringstream lines(read(exit_file));
    std::string word;
    int code = -1;
    while (lines >> word) code = word == "ran" ? 0 : std::atoi(word.c_str());
    return code;
}

bool reports_illegal_access(const std::string& output) {
    return output.find("Illegal read") != std::string::npos || output.find("Illegal write") != std::string::npos;
}

}  // namespace dos_test
