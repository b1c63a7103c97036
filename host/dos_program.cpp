#include "host/dos_program.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/display/display.h"
#include "host/session/pty_child.h"
#include "host/session/resident_kernels.h"
#include "host/session/session.h"
#include "host/terminal/terminal.h"
#include "host/terminal_host.h"
#include "pc/machine.h"
#include "platform/dos_calls.h"
#include "platform/pc_services.h"
#include "platform/platform.h"
#include "platform/program_arguments.h"

namespace host {

namespace {

// The words after the end of the program's own arguments: the command to run under
// the program should it stay resident.
std::vector<std::string> session_command(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (kel::is_end_of_program_arguments(argv[i])) return std::vector<std::string>(argv + i + 1, argv + argc);
    return {};
}

// The program's own folder, and the data folder of the installation it belongs to.
std::vector<std::string> data_folders(const char* name) {
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return {};
    std::string folder(exe, size_t(n));
    folder.erase(folder.rfind('/'));
    return {folder, folder + "/../share/" + name};
}

// Ends the process before the program starts, as a shell reports a command it cannot
// run: the program's name, the problem, the detail.
[[noreturn]] void refuse(const program_card& card, const std::string& problem, const std::string& detail = "") {
    if (detail.empty())
        std::fprintf(stderr, "%s: %s\n", card.name, problem.c_str());
    else
        std::fprintf(stderr, "%s: %s (%s)\n", card.name, problem.c_str(), detail.c_str());
    std::exit(1);
}

}  // namespace

void run_dos_program(const program_card& card, dos_main program, int argc, char** argv) {
    switch (asked_about_itself(argc, argv)) {
    case self_question::help:
        std::fputs(card.usage, stdout);
        std::exit(0);
    case self_question::version:
        std::printf("%s %s\n", card.name, card.version);
        std::exit(0);
    case self_question::none:
        break;
    }
    if (card.needs_terminal) {
        const char* problem = terminal_problem();
        if (!problem && card.full_screen_word && has_own_word(argc, argv, card.full_screen_word))
            problem = terminal_size_problem_now(terminal_size_problem);
        if (problem) refuse(card, problem);
    }
    dos_command_line line = dos_arguments(argc, argv, card.options);
    if (!line.problem.empty()) refuse(card, line.problem, line.problem_word);
    // What runs under the resident program is looked at as the terminal is, before
    // the program signs on.
    bool foreground = card.full_screen_word && has_own_word(argc, argv, card.full_screen_word);
    std::vector<std::string> command = session_command(argc, argv);
    if (card.runs_a_command && !foreground) {
        std::string detail;
        const char* problem =
            pty_child::run_problem(command.empty() ? default_session_command() : command, detail);
        if (problem) refuse(card, problem, detail);
    }
    // A write past a file size limit fails as on a full disk instead of killing the
    // process before it can clean up.
    signal(SIGXFSZ, SIG_IGN);
    terminal_host host(card.name);
    host.set_session_command(command);
    if (card.resident) host.set_resident_card(*card.resident);
    pc::machine_settings settings;
    if (card.data_folder) settings.read_search_folders = data_folders(card.data_folder);
    settings.memory_above_conventional = card.memory_above_conventional;
    settings.resident_kernel_ids = parse_kernel_ids(std::getenv(RESIDENT_KERNELS_VARIABLE));
    settings.drive_folders = line.drive_folders;
    pc::machine machine(host, settings);
    pc::set_current(&machine);
    std::vector<const char*> word_pointers;
    for (const std::string& w : line.words) word_pointers.push_back(w.c_str());
    int code = program(int(word_pointers.size()), word_pointers.data());
    kel::end_program(uint8_t(code & 0xFF));  // the host ends the process
}

}  // namespace host
