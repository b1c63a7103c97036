// The guard between what a program writes to its terminal and the terminal model
// (libvterm 0.1.4), whose parser and state have faults that a program's bytes reach:
// a control sequence of more than 16 parameters writes past its array, a long number
// overflows, a repeat (REP) of a glyph of no width never ends, a control character
// written in UTF-8 has the width -1 and walks the cursor off the screen, a status
// request for a setting it does not know crashes its reply, a string
// whose ESC ends one write reads before the next, and a cursor saved before the
// screen shrank is restored below it.
//
// The guard reads the bytes with the same recogniser libvterm uses, state for state,
// so it always knows what libvterm will make of the next byte.  It hands on whole
// units only (a control sequence once its final byte has come, a string once it is
// terminated, a character once its UTF-8 is complete), and within them:
// - a control sequence keeps its first 16 parameters, each at most 65535, and at most
//   15 leader and intermediate bytes (libvterm keeps no more of them either);
// - a colour selection (SGR 38 or 48) with nothing after it gets an empty argument
//   instead of reading whatever the previous sequence left;
// - a repeat is dropped when the last character drawn is a combining mark (a glyph
//   that may have no width), nothing has been drawn yet or a control came after it
//   (terminals repeat only what was printed right before);
// - a setting or reset of several modes goes as a sequence a mode (libvterm takes
//   only the first);
// - on tmux, HPR, VPR, CHT, HPB, VPB and the soft reset (DECSTR), which it does not
//   know, go,
//   and so do scroll margins it refuses, escape sequences it does not know, and CAN
//   and SUB inside a DCS past its final byte (more of the string there);
// - a string (OSC, DCS) keeps its first STRING_BYTES_MAX bytes, and a status request
//   (DCS $ q) goes only for the settings libvterm reports; APC, PM and SOS, which
//   libvterm draws as text, go nowhere where the terminal shows nothing of them;
// - text is well-formed UTF-8: a malformed sequence (one cut short by a control
//   too) becomes U+FFFD, or nothing on a terminal that shows nothing of it (tmux),
//   and a C1 control written as a character is dropped;
// - a cursor restore (ESC 8, CSI ? 1048 l, CSI ? 1049 l) after the screen has become
//   smaller than it was at the save is followed by a status request that libvterm
//   ignores but that brings the cursor back on the screen;
// - and it follows the scroll margins, so that its caller learns when a smaller
//   screen leaves them upside down.
// A stream without such faults comes out with the same meaning for libvterm, byte
// for byte where nothing was cut (numbers lose leading zeros).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "host/terminal/control_sequence.h"
#include "host/terminal/terminal_flavour.h"

namespace host {

// Learns of each control sequence, SO and SI the guard hands on, right after its
// bytes went into `out`: for state that the terminal model does not report.  On a
// terminal where a cursor waits to wrap through line feeds, it learns of those that
// come after text too, and of the first character after them.
class control_listener {
public:
    virtual ~control_listener() = default;
    virtual void on_control(const control_sequence& sequence, std::string& out) = 0;
};

class output_guard {
public:
    static constexpr size_t PARAMETERS_MAX = 16;       // what libvterm takes
    static constexpr size_t PARAMETERS_READ_MAX = 64;  // what a rendition is read from
    static constexpr uint32_t PARAMETER_VALUE_MAX = 65535;
    static constexpr size_t MARKERS_MAX = 15;  // leader or intermediate bytes
    static constexpr size_t STRING_BYTES_MAX = 256;

    output_guard(int rows, int cols);

    // Appends to `out` what the terminal model may be given of `bytes`; what is not
    // complete yet is held for the next call.
    void filter(const char* bytes, size_t length, std::string& out);
    // The model's screen has a new size.  True when its scroll margins, which
    // libvterm cuts to the new size, now hold no row or column (libvterm would scroll
    // a negative number of lines): the caller sets them anew.
    bool resize(int rows, int cols);

