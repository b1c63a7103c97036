// Starting a program on a pseudo-terminal.
#include "host/pty_child.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace host {

namespace {

// In the child after fork: nothing the parent set up for itself carries over.
void clean_signal_state() {
    struct sigaction plain = {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    // Ignored signals stay ignored across exec, so each number is set back to default; a refused
    // call is simply passed over.
    for (int sig = 1; sig < NSIG; ++sig) sigaction(sig, &plain, nullptr);  // KILL/STOP refuse
    sigset_t none;
    sigemptyset(&none);
    // The blocked mask also survives exec; left as inherited, it could keep the program from ever
    // receiving a signal the parent holds back.
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

// Runs in the child only, so the parent's own environment stays as it was. Settings are applied in
// order: for a repeated name the last one wins.
void apply(const std::vector<environment_setting>& environment) {
    for (const environment_setting& e : environment) {
        if (e.remove)
            unsetenv(e.name.c_str());
        else
            setenv(e.name.c_str(), e.value.c_str(), 1);
    }
}

// Reads the exec failure a child reports on `fd`; 0 when the program runs (the pipe
// closed on exec).
int exec_failure(int fd) {
    int error = 0;
    for (;;) {
        ssize_t n = read(fd, &error, sizeof error);
        if (n < 0 && errno == EINTR) continue;
        return n == ssize_t(sizeof error) ? error : 0;
    }
}

}  // namespace

pty_child::~pty_child() {
    // The program is neither signalled nor waited for here; closing this side hangs up its
    // terminal.
    if (master_ >= 0) close(master_);
}

const char* pty_child::start(const std::vector<std::string>& command, int rows, int cols,
                             const std::vector<environment_setting>& environment) {
    if (command.empty()) return "No program to run was given";
    std::vector<char*> argv;
    // The pointers borrow the strings in `command`, which outlive the exec call.
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);

    // Tells the parent why exec failed; closed by a successful exec.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return "A pseudo-terminal cannot be opened";

    struct winsize size = {};
    size.ws_row = (unsigned short)rows;
    size.ws_col = (unsigned short)cols;
    int master = -1;
    // The size goes in with the fork, so the program's first size query already gets the right
    // answer.
    pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) {
        close(report[0]);
        close(report[1]);
        return "A pseudo-terminal cannot be opened";
    }
    if (pid == 0) {
        close(report[0]);
        clean_signal_state();
        apply(environment);
        execvp(argv[0], argv.data());
        // Saved at once, before another call can change errno.
        int error = errno;
        (void)!write(report[1], &error, sizeof error);
        // Skips exit handlers and stdio buffers copied from the parent, which would otherwise run
        // or be flushed twice.
        _exit(127);
    }
    // Must come before the read: while the parent holds a write end, the pipe never reports its
    // end and exec_failure would block.
    close(report[1]);
    int error = exec_failure(report[0]);
    close(report[0]);
    if (error != 0) {
        close(master);
        // Reaps the child that failed to exec, so no zombie is left.
        waitpid(pid, nullptr, 0);
        problem_detail_ = command[0] + ": " + std::strerror(error);
        return "The program cannot be run";
    }
    // Programs started later must not inherit this side, or the terminal would stay open after it
    // is closed here.
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    master_ = master;
    pid_ = pid;
    return nullptr;
}

void pty_child::resize(int rows, int cols) {
    if (master_ < 0) return;
    struct winsize size = {};
    size.ws_row = (unsigned short)rows;
    size.ws_col = (unsigned short)cols;
    ioctl(master_, TIOCSWINSZ, &size);
}

bool pty_child::ended(int& status) {
    if (pid_ < 0) return false;
    int raw = 0;
    pid_t got = waitpid(pid_, &raw, WNOHANG);
    if (got != pid_) return false;
    // Once reaped, the pid may be reused, so it is forgotten; the status is reported once and
    // later calls return false.
    pid_ = -1;
    // A program ended by SIGTERM (15) gives 143.
    status = WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : WEXITSTATUS(raw);
    return true;
}

}  // namespace host
