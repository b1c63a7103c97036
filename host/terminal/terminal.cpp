// Taking the terminal over with ncurses, and giving it back on every way out.
#include "host/terminal/terminal.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include <curses.h>
#include <term.h>


namespace host {

namespace {

// The one terminal this process holds; signal handlers and the exit hook reach it
// here.
terminal* active_terminal = nullptr;
SCREEN* active_screen = nullptr;
struct termios saved_modes;
volatile sig_atomic_t resized = 0;

// What a signal handler writes to give the terminal back from ncurses: leave the
// alternate screen, show the cursor, plain attributes.  Captured at start, because a
// handler may not call into ncurses.
char restore_bytes[256];
size_t restore_length = 0;
bool passing_through = false;

// Passing through: the bytes that give the terminal back from the program, kept in
// two copies so that a handler always finds a whole one (the one in use) while the
// other is written.
const size_t LEAVING_PART_MAX = 512;
struct leaving_copy {
    char on_screen[LEAVING_PART_MAX];
    size_t on_screen_length;
    char after[LEAVING_PART_MAX];
    size_t after_length;
    bool place_cursor;
};
leaving_copy leaving_copies[2];
volatile sig_atomic_t leaving_in_use = 0;
volatile sig_atomic_t program_row = 0;
volatile sig_atomic_t program_col = 0;
// A fatal signal may come while a pop-up is drawn: the pen, G0 and the cursor's
// visibility that drawing may have left go back to their defaults before the
// program's modes, and the cursor back where the program has it.
volatile sig_atomic_t drawing_over = 0;
volatile sig_atomic_t drawing_on_alternate_screen = 0;
const char ALTERNATE_SCREEN_LEFT[] = "\x1b[?1047l";
const char DRAWING_UNDONE[] = "\x1b[m\x1b(B\x0f\x1b[?25h";

char own_settings_undo[terminal::OWN_SETTINGS_MAX];
volatile sig_atomic_t own_settings_undo_length = 0;

const int FATAL_SIGNALS[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGPIPE};
struct sigaction saved_actions[std::size(FATAL_SIGNALS)];
struct sigaction saved_winch;
// The signal mask from before start, and that mask with resizes let in.
sigset_t saved_mask;
sigset_t input_wait_mask;

const char NO_TERMINAL[] = "The full-screen display needs a terminal on standard input and output";
const char UNKNOWN_TYPE[] = "The terminal type is unknown (set TERM)";
const char NO_CURSOR_PLACING[] = "The terminal cannot place its cursor (set TERM to the terminal's type)";

// The terminal's string for a terminfo capability, null when it has none (tigetstr
// tells "absent" and "not a string" apart; neither is usable here).
const char* capability(const char* name) {
    char* text = tigetstr(const_cast<char*>(name));
    return text == reinterpret_cast<char*>(-1) ? nullptr : text;
}

void add_text(const char* text, char* bytes, size_t& length) {
    if (!text) return;
    size_t n = std::strlen(text);
    if (length + n > sizeof restore_bytes) return;
    std::memcpy(bytes + length, text, n);
    length += n;
}

void add_restore(const char* name) { add_text(capability(name), restore_bytes, restore_length); }

// Safe in a signal handler; the write may come out short.
void write_out(const char* bytes, size_t length) {
    for (size_t sent = 0; sent < length;) {
        ssize_t n = write(STDOUT_FILENO, bytes + sent, length - sent);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        sent += size_t(n);
    }
}

void write_leaving_bytes(bool place_cursor) {
    const leaving_copy& c = leaving_copies[leaving_in_use];
    write_out(c.on_screen, c.on_screen_length);
    if (c.place_cursor || place_cursor) {
        char place[CURSOR_PLACEMENT_MAX];
        write_out(place, cursor_placement(program_row, program_col, place));
    }
    write_out(c.after, c.after_length);
}

void write_own_settings_undo() { write_out(own_settings_undo, size_t(own_settings_undo_length)); }

void on_fatal_signal(int sig) {
    // Async-signal-safe calls only.
    if (passing_through) {
        if (drawing_over && drawing_on_alternate_screen)
            write_out(ALTERNATE_SCREEN_LEFT, sizeof ALTERNATE_SCREEN_LEFT - 1);
        if (drawing_over) write_out(DRAWING_UNDONE, sizeof DRAWING_UNDONE - 1);
        write_leaving_bytes(drawing_over);
    } else {
        write_out(restore_bytes, restore_length);
    }
    write_own_settings_undo();
    tcsetattr(STDIN_FILENO, TCSANOW, &saved_modes);
    signal(sig, SIG_DFL);
    raise(sig);
}

void on_resize(int) { resized = 1; }

void stop_at_exit() {
    if (active_terminal) active_terminal->stop();
}

sigset_t resize_only() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGWINCH);
    return set;
}

