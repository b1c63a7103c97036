/*
 * Starts programs with fork and exec, each leading a process group of its own so that one signal
 * can reach its children too. run_program reads a pipe until it ends and then collects the exit
 * status, while background_program writes to a log and is left running. Both build their argument
 * arrays before the fork and poll for the end through wait_pid. A background child is reaped once,
 * and reaped_ then keeps its pid from being waited for or signalled again.
 */
#include "tests/e2e/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace e2e {

namespace {

using clock = std::chrono::steady_clock;

// The pointers lead into `strings`, which must outlive the result unchanged; the null at the end
// is what exec stops at.
std::vector<char*> c_strings(const std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (const std::string& s : strings) out.push_back(const_cast<char*>(s.c_str()));
    out.push_back(nullptr);
    return out;
}

// This process's environment with `added` put over it, name by name.
std::vector<std::string> environment_with(const std::vector<std::string>& added) {
    std::vector<std::string> out;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        // The "=" is part of the comparison, so an added HOME=/x replaces HOME but leaves HOMEDIR
        // alone.
        for (const std::string& a : added) replaced = replaced || a.compare(0, name.size() + 1, name + "=") == 0;
        if (!replaced) out.push_back(entry);
    }
    out.insert(out.end(), added.begin(), added.end());
    return out;
}

// In a child just forked: every descriptor above standard error closed but `keep`.
void close_descriptors_but(int keep) {
    // Keeping 7 closes 3 to 6 here and 8 upwards below. For 3 or less this first range would be
    // empty or reversed, so it is skipped.
    if (keep > 3) close_range(3, unsigned(keep) - 1, 0);
    close_range(unsigned(keep < 3 ? 3 : keep + 1), ~0U, 0);
}

// True also when waitpid fails for good, in which case `status` is not filled in. The child is
// looked at before the clock, so one that has already ended is found even with no time left.
bool wait_pid(pid_t pid, double seconds, int* status) {
    auto deadline = clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        pid_t done = waitpid(pid, status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) return true;
        if (clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

program_result run_program(const std::vector<std::string>& argv,
                           const std::vector<std::string>& environment, double seconds) {
    program_result result;
    int out[2];
    if (argv.empty() || pipe2(out, O_CLOEXEC) != 0) return result;
    std::vector<std::string> env = environment_with(environment);
    std::vector<char*> args = c_strings(argv), envp = c_strings(env);
    pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        int null = open("/dev/null", O_RDONLY);
        dup2(null, 0);
        dup2(out[1], 1);
        dup2(out[1], 2);
        close_descriptors_but(-1);
        execvpe(args[0], args.data(), envp.data());
        // A failed exec is seen by the parent only as status 127. _exit leaves alone the exit
        // handlers and unwritten stdio buffers copied from the parent.
        _exit(127);
    }
    // While the parent held this end open, read would never report the end of the output.
    close(out[1]);
    if (pid > 0) setpgid(pid, pid);
    if (pid < 0) {
        close(out[0]);
        return result;
    }
    auto deadline = clock::now() + std::chrono::duration<double>(seconds);
    bool timed_out = false;
    for (;;) {
        int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count());
        if (left <= 0) {
            timed_out = true;
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, left) < 0 && errno != EINTR) break;
        // Nothing is reported after a timeout or an interrupted poll; the loop goes round and
        // works out the time left again.
        if (p.revents == 0) continue;
        char buffer[4096];
        ssize_t n = read(out[0], buffer, sizeof buffer);
        // Zero means that the last holder of the write end has closed it, which can be a
        // grandchild and not the program itself.
        if (n <= 0) break;
        result.output.append(buffer, size_t(n));
    }
    close(out[0]);
    int status = 0;
    if (timed_out || !wait_pid(pid, timed_out ? 0.0 : seconds, &status)) {
        // The negative pid signals the whole group. Output read so far stays in the result, with
        // `ran` still false.
        kill(-pid, SIGKILL);
        waitpid(pid, &status, 0);
        return result;
    }
    result.ran = true;
    // Death by a signal is given the way shells do it: SIGKILL (9) becomes 137.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

background_program::background_program(const std::vector<std::string>& argv,
                                       const std::vector<std::string>& environment,
                                       const std::string& log_path, const std::string& folder,
                                       int keep_fd) {
    if (argv.empty()) return;
    std::vector<char*> args = c_strings(argv), envp = c_strings(environment);
    pid_ = fork();
    if (pid_ == 0) {
        setpgid(0, 0);
        int null = open("/dev/null", O_RDONLY);
        int log = open(log_path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        dup2(null, 0);
        dup2(log, 1);
        dup2(log, 2);
        // Clears close-on-exec in the child alone; the parent's own descriptor keeps its flag.
        if (keep_fd >= 0) fcntl(keep_fd, F_SETFD, 0);
        close_descriptors_but(keep_fd);
        // Comes after the log is opened, so a relative `log_path` is taken from the parent's
        // folder, not from `folder`.
        if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
        execvpe(args[0], args.data(), envp.data());
        _exit(127);
    }
    // The group exists before anyone signals it, whichever of the two runs first.
    if (pid_ > 0) setpgid(pid_, pid_);
}

background_program::~background_program() { stop(); }

bool background_program::running() {
    if (pid_ <= 0 || reaped_) return false;
    int status;
    // This look also reaps the child, after which the system may give the pid to another process,
    // so it has to be recorded.
    if (waitpid(pid_, &status, WNOHANG) == pid_) reaped_ = true;
    return !reaped_;
}

bool background_program::wait_for_exit(double seconds) {
    if (pid_ <= 0 || reaped_) return true;
    int status;
    reaped_ = wait_pid(pid_, seconds, &status);
    return reaped_;
}

void background_program::stop() {
    if (pid_ <= 0 || reaped_) return;
    kill(-pid_, SIGTERM);
    if (!wait_for_exit(3.0)) {
        kill(-pid_, SIGKILL);
        int status;
        waitpid(pid_, &status, 0);
        reaped_ = true;
    }
}

bool on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return true;
        // For "/usr/bin:/bin" the start goes 0, 9, 14, and 14 is past the size of 13, which ends
        // the loop.
        start = end + 1;
    }
    return false;
}

}  // namespace e2e
