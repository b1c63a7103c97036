// The emulated PC's host for the real programs: this process and its terminal.
//
// End-program ends the process with the program's exit code, the terminal given back
// first.  Keep-process goes on with a session: the resident program stays in this
// process, and the command given (by default the user's shell) runs under it in a
// pseudo-terminal until it ends, and the process with it.  Teletype output goes to standard output as plain text
// while no full-screen display runs (it shows on the emulated screen anyway), so
// that sign-on and error messages reach the user.  Keys come from the real keyboard
// through a full-screen display of the PC, started by the program or, at the first
// wait for a key, by the host itself.  Row 24's use by a pop-up reaches the display,
// and, in a session, the session.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/display/full_screen.h"
#include "host/session/resident_card.h"
#include "host/session/session.h"
#include "host/teletype_echo.h"
#include "pc/host.h"
#include "pc/machine.h"

namespace host {

class terminal_host : public pc::host {
public:
    // `program_name` leads the message of a terminal that cannot show the PC.
    explicit terminal_host(const char* program_name);
    ~terminal_host() override;
    terminal_host(const terminal_host&) = delete;
    terminal_host& operator=(const terminal_host&) = delete;

    // Shows machine m's screen in the terminal and reads its keys there.  Null once
    // it does (or already did), otherwise why it cannot (nothing is changed then).
    const char* start_full_screen(pc::machine& m);
    // What runs under the program once it stays resident (empty: the user's shell),
    // and what the program tells that session about itself.
    void set_session_command(std::vector<std::string> command);
    void set_resident_card(const resident_card& card);
    // Gives the terminal back exactly as it was.
    void stop_full_screen();

    [[noreturn]] void end_program(pc::machine& m, int exit_code) override;
    [[noreturn]] void keep_process(pc::machine& m, int exit_code, uint16_t paragraphs) override;
    void poll_keys(pc::machine& m) override;
    void wait_for_key(pc::machine& m) override;
    void teletype_output(uint8_t ch) override;
    void bottom_row_in_use(bool in_use) override;
    void program_interrupted(bool interrupted) override;
    // In a session, the text before the cursor on the program's screen.
    int text_before_cursor(uint8_t* text, int room) override;

private:
    [[noreturn]] void refuse(const char* problem, const std::string& detail = "");

    const char* program_name_;
    std::vector<std::string> session_command_;
    resident_card resident_card_;
    std::unique_ptr<full_screen> screen_;
    // Once the program stays resident: the terminal passed through to the program
    // underneath, and the session that runs it.
    std::unique_ptr<terminal> passed_through_;
    std::unique_ptr<session> session_;
    bool bottom_row_in_use_ = false;
    teletype_echo echo_{stdout};
};

}  // namespace host