void install_handlers() {
    struct sigaction action = {};
    action.sa_handler = on_fatal_signal;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(FATAL_SIGNALS); ++i)
        sigaction(FATAL_SIGNALS[i], &action, &saved_actions[i]);
    struct sigaction winch = {};
    winch.sa_handler = on_resize;
    sigemptyset(&winch.sa_mask);
    sigaction(SIGWINCH, &winch, &saved_winch);
    // A resize is taken only inside the wait for input (see wait_mask).
    sigset_t resize = resize_only();
    sigprocmask(SIG_BLOCK, &resize, &saved_mask);
    input_wait_mask = saved_mask;
    sigdelset(&input_wait_mask, SIGWINCH);
}

void remove_handlers() {
    for (size_t i = 0; i < std::size(FATAL_SIGNALS); ++i)
        sigaction(FATAL_SIGNALS[i], &saved_actions[i], nullptr);
    // The old handler is back before a resize still pending is let through to it.
    sigaction(SIGWINCH, &saved_winch, nullptr);
    if (!sigismember(&saved_mask, SIGWINCH)) {
        sigset_t resize = resize_only();
        sigprocmask(SIG_UNBLOCK, &resize, nullptr);
    }
}

// `t` holds the terminal from now on: given back at exit and on a fatal signal.
void hold(terminal* t) {
    active_terminal = t;
    static bool exit_hook = false;
    if (!exit_hook) {
        std::atexit(stop_at_exit);
        exit_hook = true;
    }
    install_handlers();
}

bool window_size(int& rows, int& cols) {
    struct winsize ws;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return false;
    rows = ws.ws_row;
    cols = ws.ws_col;
    return true;
}

}  // namespace

const char* terminal_problem() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return NO_TERMINAL;
    int error = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) return UNKNOWN_TYPE;
    const char* problem = capability("cup") ? nullptr : NO_CURSOR_PLACING;
    del_curterm(cur_term);
    return problem;
}

const char* terminal_size_problem_now(size_rule size_problem) {
    int rows = 0, cols = 0;
    return window_size(rows, cols) ? size_problem(rows, cols) : nullptr;
}

terminal::~terminal() { stop(); }

const char* terminal::start(size_rule size_problem) {
    if (active_terminal) return "The terminal is already in use by the display";
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return NO_TERMINAL;
    int rows = 0, cols = 0;
    if (window_size(rows, cols)) {
        if (const char* problem = size_problem(rows, cols)) return problem;
    }
    if (tcgetattr(STDIN_FILENO, &saved_modes) != 0) return "The terminal's modes cannot be read";

    // The glyphs go out in the user's character encoding (UTF-8 on any modern system).
    std::setlocale(LC_CTYPE, "");
    std::fflush(stdout);
    active_screen = newterm(nullptr, stdout, stdin);
    if (!active_screen) return UNKNOWN_TYPE;
    set_term(active_screen);
    const char* problem = size_problem(LINES, COLS);
    if (!problem && !capability("cup")) problem = NO_CURSOR_PLACING;
    if (problem) {
        endwin();
        delscreen(active_screen);
        active_screen = nullptr;
        tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_modes);
        return problem;
    }
    raw();
    noecho();
    nonl();
    keypad(stdscr, FALSE);  // keys are decoded from the raw bytes
    intrflush(stdscr, FALSE);

    restore_length = 0;
    add_restore("sgr0");
    add_restore("cnorm");
    add_restore("rmcup");

    hold(this);
    return nullptr;
}