    // Told of every control handed on from now on (null: nobody).
    void set_listener(control_listener* listener) { listener_ = listener; }
    // The terminal the output goes to, where terminals differ on what it means.
    void set_flavour(terminal_flavour flavour) { flavour_ = flavour; }
    // How many of the bytes taken so far belong to a unit not complete yet (held,
    // or being dropped): the bytes since the last whole unit.
    size_t bytes_in_unit() const { return bytes_in_unit_; }
    // Text came last, after the last control that moves or may move the cursor (a
    // change of pen or character set does not, nor an erase where the terminal keeps
    // the wait): a cursor parked past the last column by that text still waits to wrap.
    bool text_last() const { return text_last_; }
    // The first row of the scroll margins.
    int margin_top() const { return top_; }
    // One past the last row of the scroll margins.
    int margin_bottom() const { return bottom_ > -1 ? bottom_ : rows_; }
    // Top and bottom margins other than the screen's own edges are set.
    bool row_margins_set() const { return top_ != 0 || bottom_ != -1; }

private:
    enum class state : uint8_t {
        ground,
        escape,
        csi_leader,
        csi_parameters,
        csi_markers,
        csi_ignored,  // a control sequence gone wrong, which terminals drop up to its final byte
        string,
        string_escape,
    };

    using parameter = control_parameter;

    void take(uint8_t byte, std::string& out);
    bool dcs_goes_on_through_escape() const;
    bool dcs_past_final_byte() const;
    bool string_is_safe() const;
    void take_text(uint8_t byte, std::string& out);
    void cut_utf8(uint8_t byte, std::string& out);
    void take_utf8_dropping_malformed(uint8_t byte, std::string& out);
    bool decoded(uint32_t& cp) const;
    void take_escape(uint8_t byte, std::string& out);
    void take_csi(uint8_t byte, std::string& out);
    void start_csi();
    void finish_csi(uint8_t final_byte, std::string& out);
    bool sgr_reads_past_its_end() const;
    bool leaves_cursor_be(uint8_t final_byte) const;
    bool code_point(uint32_t cp, const char* bytes, size_t length, std::string& out);
    void set_margins(uint8_t final_byte);
    bool margins_refused() const;
    bool reads_sub_parameters(uint8_t final_byte) const;
    bool known_designation(uint8_t c) const;
    void drop_sub_parameter_groups();
    void saved_cursor();
    void restored_cursor(std::string& out);
    void text_comes(std::string& out);
    bool line_fed(bool after_text);
    void tell(control_sequence::kind_t kind, uint8_t final_byte, const char* leader, const char* markers,
              size_t start, bool after_text, std::string& out);

    state state_ = state::ground;
    // The escape sequence, string or control sequence markers collected so far.
    std::string held_;
    size_t intermediates_ = 0;

    // A control sequence: leader bytes, parameters, intermediate bytes.
    std::string leader_;
    std::string markers_;
    parameter parameters_[PARAMETERS_READ_MAX] = {};
    size_t parameter_count_ = 0;
    bool parameters_full_ = false;

    // UTF-8 of a character not complete yet.
    char utf8_[6] = {};
    size_t utf8_length_ = 0;
    size_t utf8_needed_ = 0;
    bool left_right_margins_ = false;  // DECLRMM (?69) is on
    bool control_in_unit_ = false;     // a control came inside the sequence being read
    // The sequence being read: the digits of its parameter so far (stopped at 32
    // bits), and whether a parameter went past that or has sub-parameters.
    uint64_t digits_value_ = 0;
    bool parameter_out_of_range_ = false;
    bool sub_parameters_ = false;
    size_t parameter_bytes_ = 0;  // the sequence's digits, colons and semicolons
    bool utf8_interrupted_ = false;  // an escape sequence came in the middle (tmux goes on after it)

    bool repeatable_ = false;  // the last glyph drawn surely has a width
    // The scroll margins as libvterm keeps them: first row and column, and the end
    // row and column, -1 for the screen's own.
    int top_ = 0;
    int bottom_ = -1;
    int left_ = 0;
    int right_ = -1;
    int rows_;
    int cols_;
    int rows_at_save_;
    int cols_at_save_;
    control_listener* listener_ = nullptr;
    terminal_flavour flavour_ = terminal_flavour::other;
    size_t bytes_in_unit_ = 0;
    bool text_last_ = false;
    // Only line feeds (LF, VT, FF, IND) or reverse indexes came since text_last_ was
    // last true: on tmux a cursor waiting to wrap waits on through them.
    bool lines_fed_after_text_ = false;
    bool joiner_held_ = false;  // a zero width joiner waits for the next character (tmux)
};

}  // namespace host
