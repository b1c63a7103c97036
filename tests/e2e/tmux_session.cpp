/*
 * Drives a program in a detached tmux session by running tmux client commands through the shell
 * and reading what they print. tmux() supplies the socket, and command() adds this session as the
 * target when the server is shared. Both constructors settle the socket and target before start()
 * runs, because later calls are built from them. screen() leaves its rows in last_, so
 * wait_until() refreshes them at each look and last_screen_text() can show them afterwards without
 * asking tmux again.
 */
#include "tests/e2e/tmux_session.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace e2e {

namespace {

// The exit status is dropped, so a caller that needs to know of success has the command print a
// word after "&&". A pipe that cannot be opened gives the same empty string as a silent command.
std::string run_output(const std::string& command) {
    std::string out;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
    return out;
}

// Characters (not bytes) before byte offset `bytes` of a UTF-8 row.
int characters_before(const std::string& row, size_t bytes) {
    int n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx, so only the first byte of each character is
    // counted.
    for (size_t i = 0; i < bytes && i < row.size(); ++i)
        if ((static_cast<unsigned char>(row[i]) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

// Within single quotes sh takes everything literally but the quote itself, which is written by
// closing, escaping and reopening: it's becomes 'it'\''s'. Empty text becomes '', still one
// argument.
std::string shell_quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

namespace {
// Shared by both constructors, so that no two sessions of this process get the same number.
std::atomic<int> sessions_started{0};
}  // namespace

tmux_session::tmux_session(const std::string& command, int cols, int rows) {
    socket_ = "kel-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++sessions_started);
    start(command, cols, rows, "");
}

tmux_session::tmux_session(const std::string& command, int cols, int rows, const std::string& server) {
    socket_ = server;
    std::string name = "kel-" + std::to_string(++sessions_started);
    // "=" asks tmux for an exact name, as kel-1 would otherwise also match kel-10 by prefix; the
    // colon ends the session part.
    target_ = "=" + name + ":";
    start(command, cols, rows, name);
}

void tmux_session::start(const std::string& command, int cols, int rows, const std::string& name) {
    // A private server with no user configuration, in a UTF-8 locale so that the
    // screen's glyphs come back as they were drawn.  Under AddressSanitizer the leak
    // check at exit can deadlock in a program whose terminal has just gone (its
    // stop-the-world tracer waits for ever, and the program spins): programs in a
    // pane leave leak checking to the unit tests.
    std::string start = "LC_ALL=C.UTF-8 ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" tmux -L " + socket_ + " -f /dev/null new-session -d" +
                        (name.empty() ? "" : " -s " + name) + " -x " + std::to_string(cols) + " -y " +
                        std::to_string(rows) + " " + shell_quote(command) +
                        // In a shared server a pane whose program has ended stays, to say
                        // how it ended; set in the same command, before the program can end.
                        (name.empty() ? "" : " \\; set-option -w remain-on-exit on") + " 2>&1";
    run_output(start);
    std::string session = name.empty() ? "" : " -t =" + name;
    // "up" is echoed only when has-session succeeds; the output of new-session itself is not
    // looked at.
    started_ = run_output("tmux -L " + socket_ + " has-session" + session + " 2>&1 && echo up").find("up") !=
               std::string::npos;
}

tmux_session::~tmux_session() {
    // The server leaves its socket file behind; it goes too, with the last session.
    std::string socket_path = tmux("display-message -p '#{socket_path}'");
    while (!socket_path.empty() && socket_path.back() == '\n') socket_path.pop_back();
    // The socket path is asked for first, since a server that has ended can no longer tell it.
    if (target_.empty()) {
        tmux("kill-server");
    } else {
        command("kill-session");
        // Without a target, has-session succeeds while the server has another session, which still
        // needs the socket file.
        if (run_output("tmux -L " + socket_ + " has-session 2>&1 && echo up").find("up") != std::string::npos)
            return;
    }
    if (!socket_path.empty()) unlink(socket_path.c_str());
}

std::string tmux_session::tmux(const std::string& arguments) const {
    // Errors are dropped so that callers can parse the output; a failed command usually reads as
    // empty. The shell sees `arguments` as they are, so free text must come quoted.
    return run_output("LC_ALL=C.UTF-8 tmux -L " + socket_ + " " + arguments + " 2>/dev/null");
}

std::string tmux_session::command(const std::string& name, const std::string& arguments) const {
    return tmux(name + (target_.empty() ? "" : " -t " + shell_quote(target_)) + " " + arguments);
}

void tmux_session::send_keys(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        command("send-keys", shell_quote(key));
        // One key at a time, as typed, so that no two sequences arrive as one read.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
}

// With -l "Enter" is typed as five letters, where send_keys() would press the key.
void tmux_session::send_text(const std::string& text) { command("send-keys", "-l " + shell_quote(text)); }

void tmux_session::resize(int cols, int rows) {
    command("resize-window", "-x " + std::to_string(cols) + " -y " + std::to_string(rows));
}

void tmux_session::signal_children(int signal) {
    std::string shell = command("display-message", "-p '#{pane_pid}'");
    while (!shell.empty() && (shell.back() == '\n' || shell.back() == ' ')) shell.pop_back();
    // std::stol throws on an empty string.
    if (shell.empty()) return;
    pid_t parent = pid_t(std::stol(shell));
    // Every process whose parent is the shell, from /proc/<pid>/stat ("pid (name) state ppid").
    DIR* proc = opendir("/proc");
    if (!proc) return;
    while (dirent* entry = readdir(proc)) {
        // Entries with no stat file, and processes gone since they were listed, do not open and
        // are passed over.
        std::FILE* f = std::fopen(("/proc/" + std::string(entry->d_name) + "/stat").c_str(), "r");
        if (!f) continue;
        char text[512] = {};
        size_t n = std::fread(text, 1, sizeof text - 1, f);
        std::fclose(f);
        // A process name may itself hold spaces and brackets, so the fields are read from after
        // the last one: "812 (a) b) S 700" gives state S and parent 700.
        const char* after_name = std::strrchr(text, ')');
        if (n == 0 || !after_name) continue;
        char state;
        long ppid;
        if (std::sscanf(after_name + 1, " %c %ld", &state, &ppid) == 2 && ppid == parent)
            kill(pid_t(std::atol(entry->d_name)), signal);
    }
    closedir(proc);
}

std::vector<std::string> tmux_session::screen() {
    std::string text = command("capture-pane", "-p");
    std::vector<std::string> rows;
    size_t start = 0;
    // A final line end adds no row: "a\n\nb\n" gives "a", "" and "b".
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string row = text.substr(start, end - start);
        while (!row.empty() && row.back() == ' ') row.pop_back();
        rows.push_back(row);
        start = end + 1;
    }
    last_ = rows;
    return rows;
}

std::string tmux_session::screen_with_attributes() { return command("capture-pane", "-p -e"); }

int tmux_session::history_size() { return std::atoi(command("display-message", "-p '#{history_size}'").c_str()); }

std::pair<int, int> tmux_session::cursor() {
    std::string where = command("display-message", "-p '#{cursor_x} #{cursor_y}'");
    // Both stay -1 when tmux gives no answer. The column can equal the width, 80 in a window of
    // 80, while the cursor waits to wrap.
    int col = -1, row = -1;
    std::sscanf(where.c_str(), "%d %d", &col, &row);
    return {col, row};
}

std::string tmux_session::pane_format(const std::string& format) {
    std::string text = command("display-message", "-p " + shell_quote(format));
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

void tmux_session::paste(const std::string& text) {
    // Buffers belong to the server, not to a session, so this goes through tmux() with no target.
    tmux("set-buffer -b kel-paste " + shell_quote(text));
    // -p adds the paste brackets if the program asked for them, and -d deletes the buffer
    // afterwards.
    command("paste-buffer", "-p -d -b kel-paste");
}

void tmux_session::send_bytes(const std::string& bytes) {
    std::string hex;
    char two[4];
    // Unsigned, so that bytes from 0x80 up print as two digits; ESC [ becomes " 1b 5b", and the
    // leading space parts it from -H.
    for (unsigned char c : bytes) {
        std::snprintf(two, sizeof two, " %02x", c);
        hex += two;
    }
    command("send-keys", "-H" + hex);
}

bool tmux_session::wait_until(const std::function<bool(const std::vector<std::string>&)>& done,
                              double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        // The screen is looked at before the clock, so `done` is tried at least once even with no
        // time allowed.
        if (done(screen())) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool tmux_session::wait_for(const std::string& text, double seconds) {
    return wait_until(
        [&](const std::vector<std::string>& rows) {
            int row, col;
            return find_text(rows, text, row, col);
        },
        seconds);
}

std::string tmux_session::last_screen_text() const {
    std::string text;
    for (const std::string& row : last_) text += row + "\n";
    return text;
}

// The topmost row wins, and the first match in it. Text running over two rows is not found, and
// `row` and `col` are left untouched when nothing matches.
bool find_text(const std::vector<std::string>& screen, const std::string& text, int& row, int& col) {
    for (size_t r = 0; r < screen.size(); ++r) {
        size_t at = screen[r].find(text);
        if (at == std::string::npos) continue;
        row = int(r);
        // find() counts bytes: after two frame characters of three bytes each, offset 6 becomes
        // column 2.
        col = characters_before(screen[r], at);
        return true;
    }
    return false;
}

}  // namespace e2e
