// KELDICT.COM run in DOSBox, headless: a temporary folder mounted as C:, an autoexec
// of the test's commands, and what the DOS programs left there read back as files
// (DOSBox's own exit status says nothing about them).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace dos_test {

// Words of a key script that are no keys: the key feeder writes the screen
// (SCREENnn.BIN), every page of the text memory (VIDEOnn.BIN), or the 64 KB of the
// program holding INT 16h (MEMORYnn.BIN), before it hands out the next key.
const uint16_t MARK_SCREEN = 0x0000;
const uint16_t MARK_VIDEO = 0xFFFD;
const uint16_t MARK_MEMORY = 0xFFFF;

// Why the DOS tests cannot run here, or empty when they can.
std::string missing_dos_tools();

struct dosbox_result {
    bool finished = false;  // before the timeout
    std::string output;     // DOSBox's own messages
    std::vector<std::string> screens;   // SCREEN01.BIN on, as the marks wrote them
    std::vector<std::string> videos;    // VIDEO01.BIN on
    std::vector<std::string> memories;  // MEMORY01.BIN on
};

class dosbox_session {
public:
    explicit dosbox_session(const std::string& machine = "svga_s3");

    kel_test::temp_folder folder;  // C: is folder/c
    bool xms = true;  // DOSBox's XMS driver, there by default
    int memsize_mb = 16;  // all the machine's memory; extended memory is the rest above 1 MB

    // A file on C:.
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;

    // Installs the key feeder with this script first of all.
    void feed_keys(const std::vector<uint16_t>& script);
    // A command line of the autoexec; `exit_file` names the file its exit code goes to.
    void run(const std::string& command, const std::string& exit_file = "");
    // The screen as it stands after the commands so far, to `name`.
    void snapshot(const std::string& name);

    dosbox_result start(int timeout_seconds = 60);

    // The exit code a run() recorded, or -1 when the file is missing.
    int exit_code(const std::string& exit_file) const;

private:
    std::string machine_;
    std::vector<std::string> commands_;
};

// "Illegal read/write" in DOSBox's messages: a program corrupted memory.
bool reports_illegal_access(const std::string& output);

}  // namespace dos_test
