// The program run under the resident one, in a pseudo-terminal, passed through to
// the real terminal: the loop, and what the terminal is to show.
#include "host/session/session.h"

#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include "host/session/frame_compose.h"
#include "host/session/frame_diff.h"
#include "platform/pc_keys.h"
#include "platform/pc_services.h"
#include "platform/platform.h"

namespace host {

namespace {

const uint16_t ESC_KEY = kel::key_word(kel::scan::ESC, 0x1B);
// CAN ends a control sequence, and ST a string, in every terminal tried (tmux ends a
// DCS only at ST); in the ground state both do nothing.
const char CANCEL_PARSING[] = "\x18\x1b\\";
const char CURSOR_QUESTION[] = "\x1b[6n";
// How long the terminal is given to say where its cursor is when a pop-up opens.
const int CURSOR_ANSWER_WAIT_MS = 100;

volatile sig_atomic_t child_changed = 0;
volatile sig_atomic_t stop_signal = 0;

void on_child(int) { child_changed = 1; }
void on_stop(int sig) { stop_signal = sig; }

// Signals that end the session: taken between passes, so that a pop-up's cells are
// drawn again from the program's screen before the process goes.
const int STOP_SIGNALS[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

}  // namespace

// The program's end and the signals that end the session are flags, taken between
// passes: the wait for input ends for them.
void session::watch_signals() {
    struct sigaction action = {};
    action.sa_handler = on_child;
    action.sa_flags = SA_NOCLDSTOP;
    sigemptyset(&action.sa_mask);
    sigaction(SIGCHLD, &action, nullptr);
    terminal_.take_in_wait(SIGCHLD);
    for (int sig : STOP_SIGNALS) {
        action.sa_handler = on_stop;
        action.sa_flags = 0;
        sigaction(sig, &action, nullptr);
        terminal_.take_in_wait(sig);
    }
}

void session::run() {
    for (;;) {
        kel::regs r;
        r.set_ah(kel::KEYBOARD_READ);
        kel::int86(kel::KEYBOARD_SERVICE, r);
        pc::typed_key typed;
        if (machine_.take_typed_key(r.ax, typed))
            screen_.to_program().append(typed.bytes, typed.length);
        else if (r.ax == kel::key_word(kel::scan::BACKSPACE, 0x08))  // as the user's Backspace key erases
            screen_.to_program() += char(terminal_.erase_character());
        else
            screen_.send_key_word(r.ax);
        write_program_input();
    }
}

void session::wait_for_key() {
    for (;;) {
        if (take_typed() || machine_.key_waiting()) return;
        pass(typed_.settle_wait_ms());
    }
}

void session::poll_keys() {
    if (take_typed()) return;
    pass(0);
    take_typed();
}

bool session::take_typed() {
    std::string& program = screen_.to_program();
    bool notice_up = (popup_.kind == popup_kind::notice || popup_.kind == popup_kind::dismissing) && shown_.notice;
    if (!notice_up) return typed_.deliver(machine_, &program, popup_.kind != popup_kind::closed);
    // The notice closes at the next key, which goes no further.
    if (typed_.drop_keys(&program)) popup_.kind = popup_kind::dismissing;
    return popup_.kind == popup_kind::dismissing && machine_.push_key(ESC_KEY);
}

// The pop-up is drawn at the next pass, once it has drawn on the PC's screen.  Over
// a program on the main screen it is drawn on the terminal's alternate screen: when
// it closes, the terminal shows its own main screen again, exactly as it was,
// whatever the model believes.
void session::program_interrupted(bool interrupted) {
    if (interrupted == (popup_.kind != popup_kind::closed)) return;
    if (!interrupted) {
        close_pop_up();
        return;
    }
    // Whatever the terminal may still be reading of the program's output, where it
    // and the guard disagree (a string tmux ends only at ST), is ended first, so that
    // neither the question nor the window is taken as part of it.
    write_terminal(CANCEL_PARSING, sizeof CANCEL_PARSING - 1);
    popup_.kind = opening_kind(geometry_);
    popup_.cursor_told = geometry_.fits() && ask_cursor(popup_.told_cursor);
    popup_.on_alternate_screen = geometry_.fits() && !screen_.alternate() && terminal_painter::has_alternate_screen();
    popup_.pc.put = view_.put();
    terminal_.set_drawing_over(true, popup_.on_alternate_screen);
}

void session::close_pop_up() {
    popup_.kind = popup_kind::closed;
    show();
    // What the terminal said holds no longer once the program goes on.
    popup_ = popup_state{};
    popup_.notice = notice_.c_str();
    terminal_.set_drawing_over(false);
    view_.invalidate();
}

// Asks the terminal where its cursor is and waits a little for the answer; what is
// typed meanwhile is kept.
bool session::ask_cursor(VTermPos& at) {
    typed_.expect_own_cursor_report();
    write_terminal(CURSOR_QUESTION, sizeof CURSOR_QUESTION - 1);
    int64_t until = monotonic_ms() + CURSOR_ANSWER_WAIT_MS;
    for (;;) {
        if (typed_.take_own_cursor_report(at.row, at.col)) return true;
        int64_t left = until - monotonic_ms();
        if (left <= 0) return false;
        struct pollfd p = {STDIN_FILENO, POLLIN, 0};
        if (::poll(&p, 1, int(left)) > 0) read_terminal_input();
    }
}

void session::bottom_row_in_use(bool in_use) { geometry_.bottom_row_shown = in_use; }

void session::show() {
    if (popup_.kind != popup_kind::closed) read_pc_screen(machine_, popup_.pc);
    diff_frames(screen_, compose_frame(screen_, geometry_, popup_), shown_, painter_);
    std::string bytes = painter_.take_pending();
    write_terminal(bytes.data(), bytes.size());
}

void session::pass(int timeout_ms) {
    follow_terminal_size();
    show();
    // While a pop-up is open the program is not looked at: it stalls.
    bool paused = popup_.kind != popup_kind::closed;
    if (!paused) {
        check_program_ended();
        view_.copy_to(machine_, screen_, geometry_);
    }

    struct pollfd p[2] = {{STDIN_FILENO, short(typed_.holding() ? 0 : POLLIN), 0}, {-1, 0, 0}};
    if (!hung_up_ && !paused) {
        p[1].fd = child_.master();
        p[1].events = short(POLLIN | (screen_.to_program().empty() ? 0 : POLLOUT));
    }
    struct timespec limit = {timeout_ms / 1000, (timeout_ms % 1000) * 1000000L};
    int ready = ::ppoll(p, p[1].fd >= 0 ? 2 : 1, timeout_ms >= 0 ? &limit : nullptr, terminal_.wait_mask());
    if (stop_signal) stop_for_signal(stop_signal);
    if (ready > 0) {
        if (p[0].revents) read_terminal_input();
        if (p[1].revents & POLLOUT) write_program_input();
        if (p[1].revents & (POLLIN | POLLHUP | POLLERR)) read_program_output();
    }
    typed_.settle_if_due();
}

void session::check_program_ended() {
    if (!child_changed && !hung_up_) return;
    child_changed = 0;
    int status = 0;
    if (child_.ended(status)) finish(status);
}

// The model and the program follow the terminal's size; the next frame draws the
// screen again.
void session::follow_terminal_size() {
    if (!terminal_.take_resize()) return;
    // A size the terminal does not tell keeps the one before.
    int rows = terminal_.rows() > 0 ? terminal_.rows() : screen_.rows();
    int cols = terminal_.cols() > 0 ? terminal_.cols() : screen_.cols();
    if (rows == screen_.rows() && cols == screen_.cols()) return;
    screen_.resize(rows, cols);
    child_.resize(rows, cols);
    follow_leaving_state();
    geometry_ = view_on(rows, cols, geometry_.bottom_row_shown);
    popup_.kind = kind_after_resize(popup_.kind, geometry_);
    // The terminal has moved its cursor in its own way.
    popup_.cursor_told = false;
}

}  // namespace host
