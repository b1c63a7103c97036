// How a session begins: the program started under the resident one, with what
// keldict tells it about itself, and the terminal brought to agree with the model.
#include <langinfo.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "host/session/frame_compose.h"
#include "host/session/resident_kernels.h"
#include "host/session/session.h"
#include "host/terminal/terminal_probe.h"
#include "platform/text_modes.h"

namespace host {

namespace {

const int DEFAULT_ROWS = 24;
const int DEFAULT_COLS = 80;
// How long the terminal is given to say where its cursor is, at the start.
const int CURSOR_REPORT_WAIT_MS = 500;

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
    watch_signals();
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

}  // namespace host