const char* terminal::start_pass_through() {
    if (active_terminal) return "The terminal is already in use by the display";
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return NO_TERMINAL;
    if (tcgetattr(STDIN_FILENO, &saved_modes) != 0) return "The terminal's modes cannot be read";
    std::setlocale(LC_CTYPE, "");
    std::fflush(stdout);
    int error = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) return UNKNOWN_TYPE;
    if (!capability("cup")) {
        del_curterm(cur_term);
        return NO_CURSOR_PLACING;
    }
    struct termios raw = saved_modes;
    cfmakeraw(&raw);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &raw);

    // The program underneath owns the terminal's state; what it leaves set is undone
    // as the session says.
    leaving_copies[0] = leaving_copies[1] = {};
    leaving_in_use = 0;
    drawing_over = 0;
    passing_through = true;

    hold(this);
    return nullptr;
}

uint8_t terminal::erase_character() const {
    const cc_t erase = saved_modes.c_cc[VERASE];
    return erase == _POSIX_VDISABLE ? 0x7F : uint8_t(erase);
}

void terminal::set_leaving_bytes(const leaving_bytes& bytes) {
    leaving_copy& c = leaving_copies[1 - leaving_in_use];
    // The bytes are far shorter than the room for them; were they not, none would go
    // rather than a sequence cut short.
    bool fit = bytes.on_screen.size() <= LEAVING_PART_MAX && bytes.after.size() <= LEAVING_PART_MAX;
    c.on_screen_length = fit ? bytes.on_screen.size() : 0;
    c.after_length = fit ? bytes.after.size() : 0;
    std::memcpy(c.on_screen, bytes.on_screen.data(), c.on_screen_length);
    std::memcpy(c.after, bytes.after.data(), c.after_length);
    c.place_cursor = fit && bytes.place_cursor;
    // A handler sees the new copy only once it is whole.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    leaving_in_use = 1 - leaving_in_use;
}

void terminal::set_program_cursor(int row, int col) {
    program_row = row;
    program_col = col;
}

void terminal::set_drawing_over(bool drawing, bool on_alternate_screen) {
    drawing_on_alternate_screen = drawing && on_alternate_screen ? 1 : 0;
    drawing_over = drawing ? 1 : 0;
}

void terminal::undo_own_settings_at_stop(const std::string& bytes) {
    own_settings_undo_length = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    size_t n = std::min(bytes.size(), sizeof own_settings_undo);
    std::memcpy(own_settings_undo, bytes.data(), n);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    own_settings_undo_length = sig_atomic_t(n);
}

void terminal::stop() {
    if (active_terminal != this) return;
    remove_handlers();
    if (passing_through) {
        // What is on the screen is the program's, and stays; the modes it left set go.
        write_leaving_bytes(false);
        write_own_settings_undo();
        own_settings_undo_length = 0;
        tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_modes);
        del_curterm(cur_term);
        passing_through = false;
        active_terminal = nullptr;
        return;
    }
    curs_set(1);
    endwin();
    delscreen(active_screen);
    active_screen = nullptr;
    write_own_settings_undo();
    own_settings_undo_length = 0;
    tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_modes);
    active_terminal = nullptr;
}

bool terminal::active() const { return active_terminal == this; }

int terminal::rows() const {
    if (!active()) return 0;
    if (!passing_through) return LINES;
    int rows = 0, cols = 0;
    return window_size(rows, cols) ? rows : 0;
}

int terminal::cols() const {
    if (!active()) return 0;
    if (!passing_through) return COLS;
    int rows = 0, cols = 0;
    return window_size(rows, cols) ? cols : 0;
}

bool terminal::take_resize() {
    if (!resized || !active()) return false;
    resized = 0;
    int rows = 0, cols = 0;
    if (!passing_through && window_size(rows, cols)) resize_term(rows, cols);
    return true;
}

void terminal::take_in_wait(int sig) {
    if (!active()) return;
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_BLOCK, &set, nullptr);
    sigdelset(&input_wait_mask, sig);
}

const sigset_t* terminal::wait_mask() const { return active() ? &input_wait_mask : nullptr; }

bool full_screen_active() { return active_terminal != nullptr; }

}  // namespace host
