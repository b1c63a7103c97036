/*
 * Starts the program as a child process with its standard input from a file and its two outputs on
 * pipes, and gathers what it writes and how it ends. The parent closes its copies of the write
 * ends, reads both pipes to their end and only then waits for the child. That order matters: a
 * child blocked on a full pipe would never exit, and a write end left open would keep the pipes
 * from ending.
 */
#include "program_run.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace builder_test {

namespace fs = std::filesystem;

const char BANNER[] =
    "\nKELBUILD - Kelvane Dictionary Builder\n"
    "Version 1.01\n"
    "Copyright (C) 2026 The Kelvane Project. All rights reserved.\n\n";

namespace {

// Reads both pipes until the program has closed them.  A signal that interrupts a
// wait or a read must not cut the program's output short.
void collect(int out_fd, int err_fd, program_result& result) {
    pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
    // The same index serves a pipe and the string that takes its bytes.
    std::string* sinks[2] = {&result.out, &result.err};
    int open_count = 2;
    while (open_count > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int k = 0; k < 2; ++k) {
            // A hang-up can arrive with bytes still in the pipe, so it leads to a read as well;
            // only a read of nothing, or a failed one, closes the pipe.
            if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            ssize_t n = ::read(fds[k].fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n > 0) {
                sinks[k]->append(buffer, size_t(n));
            } else {
                close(fds[k].fd);
                // poll skips a negative descriptor, so the other pipe can be waited for alone.
                fds[k].fd = -1;
                --open_count;
            }
        }
    }
}

}  // namespace

program_result run_kelbuild(const temp_folder& folder, const std::vector<std::string>& args,
                            const std::string& input, uint64_t file_size_limit) {
    // The input lies beside the folder and not in it, where a test that lists the folder would
    // find it.
    fs::path input_file = folder.path.parent_path() / (folder.path.filename().string() + ".stdin");
    // The unnamed stream closes at the end of this statement, so the input is on disk before the
    // child opens it.
    std::ofstream(input_file, std::ios::binary) << input;
    int out_pipe[2], err_pipe[2];
    if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) throw std::runtime_error("pipe failed");
    std::vector<std::string> argv_text = {KELBUILD_PATH};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings of argv_text, which must not change from here until execv.
    for (auto& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t child = fork();
    if (child == 0) {
        // Opened before chdir, because a relative path would no longer lead to it afterwards.
        int in_fd = open(input_file.c_str(), O_RDONLY);
        // _exit skips the exit handlers and the stream buffers copied from the test program, which
        // would otherwise be run or written twice.
        if (in_fd < 0 || chdir(folder.path.c_str()) != 0) _exit(127);
        dup2(in_fd, 0);
        dup2(out_pipe[1], 1);
        dup2(err_pipe[1], 2);
        // The program holds only its three standard streams.
        for (int fd : {in_fd, out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]})
            if (fd > 2) close(fd);
        if (file_size_limit > 0) {
            // As a shell's ulimit leaves it: a write past the limit raises SIGXFSZ,
            // which kills a program that does not take it.
            signal(SIGXFSZ, SIG_DFL);
            rlimit limit{file_size_limit, file_size_limit};
            // The limit is set in the child alone and survives execv, so the test program can
            // still write files of any size.
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out_pipe[1]);
    close(err_pipe[1]);
    program_result result;
    collect(out_pipe[0], err_pipe[0], result);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A program killed by a signal has no exit code, and the result keeps its -1.
    if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
    fs::remove(input_file);
    return result;
}

}  // namespace builder_test
