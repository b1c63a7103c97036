/*
 * Routes the emulated PC's requests for keys, text and an ending to a full-screen display or to a
 * session. Until the program stays resident, keys come from screen_, which the first wait starts
 * if need be. keep_process() stops that display, then builds passed_through_ and session_ on top
 * of it, and from then on session_ is asked first. refuse() and end_program() both call
 * stop_full_screen() before std::exit.
 */
#include "host/terminal_host.h"

#include <cstdio>
#include <cstdlib>

#include "host/session/session.h"
#include "host/teletype_echo.h"
#include "host/terminal/terminal.h"

namespace host {

// Keeps the pointer, not a copy: the string must outlive this object.
terminal_host::terminal_host(const char* program_name) : program_name_(program_name) {}

terminal_host::~terminal_host() { stop_full_screen(); }

const char* terminal_host::start_full_screen(pc::machine& m) {
    if (screen_ && screen_->active()) return nullptr;
    screen_ = std::make_unique<full_screen>(m);
    if (const char* problem = screen_->start()) {
        screen_.reset();
        return problem;
    }
    // bottom_row_in_use() may have been called before there was a display, so the remembered value
    // is applied now.
    screen_->screen().set_bottom_row_shown(bottom_row_in_use_);
    return nullptr;
}

void terminal_host::stop_full_screen() {
    if (screen_) screen_->stop();
    screen_.reset();
    // Stopped but not destroyed, since session_ was built on this object.
    if (passed_through_) passed_through_->stop();
}

void terminal_host::set_session_command(std::vector<std::string> command) {
    session_command_ = std::move(command);
}

void terminal_host::set_resident_card(const resident_card& card) { resident_card_ = card; }

void terminal_host::refuse(const char* problem, const std::string& detail) {
    // Comes before the message, which would otherwise be written while the full screen still holds
    // the terminal.
    stop_full_screen();
    if (detail.empty())
        std::fprintf(stderr, "%s: %s\n", program_name_, problem);
    else
        std::fprintf(stderr, "%s: %s (%s)\n", program_name_, problem, detail.c_str());
    std::exit(1);
}

void terminal_host::end_program(pc::machine&, int exit_code) {
    stop_full_screen();
    std::exit(exit_code);
}

void terminal_host::keep_process(pc::machine& m, int, uint16_t) {
    // A full-screen display started earlier (a key wait before staying resident)
    // gives way to the program underneath.
    stop_full_screen();
    passed_through_ = std::make_unique<terminal>();
    if (const char* problem = passed_through_->start_pass_through()) refuse(problem);
    std::vector<std::string> command = session_command_;
    if (command.empty()) command = default_session_command();
    session_ = std::make_unique<session>(m, *passed_through_, command, resident_card_);
    if (const char* problem = session_->start()) refuse(problem, session_->problem_detail());
    // It runs until the program in it ends, and the process with it.
    session_->run();
}

void terminal_host::poll_keys(pc::machine& m) {
    if (session_)
        session_->poll_keys();
    else if (screen_)
        screen_->keyboard().poll(m);
}

void terminal_host::wait_for_key(pc::machine& m) {
    if (session_) {
        session_->wait_for_key();
        return;
    }
    // Keys are typed on the full screen; without a terminal for it nothing will ever
    // come, so the program ends instead of waiting for ever.
    if (!screen_) {
        // refuse() does not return, so screen_ is set once this is passed.
        if (const char* problem = start_full_screen(m)) refuse(problem);
    }
    screen_->keyboard().wait_for_key(m);
}

void terminal_host::teletype_output(uint8_t ch) {
    if (!full_screen_active()) echo_.put(ch);
}

void terminal_host::bottom_row_in_use(bool in_use) {
    bottom_row_in_use_ = in_use;
    if (screen_) screen_->screen().set_bottom_row_shown(in_use);
    if (session_) session_->bottom_row_in_use(in_use);
}

void terminal_host::program_interrupted(bool interrupted) {
    if (session_) session_->program_interrupted(interrupted);
}

int terminal_host::text_before_cursor(uint8_t* text, int room) {
    // The qualified name calls the base class's version directly; a plain call would enter this
    // override again without end.
    return session_ ? session_->text_before_cursor(text, room) : pc::host::text_before_cursor(text, room);
}

}  // namespace host
