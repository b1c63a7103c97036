// The program run under the resident one, in a pseudo-terminal, passed through to
// the real terminal.
#include "host/session.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "host/pc_look.h"
#include "host/terminal_probe.h"
#include "host/resident_kernels.h"
#include "pc/bios_video.h"
#include "platform/pc_keys.h"
#include "platform/pc_services.h"
#include "platform/platform.h"
#include "platform/text_modes.h"

namespace host {

const char SMALL_TERMINAL_NOTICE[] = "Kelvane Dictionary: the window needs a terminal of 80 x 24 or more";

namespace {

const int DEFAULT_ROWS = 24;
const int DEFAULT_COLS = 80;
// A program that writes without pause is read for at most this long before the
// keyboard is looked at again.
const int64_t READ_SLICE_MS = 16;
// How long the terminal is given to say where its cursor is, at the start.
const int CURSOR_REPORT_WAIT_MS = 500;
// How long the program's last output is read for once it has ended (a process it
// left behind may write on for ever).
const int64_t LAST_OUTPUT_MS = 250;
// Output of a unit that never ends (a string without its terminator) goes on to the
// terminal once this much of it has come.
const size_t UNIT_TAIL_MAX = 1 << 20;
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

void watch_child() {
    struct sigaction action = {};
    action.sa_handler = on_child;
    action.sa_flags = SA_NOCLDSTOP;
    sigemptyset(&action.sa_mask);
    sigaction(SIGCHLD, &action, nullptr);
}

void write_all(int fd, const char* bytes, size_t length) {
    while (length > 0) {
        ssize_t n = ::write(fd, bytes, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the terminal has gone; the next read says so
        bytes += n;
        length -= size_t(n);
    }
}

bool utf8_locale() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

int size_or(int value, int fallback) { return value > 0 ? value : fallback; }

// The kernels this process has resident, with those it runs under itself.  A chain
// of kernels answers the installation query with the top one's identifier when
// asked for one none of them has.
std::vector<uint16_t> resident_kernels(pc::machine& m) {
    std::vector<uint16_t> ids = m.settings().resident_kernel_ids;
    kel::regs r;
    r.set_ah(kel::KEYBOARD_INSTALLED_QUERY);
    r.cx = 0;
    kel::int86(kel::KEYBOARD_SERVICE, r);
    bool answered = r.ax != uint16_t(kel::KEYBOARD_INSTALLED_QUERY << 8);
    if (answered && std::find(ids.begin(), ids.end(), r.ax) == ids.end()) ids.push_back(r.ax);
    return ids;
}

}  // namespace

std::vector<std::string> default_session_command() {
    const char* shell = std::getenv("SHELL");
    return {shell && *shell ? shell : "/bin/sh"};
}

session::session(pc::machine& m, terminal& term, std::vector<std::string> command)
    : machine_(m),
      terminal_(term),
      command_(std::move(command)),
      screen_(size_or(term.rows(), DEFAULT_ROWS), size_or(term.cols(), DEFAULT_COLS)),
      painter_(utf8_locale()),
      geometry_(view_on(screen_.rows(), screen_.cols(), false)) {}

const char* session::start() {
    // The program keeps the terminal's own type: its output goes to that terminal.
    std::vector<environment_setting> environment = {
        {RESIDENT_KERNELS_VARIABLE, format_kernel_ids(resident_kernels(machine_))},
        {"LINES", "", true},
        {"COLUMNS", "", true},
    };
    if (!std::getenv("TERM")) environment.push_back({"TERM", "xterm-256color"});
    watch_child();
    terminal_.take_in_wait(SIGCHLD);
    for (int sig : STOP_SIGNALS) {
        struct sigaction action = {};
        action.sa_handler = on_stop;
        sigemptyset(&action.sa_mask);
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
    bool reported = answers.cursor_reported;
    int row = answers.cursor_row;

    int rows = screen_.rows();
    VTermPos cursor = screen_.cursor();
    int scroll = reported ? std::clamp(row - 1 - cursor.row, 0, rows) : rows;
    painter_.begin(screen_);
    std::string lines(size_t(scroll), '\n');
    if (scroll > 0) {
        char bottom[32];
        std::snprintf(bottom, sizeof bottom, "\x1b[%d;1H", rows);
        write_all(STDOUT_FILENO, bottom, std::strlen(bottom));
        write_all(STDOUT_FILENO, lines.data(), lines.size());
    }
    if (!reported) {
        painter_.program_screen(screen_);
    } else {
        // Below the sign-on the model is blank; so is the terminal from now on.
        for (int r = cursor.row + 1; r < rows; ++r) painter_.program_row(screen_, r);
    }
    painter_.hand_back(screen_);
    painter_.flush(STDOUT_FILENO);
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
    if (!(interrupted_ && notice_shown_)) return typed_.deliver(machine_, &program, interrupted_);
    // A pop-up on a terminal too small for it closes at the next key.
    if (typed_.drop_keys(&program)) dismissing_ = true;
    return dismissing_ && machine_.push_key(ESC_KEY);
}

void session::program_interrupted(bool interrupted) {
    if (interrupted == interrupted_) return;
    interrupted_ = interrupted;
    if (interrupted)
        open_pop_up();
    else
        close_pop_up();
}

// Over a program on the main screen, the pop-up is drawn on the terminal's alternate
// screen, on a copy of the program's screen from the model: when it closes, the
// terminal shows its own main screen again, exactly as it was, whatever the model
// believes.  Over a program on the alternate screen (a terminal has only one), the
// pop-up is drawn over it and its cells are drawn again from the model.
void session::open_pop_up() {
    // Whatever the terminal may still be reading of the program's output, where it
    // and the guard disagree (a string tmux ends only at ST), is ended first, so that
    // the window is not taken as part of it.
    write_all(STDOUT_FILENO, CANCEL_PARSING, sizeof CANCEL_PARSING - 1);
    cursor_reported_ = geometry_.fits() && ask_cursor(terminal_cursor_);
    // In origin mode xterm counts rows from the scroll region's top.
    if (cursor_reported_ && screen_.modes().origin && traits_of(screen_.flavour()).cursor_report_in_region)
        terminal_cursor_.row += screen_.margin_top();
    on_alternate_screen_ = geometry_.fits() && !screen_.alternate() && terminal_painter::has_alternate_screen();
    resized_in_pop_up_ = false;
    terminal_.set_drawing_over(true, on_alternate_screen_);
    if (!on_alternate_screen_) return;
    // Onto the alternate screen first, so that a form that saves the cursor saves it
    // where the program has it.
    alternate_saves_cursor_ = painter_.enter_alternate_screen(screen_.flavour());
    painter_.begin(screen_);
    painter_.program_screen(screen_);
    painter_.flush(STDOUT_FILENO);
}

// Asks the terminal where its cursor is and waits a little for the answer; what is
// typed meanwhile is kept.
bool session::ask_cursor(VTermPos& at) {
    typed_.expect_own_cursor_report();
    write_all(STDOUT_FILENO, CURSOR_QUESTION, sizeof CURSOR_QUESTION - 1);
    int64_t until = monotonic_ms() + CURSOR_ANSWER_WAIT_MS;
    for (;;) {
        if (typed_.take_own_cursor_report(at.row, at.col)) return true;
        int64_t left = until - monotonic_ms();
        if (left <= 0) return false;
        struct pollfd p = {STDIN_FILENO, POLLIN, 0};
        if (::poll(&p, 1, int(left)) > 0) read_terminal_input();
    }
}

void session::bottom_row_in_use(bool in_use) {
    bottom_row_ = in_use;
    geometry_.bottom_row_shown = in_use;
}

void session::pass(int timeout_ms) {
    follow_terminal_size();
    if (!interrupted_) check_program_ended();
    draw();

    struct pollfd p[2] = {{STDIN_FILENO, short(typed_.holding() ? 0 : POLLIN), 0}, {-1, 0, 0}};
    // While a pop-up is open the program is not looked at: it stalls.
    if (!hung_up_ && !interrupted_) {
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

void session::follow_terminal_size() {
    if (!terminal_.take_resize()) return;
    int rows = size_or(terminal_.rows(), screen_.rows());
    int cols = size_or(terminal_.cols(), screen_.cols());
    if (rows == screen_.rows() && cols == screen_.cols()) return;
    screen_.resize(rows, cols);
    child_.resize(rows, cols);
    follow_leaving_state();
    geometry_ = view_on(rows, cols, bottom_row_);
    // A terminal may reflow its lines or take rows back from its scrollback in its own
    // way: the screen is drawn again from the model, so that both agree.
    painter_.begin(screen_);
    painter_.program_screen(screen_);
    shown_.fill(shown_cell{});
    notice_shown_ = false;
    resized_in_pop_up_ = interrupted_;
    if (!interrupted_) painter_.hand_back(screen_);
    painter_.flush(STDOUT_FILENO);
}

void session::draw() {
    if (!interrupted_) {
        view_.copy_to(machine_, screen_, geometry_);
        return;
    }
    if (!geometry_.fits()) {
        if (!notice_shown_) {
            painter_.begin(screen_);
            painter_.notice(geometry_.term_rows - 1, SMALL_TERMINAL_NOTICE);
            painter_.place_cursor(geometry_.term_rows - 1, 0, false);
            notice_shown_ = true;
        }
        painter_.flush(STDOUT_FILENO);
        return;
    }
    view_cells pc_now;
    read_pc_cells(machine_, pc_now);
    plan_overlay(geometry_, pc_now, view_.put(), false, &screen_, shown_, runs_);
    bool mono = pc::video_mode(machine_) == kel::MONO_TEXT_MODE;
    painter_.begin(screen_);
    for (const overlay_run& run : runs_) {
        int row = geometry_.top + run.row;
        int col = geometry_.left + run.col;
        if (run.pc)
            painter_.pc_cells(row, col, &pc_now[size_t(geometry_.pc_row(run.row) * kel::TEXT_COLUMNS + run.col)], run.length, mono);
        else
            paint_program_run(run);
    }
    // The cursor where the BIOS has it, when its row is shown.
    pc::cursor_pos cursor = pc::get_page_cursor(machine_, 0);
    bool visible = cursor_visibility(pc::bda_word(machine_, pc::BDA_CURSOR_SHAPE), mono) > 0;
    int shown_row = -1;
    for (int r = 0; r < geometry_.rows(); ++r)
        if (geometry_.pc_row(r) == cursor.row) shown_row = r;
    if (shown_row < 0 || cursor.col >= kel::TEXT_COLUMNS) visible = false, shown_row = 0;
    painter_.place_cursor(geometry_.top + shown_row, geometry_.left + std::min<int>(cursor.col, kel::TEXT_COLUMNS - 1), visible);
    painter_.flush(STDOUT_FILENO);
}

void session::paint_program_run(const overlay_run& run, bool closing) {
    int row = geometry_.top + run.row;
    if (run.whole_row)
        painter_.program_row(screen_, row, closing);
    else
        painter_.program_cells(screen_, row, geometry_.left + run.col, run.length, run.whole_at_start, run.whole_at_end);
}

void session::close_pop_up() {
    if (on_alternate_screen_) {
        painter_.begin(screen_);
        painter_.leave_alternate_screen(alternate_saves_cursor_);
        // After a resize the main screen too is drawn again from the model, as while no
        // pop-up is open, so that both agree.
        if (resized_in_pop_up_) painter_.program_screen(screen_);
        shown_.fill(shown_cell{});
        notice_shown_ = false;
    } else if (notice_shown_) {
        painter_.program_row(screen_, geometry_.term_rows - 1);
        notice_shown_ = false;
    } else {
        view_cells pc_now;
        read_pc_cells(machine_, pc_now);
        plan_overlay(geometry_, pc_now, view_.put(), true, &screen_, shown_, runs_);
        // Closing draws every cell the window had: a row may run on into the next.
        for (const overlay_run& run : runs_) paint_program_run(run, true);
    }
    bool cursor_in_place = on_alternate_screen_ && alternate_saves_cursor_ && !resized_in_pop_up_;
    on_alternate_screen_ = false;
    dismissing_ = false;
    // The cursor goes back where the terminal had it, unless a resize moved it since.
    painter_.hand_back(screen_, cursor_reported_ && !resized_in_pop_up_ ? &terminal_cursor_ : nullptr,
                       cursor_in_place);
    painter_.flush(STDOUT_FILENO);
    terminal_.set_drawing_over(false);
    view_.invalidate();
}

void session::read_terminal_input() {
    // Every byte may complete a key: no more bytes than the decoder can hold keys.
    uint8_t bytes[DECODED_KEYS_MAX];
    ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) {
        // The terminal has gone: nothing will ever be typed again.
        terminal_.stop();
        std::fprintf(stderr, "The terminal has closed\n");
        std::exit(1);
    }
    typed_.take(bytes, size_t(n));
}

void session::read_program_output() {
    char buffer[65536];
    int64_t until = monotonic_ms() + READ_SLICE_MS;
    for (;;) {
        ssize_t n = ::read(child_.master(), buffer, sizeof buffer);
        if (n > 0) {
            pass_through(buffer, size_t(n));
            if (monotonic_ms() >= until) return;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return;
        // EIO: every holder of the program's side has closed it.
        hung_up_ = true;
        return;
    }
}

void session::pass_through(const char* bytes, size_t length) {
    // The terminal has the bytes before the model takes them in, so that the two work
    // side by side.
    screen_.take(bytes, length);
    write_whole_units(bytes, length);
    screen_.apply();
    // The terminal's answers to the program's questions for the cursor come back as
    // input, and must not be read as keys.
    typed_.expect_cursor_reports(screen_.take_cursor_reports_asked());
    follow_leaving_state();
}

// The terminal keeps what undoes the program's modes up to date, for a signal that
// may end the process at any moment; the bytes are made again only when the modes
// changed.
void session::follow_leaving_state() {
    leaving_state now = leaving_state_of(screen_);
    if (!(now == leaving_)) {
        leaving_ = now;
        terminal_.set_leaving_bytes(leaving_bytes_for(now));
    }
    VTermPos at = screen_.cursor();
    terminal_.set_program_cursor(at.row, at.col);
}

void session::write_whole_units(const char* bytes, size_t length) {
    // Up to the end of the last whole unit now; the rest once it is whole.
    size_t held = std::min(screen_.bytes_in_unit(), unit_tail_.size() + length);
    if (held > UNIT_TAIL_MAX) held = 0;
    size_t from_tail = unit_tail_.size();
    size_t whole = from_tail + length - held;
    if (whole <= from_tail) {
        unit_tail_.append(bytes, length);
        return;
    }
    write_all(STDOUT_FILENO, unit_tail_.data(), from_tail);
    write_all(STDOUT_FILENO, bytes, whole - from_tail);
    unit_tail_.assign(bytes + (whole - from_tail), held);
}

void session::write_program_input() {
    std::string& pending = screen_.to_program();
    while (!pending.empty() && !hung_up_) {
        ssize_t n = ::write(child_.master(), pending.data(), pending.size());
        if (n > 0) {
            pending.erase(0, size_t(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return;  // the rest goes when the program reads
        pending.clear();                       // nobody will read it
        return;
    }
    if (hung_up_) pending.clear();
}

void session::stop_for_signal(int sig) {
    if (interrupted_) {
        interrupted_ = false;
        close_pop_up();
    }
    give_terminal_back(false);
    // Ends as the signal would have ended it.
    signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
    std::exit(128 + sig);
}

void session::finish(int status) {
    drain_program_output();
    give_terminal_back(true);
    std::exit(status);
}

// What the program wrote before it ended and is still queued goes to the terminal
// first.  The program's side is held open, so the queue ends in "nothing yet", not
// in the end of the terminal.
void session::drain_program_output() {
    char buffer[65536];
    int64_t until = monotonic_ms() + LAST_OUTPUT_MS;
    while (!hung_up_ && monotonic_ms() < until) {
        ssize_t n = ::read(child_.master(), buffer, sizeof buffer);
        if (n > 0) {
            pass_through(buffer, size_t(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        return;
    }
}

void session::give_terminal_back(bool program_ended) {
    // A unit the program never finished stays unwritten: the terminal would take
    // what undoes the modes, and what the shell writes next, as more of it.
    unit_tail_.clear();
    follow_leaving_state();
    if (program_ended) give_back_typed_ahead();
    terminal_.stop();
}

// Keys typed after the program's last read: what it left queued in its terminal and
// what was still on the way to it.  Without keldict they would have stayed in the
// terminal for the shell that started it; they are put back there (TIOCSTI, while
// the terminal is still raw, so that it takes them as they are; a kernel that
// forbids it keeps them from coming back, and nothing else changes).
void session::give_back_typed_ahead() {
    std::string keys = child_.take_unread_input();
    keys += screen_.to_program();
    screen_.to_program().clear();
    keys += typed_.take_unread_keys();
    for (char c : keys)
        if (::ioctl(STDIN_FILENO, TIOCSTI, &c) != 0) break;
}

}  // namespace host
