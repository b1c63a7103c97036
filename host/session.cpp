// The program run under the resident one, in a pseudo-terminal, passed through to
// the real terminal: the loop, and what the terminal is to show.
#include "host/session.h"

#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "host/frame_compose.h"
#include "host/frame_diff.h"
#include "host/resident_kernels.h"
#include "host/terminal_probe.h"
#include "platform/pc_keys.h"
#include "platform/pc_services.h"
#include "platform/platform.h"
#include "platform/text_modes.h"

namespace host {

namespace {

const int DEFAULT_ROWS = 24;
const int DEFAULT_COLS = 80;
// How long the terminal is given to say where its cursor is, at the start.
const int CURSOR_REPORT_WAIT_MS = 500;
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

bool utf8_locale() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

int size_or(int value, int fallback) { return value > 0 ? value : fallback; }

std::string notice_for(const char* product_name) {
    std::string notice = product_name ? std::string(product_name) + ": " : "";
    return notice + "the window needs a terminal of " + std::to_string(kel::TEXT_COLUMNS) + " x " +
           std::to_string(VIEW_MIN_ROWS) + " or more";
}

}  // namespace

std::vector<std::string> default_session_command() {
    const char* shell = std::getenv("SHELL");
    return {shell && *shell ? shell : "/bin/sh"};
}

session::session(pc::machine& m, terminal& term, std::vector<std::string> command, const resident_card& card)
    : machine_(m),
      terminal_(term),
      command_(std::move(command)),
      card_(card),
      notice_(notice_for(card.product_name)),
      screen_(size_or(term.rows(), DEFAULT_ROWS), size_or(term.cols(), DEFAULT_COLS)),
      painter_(utf8_locale()),
      geometry_(view_on(screen_.rows(), screen_.cols(), false)) {
    popup_.notice = notice_.c_str();
}

const char* session::start() {
    // The program keeps the terminal's own type: its output goes to that terminal.
    std::vector<uint16_t> kernels =
        card_.resident_kernels ? card_.resident_kernels(machine_) : machine_.settings().resident_kernel_ids;
    std::vector<environment_setting> environment = {
        {RESIDENT_KERNELS_VARIABLE, format_kernel_ids(kernels)},
        {"LINES", "", true},
        {"COLUMNS", "", true},
    };
    if (!std::getenv("TERM")) environment.push_back({"TERM", "xterm-256color"});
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
    if (const char* problem = child_.start(command_, screen_.rows(), screen_.cols(), environment)) return problem;
    screen_.seed_from(machine_);
    align_terminal();
    follow_leaving_state();
    view_.copy_to(machine_, screen_, geometry_);
    return nullptr;
}

// The terminal shows what was there before and, at its cursor, the sign-on that was
// just written; the model has the sign-on at its top.  The rows above the sign-on go
// into the terminal's scrollback, so that both agree and nothing is lost.  The same
// questions tell which terminal this is, and whether Alt-P would come as a key.
void session::align_terminal() {
    terminal_answers answers =
        probe_terminal(STDIN_FILENO, STDOUT_FILENO, asks_everything(std::getenv("TERM")), CURSOR_REPORT_WAIT_MS);
    // Whatever else came meanwhile was typed.
    typed_.take(reinterpret_cast<const uint8_t*>(answers.typed.data()), answers.typed.size());
    screen_.set_flavour(answers.flavour);
    terminal_.undo_own_settings_at_stop(send_meta_as_escape(answers, STDOUT_FILENO));
    shown_ = frame_at_start(screen_, geometry_, answers.cursor_reported, answers.cursor_row);
    show();
}

void session::run() {
    for (;;) {
        kel::regs r;
        r.set_ah(kel::KEYBOARD_READ);
        kel::int86(kel::KEYBOARD_SERVICE, r);
        pc::typed_key typed;
        if (machine_.take_typed_key(r.ax, typed))
            screen_.to_program().append(typed.bytes, typed.length);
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
    int rows = size_or(terminal_.rows(), screen_.rows());
    int cols = size_or(terminal_.cols(), screen_.cols());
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
