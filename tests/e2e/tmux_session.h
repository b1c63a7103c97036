// A program run in a private tmux server, driven as a person would: keys sent with
// send-keys, the screen read back with capture-pane.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

class tmux_session {
public:
    // Starts `command` (run by sh) in a detached session of cols x rows.
    tmux_session(const std::string& command, int cols, int rows);
    // The same, as one session of several in the server on socket `server` (tmux -L),
    // which the first of them starts; every command then names this session.  Its pane
    // stays when its program ends (#{pane_dead}, #{pane_dead_status}).
    tmux_session(const std::string& command, int cols, int rows, const std::string& server);
    // Kills the private server and everything in it, or this session of a shared one
    // (the server ends with its last session).
    ~tmux_session();
    tmux_session(const tmux_session&) = delete;
    tmux_session& operator=(const tmux_session&) = delete;

    bool started() const { return started_; }
    // Keys in tmux's names ("Left", "Escape", "F1", "C-c") or literal text with -l.
    void send_keys(const std::vector<std::string>& keys);
    void send_text(const std::string& text);
    // Gives the window a new size, as a user resizing the terminal would.
    void resize(int cols, int rows);
    // Sends `signal` to the processes the session's shell started.
    void signal_children(int signal);
    // The visible screen, one string per row (UTF-8, trailing blanks removed).
    std::vector<std::string> screen();
    // The visible screen with its colours and renditions as SGR sequences, as tmux
    // keeps them (capture-pane -e).
    std::string screen_with_attributes();
    // Rows kept in the window's scrollback.
    int history_size();
    // Where the cursor is: column and row.
    std::pair<int, int> cursor();
    // A format of tmux's expanded for the pane ("#{alternate_on}"), as display -p
    // gives it, without its line end.
    std::string pane_format(const std::string& format);
    // Pastes `text` as a terminal pastes (bracketed when the program asked for it).
    void paste(const std::string& text);
    // Sends bytes as the terminal's input, exactly (send-keys -H).
    void send_bytes(const std::string& bytes);
    // Waits until `done` holds for the screen; false when it has not after `seconds`
    // (the screen is then in last_screen()).
    bool wait_until(const std::function<bool(const std::vector<std::string>&)>& done,
                    double seconds = 10.0);
    // Waits until some row contains `text`.
    bool wait_for(const std::string& text, double seconds = 10.0);
    const std::vector<std::string>& last_screen() const { return last_; }
    std::string last_screen_text() const;
    // Any tmux command aimed at this session's pane ("capture-pane", "-p -J"), its
    // output as tmux printed it.
    std::string command(const std::string& name, const std::string& arguments = "") const;

private:
    std::string tmux(const std::string& arguments) const;
    void start(const std::string& command, int cols, int rows, const std::string& name);
    std::string socket_;
    std::string target_;  // empty in a private server: its only session
    bool started_ = false;
    std::vector<std::string> last_;
};

// The row of `screen` holding `text` and the column (in characters) where it starts;
// false when no row holds it.
bool find_text(const std::vector<std::string>& screen, const std::string& text, int& row, int& col);

// `text` quoted for sh.
std::string shell_quote(const std::string& text);

}  // namespace e2e
