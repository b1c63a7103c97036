// Starting a program on a pseudo-terminal.
#include "host/session/pty_child.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <utmp.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace host {

namespace {

const char CANNOT_RUN[] = "The program cannot be run";

// Why exec would refuse the file at `path`, or 0: it must be a file that may be run.
int exec_refusal(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return errno;
    if (S_ISDIR(st.st_mode)) return EACCES;
    return access(path.c_str(), X_OK) == 0 ? 0 : errno;
}

// As execvp looks a program up: a name with a slash is a path, any other is looked
// for in each folder of PATH (the system's default path without one).  A program
// found but not runnable is told apart from one found nowhere.
int lookup_refusal(const std::string& program) {
    if (program.empty()) return ENOENT;
    if (program.find('/') != std::string::npos) return exec_refusal(program);
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/bin:/usr/bin";
    int refusal = ENOENT;
    size_t start = 0;
    for (;;) {
        size_t end = folders.find(':', start);
        std::string folder = folders.substr(start, end == std::string::npos ? std::string::npos : end - start);
        int r = exec_refusal((folder.empty() ? "." : folder) + "/" + program);
        if (r == 0) return 0;
        if (r != ENOENT && r != ENOTDIR) refusal = r;
        if (end == std::string::npos) return refusal;
        start = end + 1;
    }
}

// In the child after fork: nothing the parent set up for itself carries over.
void clean_signal_state() {
    struct sigaction plain = {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    for (int sig = 1; sig < NSIG; ++sig) sigaction(sig, &plain, nullptr);  // KILL/STOP refuse
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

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
    if (master_ >= 0) close(master_);
    if (program_side_ >= 0) close(program_side_);
}

const char* pty_child::start(const std::vector<std::string>& command, int rows, int cols,
                             const std::vector<environment_setting>& environment) {
    if (command.empty()) return "No program to run was given";
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);

    // Tells the parent why exec failed; closed by a successful exec.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return "A pseudo-terminal cannot be opened";

    struct winsize size = {};
    size.ws_row = (unsigned short)rows;
    size.ws_col = (unsigned short)cols;
    int master = -1, program_side = -1;
    if (openpty(&master, &program_side, nullptr, nullptr, &size) != 0) {
        close(report[0]);
        close(report[1]);
        return "A pseudo-terminal cannot be opened";
    }
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(program_side, F_SETFD, FD_CLOEXEC);
    pid_t pid = fork();
    if (pid < 0) {
        close(report[0]);
        close(report[1]);
        close(master);
        close(program_side);
        return "A pseudo-terminal cannot be opened";
    }
    if (pid == 0) {
        close(report[0]);
        close(master);
        login_tty(program_side);
        clean_signal_state();
        apply(environment);
        execvp(argv[0], argv.data());
        int error = errno;
        (void)!write(report[1], &error, sizeof error);
        _exit(127);
    }
    close(report[1]);
    int error = exec_failure(report[0]);
    close(report[0]);
    if (error != 0) {
        close(master);
        close(program_side);
        waitpid(pid, nullptr, 0);
        problem_detail_ = command[0] + ": " + std::strerror(error);
        return CANNOT_RUN;
    }
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    // The program's side is held by an open file of its own: the program's shares
    // its flags with the one openpty gave, and must stay blocking.
    char name[64];
    int held = ptsname_r(master, name, sizeof name) == 0 ? open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC) : -1;
    close(program_side);
    master_ = master;
    program_side_ = held;
    pid_ = pid;
    return nullptr;
}

const char* pty_child::run_problem(const std::vector<std::string>& command, std::string& detail) {
    if (command.empty()) return "No program to run was given";
    int refusal = lookup_refusal(command[0]);
    if (refusal == 0) return nullptr;
    detail = command[0] + ": " + std::strerror(refusal);
    return CANNOT_RUN;
}

std::string pty_child::take_unread_input() {
    std::string unread;
    if (program_side_ < 0) return unread;
    // Read as a program in raw mode reads: whatever is queued, lines or not, without
    // waiting.  The change of mode keeps what is queued.
    struct termios modes;
    if (tcgetattr(program_side_, &modes) != 0) return unread;
    modes.c_lflag &= ~tcflag_t(ICANON);
    modes.c_cc[VMIN] = 0;
    modes.c_cc[VTIME] = 0;
    tcsetattr(program_side_, TCSANOW, &modes);
    char bytes[4096];
    for (;;) {
        ssize_t n = read(program_side_, bytes, sizeof bytes);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        unread.append(bytes, size_t(n));
    }
    return unread;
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
    pid_ = -1;
    status = WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : WEXITSTATUS(raw);
    return true;
}

}  // namespace host
