// The guard in front of the terminal model: libvterm 0.1.4's recogniser, followed
// byte for byte, handing on whole units with their faults taken out.
#include "host/session/output_guard.h"

#include <cstring>

#include <algorithm>

#include "host/terminal/combining_marks.h"

namespace host {

namespace {

const uint8_t BEL = 0x07;
const uint8_t LF = 0x0A;
const uint8_t VT = 0x0B;
const uint8_t FF = 0x0C;
const uint8_t SO = 0x0E;
const uint8_t SI = 0x0F;
const uint8_t CAN = 0x18;
const uint8_t SUB = 0x1A;
const uint8_t ESC = 0x1B;
const uint8_t DEL = 0x7F;
const uint32_t ZERO_WIDTH_JOINER = 0x200D;

const char REPLACEMENT_CHARACTER[] = "\xEF\xBF\xBD";
// A device status report of status 0 is a reply, which libvterm ignores; like every
// control sequence it handles, it ends by putting the cursor back on the screen.
const char CURSOR_ONTO_SCREEN[] = "\x1b[0n";

// SGR's colour selections and their palettes.
const uint32_t SGR_UNDERLINE = 4;
const uint32_t SGR_FOREGROUND = 38;
const uint32_t SGR_BACKGROUND = 48;
const uint32_t PALETTE_RGB = 2;
const uint32_t PALETTE_INDEXED = 5;

// DEC private modes that save (set) and restore (reset) the cursor.
const uint32_t MODE_SAVE_CURSOR = 1048;
const uint32_t MODE_ALTERNATE_SCREEN_SAVING_CURSOR = 1049;
const uint32_t MODE_LEFT_RIGHT_MARGINS = 69;
const uint32_t MODE_COLUMNS = 3;
const uint32_t MODE_ALTERNATE_SCREEN_OLD = 47;
const uint32_t MODE_ALTERNATE_SCREEN = 1047;
const size_t TMUX_PARAMETERS_MAX = 24;
const size_t TMUX_PARAMETER_BYTES_MAX = 63;  // digits, colons and semicolons

bool is_intermediate(uint8_t c) { return c >= 0x20 && c <= 0x2F; }

}  // namespace

output_guard::output_guard(int rows, int cols) : rows_(rows), cols_(cols), rows_at_save_(rows), cols_at_save_(cols) {}

bool output_guard::resize(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
    if (bottom_ > rows) bottom_ = rows;
    if (right_ > cols) right_ = cols;
    bool broken = (bottom_ > -1 ? bottom_ : rows) <= top_ || (right_ > -1 ? right_ : cols) <= left_;
    if (broken) top_ = left_ = 0, bottom_ = right_ = -1;  // as the caller's reset makes them
    return broken;
}

void output_guard::filter(const char* bytes, size_t length, std::string& out) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes);
    const uint8_t* end = p + length;
    while (p < end) {
        // Plain ASCII text, the bulk of most output, goes on in one piece.
        if (state_ == state::ground && utf8_needed_ == 0) {
            const uint8_t* run = p;
            while (p < end && *p >= 0x20 && *p < DEL) ++p;
            if (p != run) {
                text_comes(out);
                out.append(reinterpret_cast<const char*>(run), size_t(p - run));
                repeatable_ = true;
                text_last_ = true;
                bytes_in_unit_ = 0;
                continue;
            }
        }
        take(*p++, out);
        // For the terminal a character's UTF-8 ends at the first byte that cannot go
        // on with it, even where tmux takes it up again after an escape sequence.
        bool whole = (state_ == state::ground && (utf8_needed_ == 0 || utf8_interrupted_)) || control_in_unit_;
        control_in_unit_ = false;
        bytes_in_unit_ = whole ? 0 : bytes_in_unit_ + 1;
    }
    joiner_held_ = false;  // tmux forgets it at the end of what it read
}

void output_guard::tell(control_sequence::kind_t kind, uint8_t final_byte, const char* leader, const char* markers,
                        size_t start, bool after_text, std::string& out) {
    if (!listener_) return;
    control_sequence sequence{kind, final_byte, leader, markers, parameters_, kind == control_sequence::csi ? parameter_count_ : 0,
                              start, after_text};
    listener_->on_control(sequence, out);
}

// A character is about to go into `out`: the first after line feeds that came
// after text is told, for a cursor that waited to wrap through them.
void output_guard::text_comes(std::string& out) {
    if (!lines_fed_after_text_) return;
    lines_fed_after_text_ = false;
    tell(control_sequence::text_after_line_feed, 0, "", "", out.size(), false, out);
}

// A line feed (or an index, or a reverse index) came: whether it came after text or
// after more of them, on a terminal where a waiting cursor waits on through them.
bool output_guard::line_fed(bool after_text) {
    lines_fed_after_text_ = traits_of(flavour_).line_feed_keeps_wait && (after_text || lines_fed_after_text_);
    return lines_fed_after_text_;
}

void output_guard::take(uint8_t c, std::string& out) {
    if (utf8_needed_ && c < 0x80 && state_ == state::ground) cut_utf8(c, out);
    // What libvterm does with these in every state.
    if (c == 0x00 && traits_of(flavour_).repeats_only_ascii) repeatable_ = false;  // tmux forgets at any C0
    if (c == 0x00 || c == DEL) return;  // nothing
    if (c == CAN || c == SUB) {
        if (state_ == state::string && traits_of(flavour_).dcs_keeps_cancel && dcs_past_final_byte()) return;
        state_ = state::ground;  // the sequence is abandoned
        return;
    }
    if (c == ESC) {
        if (state_ == state::string) {
            state_ = state::string_escape;
            return;
        }
        // A DCS that goes on through an ESC takes a second ESC as more of it too.
        if (state_ == state::string_escape && dcs_goes_on_through_escape()) {
            if (held_.size() + 2 <= 2 + STRING_BYTES_MAX) held_ += char(ESC), held_ += char(ESC);
            state_ = state::string;
            return;
        }
        state_ = state::escape;
        held_.assign(1, char(ESC));
        intermediates_ = 0;
        return;
    }
    // Inside a string terminals take no other control: tmux and xterm pass over it,
    // st and rxvt-unicode keep it as part of the string.
    if (c < 0x20 && c != BEL && state_ == state::string) return;
    // Any other control is done at once, and a sequence around it goes on.
    if (c < 0x20 && !(c == BEL && state_ == state::string)) {
        // The terminal carries it out at once too, in the middle of the sequence: what
        // came of the sequence so far is no longer held back from it.
        if (state_ != state::ground && state_ != state::string && state_ != state::string_escape)
            control_in_unit_ = true;
        bool after_text = text_last_;
        out.push_back(char(c));
        repeatable_ = false;  // terminals repeat only what was printed right before
        // A shift of character sets leaves the cursor be, still waiting to wrap.
        if (c != BEL && c != SO && c != SI) text_last_ = false;
        if (c == SO || c == SI) tell(control_sequence::shift, c, "", "", out.size() - 1, after_text, out);
        if (c == LF || c == VT || c == FF) {
            if (line_fed(after_text)) tell(control_sequence::line_feed, c, "", "", out.size() - 1, after_text, out);
        } else if (c != BEL && c != SO && c != SI) {
            lines_fed_after_text_ = false;
        }
        return;
    }

    switch (state_) {
    case state::ground:
        take_text(c, out);
        return;
    case state::escape:
        take_escape(c, out);
        return;
    case state::csi_leader:
    case state::csi_parameters:
    case state::csi_markers:
        take_csi(c, out);
        return;
    case state::csi_ignored:
        if (c >= 0x40 && c <= 0x7E) state_ = state::ground;
        return;
    case state::string:
        if (c == BEL && (held_[1] == ']' || !traits_of(flavour_).bel_ends_only_osc)) {
            if (string_is_safe()) {
                out += held_;
                out.push_back(char(BEL));
            }
            state_ = state::ground;
        } else if (c == BEL) {
            // The string goes on; libvterm, which would end it here, never sees the BEL.
        } else if (held_.size() < 2 + STRING_BYTES_MAX) {
            held_.push_back(char(c));
        }
        return;
    case state::string_escape:
        if (c == '\\') {
            if (string_is_safe()) {
                out += held_;
                out += "\x1b\\";
            }
            state_ = state::ground;
            return;
        }
        if (dcs_goes_on_through_escape()) {
            if (held_.size() + 2 <= 2 + STRING_BYTES_MAX) held_ += char(ESC), held_ += char(c);
            state_ = state::string;
            return;
        }
        // ESC and anything but a backslash: the string is dropped unheard, and the
        // byte starts an escape sequence.
        state_ = state::escape;
        held_.assign(1, char(ESC));
        intermediates_ = 0;
        take_escape(c, out);
        return;
    }
}

// tmux and rxvt-unicode end a DCS only at ST: once its final byte has come, an ESC
// inside it is more of it (before that, an ESC ends it, as anywhere).
bool output_guard::dcs_goes_on_through_escape() const {
    return traits_of(flavour_).dcs_ends_only_at_st && dcs_past_final_byte();
}

// A DCS is being read, and its final byte has come.
bool output_guard::dcs_past_final_byte() const {
    if (held_.size() < 2 || held_[1] != 'P') return false;
    for (size_t i = 2; i < held_.size(); ++i)
        if (held_[i] >= 0x40 && held_[i] <= 0x7E) return true;
    return false;
}

// libvterm answers a status request (DCS $ q) it does not know with a format that
// reads its length as a string: only those it knows go on.
bool output_guard::string_is_safe() const {
    if (held_[1] != 'P' && held_[1] != ']') return false;  // APC, PM, SOS: unseen
    // A DCS that went on through an ESC (tmux, rxvt-unicode): libvterm would end it
    // there, and reads what follows out of bounds.
    if (held_.find(char(ESC), 1) != std::string::npos) return false;
    static const char REQUEST[] = "\x1bP$q";
    if (held_.compare(0, 4, REQUEST) != 0) return true;
    std::string asked = held_.substr(4);
    return asked == "m" || asked == "r" || asked == "s" || asked == " q" || asked == "\"q";
}

// A byte below 0x80 comes in the middle of a character's UTF-8.  Most terminals
// show U+FFFD for what came of it; tmux shows nothing, and goes on with the
// character after DEL and after an escape sequence or string.
void output_guard::cut_utf8(uint8_t c, std::string& out) {
    if (!traits_of(flavour_).malformed_utf8_unseen) {
        text_comes(out);
        out += REPLACEMENT_CHARACTER;
        repeatable_ = true;
        text_last_ = true;
    } else if (c == ESC || c == DEL) {
        utf8_interrupted_ = true;
        return;
    }
    utf8_needed_ = 0;
}

void output_guard::take_text(uint8_t c, std::string& out) {
    if (c >= 0x80 && traits_of(flavour_).malformed_utf8_unseen) {
        take_utf8_dropping_malformed(c, out);
        return;
    }
    text_comes(out);
    text_last_ = true;
    if (c < 0x80) {
        out.push_back(char(c));
        repeatable_ = true;
        return;
    }
    if (c < 0xC0) {  // a continuation byte
        if (!utf8_needed_) {
            out += REPLACEMENT_CHARACTER;
            repeatable_ = true;
            return;
        }
        utf8_[utf8_length_++] = char(c);
        if (utf8_length_ < utf8_needed_) return;
        uint32_t cp = 0;
        if (decoded(cp))
            code_point(cp, utf8_, utf8_length_, out);
        else
            code_point(0xFFFD, REPLACEMENT_CHARACTER, 3, out);
        utf8_needed_ = 0;
        return;
    }
    // A lead byte.
    if (utf8_needed_) {
        out += REPLACEMENT_CHARACTER;
        repeatable_ = true;
    }
    utf8_needed_ = c < 0xE0 ? 2 : c < 0xF0 ? 3 : c < 0xF8 ? 4 : c < 0xFC ? 5 : c < 0xFE ? 6 : 0;
    if (!utf8_needed_) {
        out += REPLACEMENT_CHARACTER;
        repeatable_ = true;
        return;
    }
    utf8_[0] = char(c);
    utf8_length_ = 1;
}

// As tmux reads UTF-8: only C2-F4 start a character; every byte from 80 on counts
// towards its length, and a sequence of the wrong bytes or of no character goes
// unseen, as does a byte that starts nothing.
void output_guard::take_utf8_dropping_malformed(uint8_t c, std::string& out) {
    // Any byte past ASCII, shown or not, leaves tmux nothing to repeat.
    if (traits_of(flavour_).repeats_only_ascii) repeatable_ = false;
    if (!utf8_needed_) {
        utf8_interrupted_ = false;
        utf8_needed_ = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        utf8_[0] = char(c);
        utf8_length_ = 1;
        return;
    }
    utf8_[utf8_length_++] = char(c);
    if (utf8_length_ < utf8_needed_) return;
    uint32_t cp = 0;
    bool whole = true;
    for (size_t i = 1; i < utf8_length_; ++i) whole = whole && (uint8_t(utf8_[i]) & 0xC0) == 0x80;
    if (whole && decoded(cp) && code_point(cp, utf8_, utf8_length_, out)) text_last_ = true;
    utf8_needed_ = 0;
}

// The character of the complete sequence in utf8_, when it is one: not written
// longer than it needs, and neither a surrogate nor a non-character that ends a plane.
bool output_guard::decoded(uint32_t& cp) const {
    cp = uint8_t(utf8_[0]) & (0x7F >> utf8_needed_);
    for (size_t i = 1; i < utf8_length_; ++i) cp = cp << 6 | (uint8_t(utf8_[i]) & 0x3F);
    static const uint32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000, 0x200000, 0x4000000};
    return cp >= SMALLEST[utf8_needed_] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF) && cp != 0xFFFE &&
           cp != 0xFFFF;
}

bool output_guard::code_point(uint32_t cp, const char* bytes, size_t length, std::string& out) {
    // A C1 control written as a character has the width -1 in libvterm: dropped.
    if (cp >= 0x80 && cp < 0xA0) return false;
    const flavour_traits& traits = traits_of(flavour_);
    if (traits.joiner_takes_next_character && cp == ZERO_WIDTH_JOINER) {
        joiner_held_ = true;
        return false;
    }
    bool with_joiner = traits.joiner_takes_next_character && joiner_held_;
    if (with_joiner || (traits.marks_join_cell_left && is_combining_mark(cp))) {
        joiner_held_ = false;
        if (listener_) {
            control_parameter joined[3] = {
                {cp, true, false}, {with_joiner ? 1u : 0u, true, false}, {lines_fed_after_text_ ? 1u : 0u, true, false}};
            listener_->on_control({control_sequence::joined_character, 0, "", "", joined, 3, out.size(), false}, out);
        }
        return false;
    }
    text_comes(out);
    out.append(bytes, length);
    repeatable_ = !is_combining_mark(cp) && !traits_of(flavour_).repeats_only_ascii;
    return true;
}

void output_guard::take_escape(uint8_t c, std::string& out) {
    // After an intermediate byte (ESC ( [), the byte is the sequence's final one.
    switch (held_.size() == 1 ? c : 0) {
    case 'P':  // DCS and OSC: strings, whatever came between
    case ']':
        // tmux repeats (REP) nothing after a string.
        if (traits_of(flavour_).repeats_only_ascii) repeatable_ = false;
        held_.assign(1, char(ESC));
        held_.push_back(char(c));
        state_ = state::string;
        return;
    case '[':
        start_csi();
        return;
    default:
        break;
    }
    // APC, PM and SOS: strings the terminal shows nothing of, where it knows them
    // (libvterm draws their text).
    if (held_.size() == 1 && c != '\0' && std::strchr(traits_of(flavour_).unseen_strings, char(c))) {
        if (traits_of(flavour_).repeats_only_ascii) repeatable_ = false;
        held_.push_back(char(c));
        state_ = state::string;
        return;
    }
    if (is_intermediate(c)) {
        if (intermediates_ < MARKERS_MAX) {
            held_.push_back(char(c));
            ++intermediates_;
        }
        return;
    }
    if (c >= 0x80) return;  // libvterm waits on for a final byte
    // A final byte that libvterm takes for the start of a control sequence or string
    // (ESC ( [): terminals end the sequence there, libvterm would read on.
    if (intermediates_ > 0 && std::strchr("[]P^_X", char(c))) {
        state_ = state::ground;
        return;
    }
    // What the terminal does not know goes (tmux's).
    const char* known = traits_of(flavour_).known_escapes;
    if (known != nullptr && !(intermediates_ == 0 ? std::strchr(known, char(c)) != nullptr : known_designation(c))) {
        state_ = state::ground;
        return;
    }
    held_.push_back(char(c));
    size_t start = out.size();
    bool after_text = text_last_;
    out += held_;
    state_ = state::ground;
    repeatable_ = false;
    if (intermediates_ == 0 && c == '7') saved_cursor();
    if (intermediates_ == 0 && c == '8') restored_cursor(out);
    if (intermediates_ == 0 && c == 'c') top_ = left_ = 0, bottom_ = right_ = -1, left_right_margins_ = false;  // RIS
    // The alignment test (DECALN) also sets the margins to the whole screen and homes
    // the cursor, where libvterm leaves both be.
    if (intermediates_ == 1 && held_[1] == '#' && c == '8') {
        if (left_right_margins_ && traits_of(flavour_).left_right_margins) out += "\x1b[s";
        out += "\x1b[r";
        top_ = left_ = 0, bottom_ = right_ = -1;
    }
    // A designation, and the keypad's modes (DECKPAM, DECKPNM), leave the cursor be,
    // waiting to wrap too.
    if (intermediates_ == 0 && c != '=' && c != '>') text_last_ = false;
    // An index (IND) or reverse index (RI) is a line feed here; after text, or after
    // more of them, it is told so (as after text).
    if (intermediates_ == 0 && (c == 'D' || c == 'M'))
        after_text = line_fed(after_text);
    else if (intermediates_ == 0 && c != '=' && c != '>')
        lines_fed_after_text_ = false;
    if (listener_) tell(control_sequence::escape, c, "", held_.substr(1, held_.size() - 2).c_str(), start, after_text, out);
}

void output_guard::start_csi() {
    state_ = state::csi_leader;
    leader_.clear();
    markers_.clear();
    parameter_count_ = 0;
    parameters_full_ = false;
    digits_value_ = 0;
    parameter_out_of_range_ = false;
    sub_parameters_ = false;
    parameter_bytes_ = 0;
}

void output_guard::take_csi(uint8_t c, std::string& out) {
    // tmux passes over bytes of 80h and more inside a control sequence.
    if (c >= 0x80 && traits_of(flavour_).passes_over_high_bytes_in_sequences) return;
    if (state_ == state::csi_leader) {
        if (c >= 0x3C && c <= 0x3F) {
            if (leader_.size() < MARKERS_MAX) leader_.push_back(char(c));
            return;
        }
        state_ = state::csi_parameters;
        parameters_[0] = {};
        parameter_count_ = 1;
    }
    if (state_ == state::csi_parameters) {
        if ((c >= '0' && c <= '9') || c == ':' || c == ';') ++parameter_bytes_;
        parameter& p = parameters_[parameter_count_ - 1];
        if (c >= '0' && c <= '9') {
            digits_value_ = digits_value_ * 10 + uint64_t(c - '0');
            if (digits_value_ > INT32_MAX) parameter_out_of_range_ = true, digits_value_ = INT32_MAX;
            if (!parameters_full_) {
                p.value = std::min<uint32_t>(p.value * 10 + uint32_t(c - '0'), PARAMETER_VALUE_MAX);
                p.present = true;
            }
            return;
        }
        if (c == ':' || c == ';') {
            digits_value_ = 0;
            if (c == ':') sub_parameters_ = true;
            if (parameter_count_ == PARAMETERS_READ_MAX) parameters_full_ = true;
            if (parameters_full_) return;
            p.more = c == ':';
            parameters_[parameter_count_++] = {};
            return;
        }
        // A leader after a parameter: the sequence is dropped, as terminals drop it.
        if (c >= 0x3C && c <= 0x3F) {
            state_ = state::csi_ignored;
            return;
        }
        state_ = state::csi_markers;
    }
    if (is_intermediate(c)) {
        if (markers_.size() < MARKERS_MAX) markers_.push_back(char(c));
        return;
    }
    if (c >= 0x30 && c <= 0x3F) {  // a parameter byte after an intermediate
        state_ = state::csi_ignored;
        return;
    }
    if (c >= 0x40 && c <= 0x7E) finish_csi(c, out);
    state_ = state::ground;  // after the final byte, or a byte no sequence has
}

void output_guard::finish_csi(uint8_t final_byte, std::string& out) {
    bool plain = leader_.empty() && markers_.empty();
    // REP repeats libvterm's last glyph by stepping its width; terminals repeat only
    // a character printed right before it (or repeated so).
    if (plain && final_byte == 'b' && !repeatable_) return;
    // tmux drops a sequence with a parameter past 32 bits, of more than 24 parameters
    // (sub-parameters are one with theirs) or of more bytes of them than it keeps, as
    // one it cannot read: what came before it may still be repeated.
    if (traits_of(flavour_).drops_odd_parameters) {
        size_t whole = 0;
        for (size_t i = 0; i < parameter_count_; ++i) whole += parameters_[i].more ? 0 : 1;
        if (parameter_out_of_range_ || parameters_full_ || whole > TMUX_PARAMETERS_MAX ||
            parameter_bytes_ > TMUX_PARAMETER_BYTES_MAX)
            return;
    }
    if (!(plain && final_byte == 'b')) repeatable_ = false;
    // A parameter with sub-parameters tmux takes for none, anywhere but in SGR: a
    // sequence that reads one goes, and a mode's is passed over (CSI s and CSI u read
    // none, and run).
    bool reads_no_parameters = plain && (final_byte == 's' || final_byte == 'u');
    if (traits_of(flavour_).drops_odd_parameters && sub_parameters_ && final_byte != 'm' && !reads_no_parameters) {
        if (final_byte == 'h' || final_byte == 'l') {
            drop_sub_parameter_groups();
            if (parameter_count_ == 0) return;
        } else if (reads_sub_parameters(final_byte)) {
            return;
        }
    }
    // tmux and rxvt-unicode know no selective erase.
    if (traits_of(flavour_).ignores_selective_erase && leader_ == "?" && markers_.empty() &&
        (final_byte == 'K' || final_byte == 'J'))
        return;
    // tmux knows no HPR, VPR, CHT, HPB or VPB, nor a soft reset: it leaves the cursor
    // and everything else be, where libvterm would move or reset them.
    if (traits_of(flavour_).ignores_hpr_vpr_cht_decstr &&
        ((plain && std::strchr("aeIjk", char(final_byte)) != nullptr) ||
         (leader_.empty() && markers_ == "!" && final_byte == 'p')))
        return;
    if (plain && final_byte == 'r' && traits_of(flavour_).refuses_one_row_margins && margins_refused()) return;
    // CSI s and CSI u save and restore the cursor as ESC 7 and ESC 8 do, whatever
    // their parameters, except where left and right margins are on (xterm's DECLRMM),
    // when CSI s sets them; libvterm takes CSI s for margins always.
    if (plain && (final_byte == 's' || final_byte == 'u') &&
        !(left_right_margins_ && traits_of(flavour_).left_right_margins)) {
        take_escape(final_byte == 's' ? '7' : '8', out);
        return;
    }
    if (leader_ == "?" && markers_.empty() && (final_byte == 'h' || final_byte == 'l'))
        for (size_t i = 0; i < parameter_count_; ++i)
            if (parameters_[i].present && parameters_[i].value == MODE_LEFT_RIGHT_MARGINS)
                left_right_margins_ = final_byte == 'h';
    // A colour selection left without its palette gets an empty one, or goes when
    // there is no room for it.
    // libvterm gets the first 16; the records read a rendition whole, as terminals do.
    size_t read = parameter_count_;
    size_t count = std::min(parameter_count_, PARAMETERS_MAX);
    bool dangling_colour = plain && final_byte == 'm' && sgr_reads_past_its_end();
    bool empty_palette = dangling_colour && count < PARAMETERS_MAX;
    if (dangling_colour && !empty_palette) --count;

    size_t start = out.size();
    // libvterm knows the alternate screen by 1047 and 1049 only; the old 47 is the same
    // switch to it.
    bool dec_mode = leader_ == "?" && markers_.empty() && (final_byte == 'h' || final_byte == 'l');
    bool mode = (dec_mode || plain) && (final_byte == 'h' || final_byte == 'l');
    if (mode && count > 1) {
        // libvterm sets or resets only a sequence's first mode: one sequence a mode.
        for (size_t i = 0; i < count; ++i) {
            if (!parameters_[i].present) continue;
            bool old_alternate = dec_mode && parameters_[i].value == MODE_ALTERNATE_SCREEN_OLD;
            out += "\x1b[" + leader_ + std::to_string(old_alternate ? MODE_ALTERNATE_SCREEN : parameters_[i].value);
            out.push_back(char(final_byte));
        }
    } else {
        out += "\x1b[";
        out += leader_;
        for (size_t i = 0; i < count; ++i) {
            if (i > 0) out.push_back(parameters_[i - 1].more ? ':' : ';');
            if (!parameters_[i].present) continue;
            bool old_alternate = dec_mode && parameters_[i].value == MODE_ALTERNATE_SCREEN_OLD;
            out += std::to_string(old_alternate ? MODE_ALTERNATE_SCREEN : parameters_[i].value);
        }
        if (empty_palette) out.push_back(';');
        out += markers_;
        out.push_back(char(final_byte));
    }

    if (plain && (final_byte == 'r' || final_byte == 's')) set_margins(final_byte);
    for (size_t i = 0; dec_mode && i < count; ++i) {
        if (!parameters_[i].present) continue;
        if (parameters_[i].value != MODE_SAVE_CURSOR && parameters_[i].value != MODE_ALTERNATE_SCREEN_SAVING_CURSOR)
            continue;
        if (final_byte == 'h') saved_cursor();
        if (final_byte == 'l') restored_cursor(out);
        break;
    }
    parameter_count_ = plain && final_byte == 'm' && read > PARAMETERS_MAX ? read : count;
    bool after_text = text_last_;
    if (!leaves_cursor_be(final_byte)) text_last_ = lines_fed_after_text_ = false;
    // A repeat is more of the text before it: at the row's end its cursor waits too.
    if (plain && final_byte == 'b') text_last_ = true;
    tell(control_sequence::csi, final_byte, leader_.c_str(), markers_.c_str(), start, after_text, out);
    // tmux clears the screen and homes the cursor for a change of column mode
    // (DECCOLM); libvterm leaves both be.
    if (traits_of(flavour_).column_mode_clears && leader_ == "?" && markers_.empty() &&
        (final_byte == 'h' || final_byte == 'l'))
        for (size_t i = 0; i < count; ++i)
            if (parameters_[i].present && parameters_[i].value == MODE_COLUMNS) {
                out += "\x1b[H\x1b[2J";
                break;
            }
}

// The pen, modes other than those that move the cursor, and reports leave the
// cursor where it is, still waiting to wrap; so does an erase, but on xterm.
bool output_guard::leaves_cursor_be(uint8_t final_byte) const {
    if (final_byte == 'm' || final_byte == 'n' || final_byte == 'c' || final_byte == 'q' || final_byte == 't')
        return true;
    control_sequence sequence{control_sequence::csi, final_byte, leader_.c_str(), markers_.c_str(), parameters_,
                              parameter_count_};
    if (sequence.is_erase()) return !traits_of(flavour_).erase_ends_wait;
    if (final_byte != 'h' && final_byte != 'l') return false;
    for (size_t i = 0; i < parameter_count_; ++i) {
        uint32_t mode = parameters_[i].value;
        // Origin mode homes the cursor; the others switch screens or restore it.
        if (leader_ == "?" && (mode == 3 || mode == 6 || mode == 47 || mode == 1047 || mode == 1048 || mode == 1049))
            return false;
    }
    return true;
}

// Walks the parameters as libvterm's SGR does; true when a colour selection is the
// last parameter, where libvterm reads its palette from past the end.
bool output_guard::sgr_reads_past_its_end() const {
    size_t n = std::min(parameter_count_, PARAMETERS_MAX);
    auto value = [&](size_t i) { return parameters_[i].present ? parameters_[i].value : UINT32_MAX; };
    size_t i = 0;
    while (i < n) {
        uint32_t v = value(i);
        if (v == SGR_UNDERLINE && parameters_[i].more) {
            ++i;  // its style
        } else if (v == SGR_FOREGROUND || v == SGR_BACKGROUND) {
            if (i + 1 == n) return true;
            uint32_t palette = value(i + 1);
            size_t rest = n - i - 2;
            size_t used = palette == PALETTE_RGB ? std::min<size_t>(rest, 3) : palette == PALETTE_INDEXED ? std::min<size_t>(rest, 1) : 0;
            i += 1 + used;
        }
        while (parameters_[i++].more) {
        }
    }
    return false;
}

// DECSTBM (r) and DECSLRM (s), worked out as libvterm works them out.
void output_guard::set_margins(uint8_t final_byte) {
    bool rows = final_byte == 'r';
    int size = rows ? rows_ : cols_;
    int first = (parameters_[0].present ? int(parameters_[0].value) : 1) - 1;
    int end = parameter_count_ < 2 || !parameters_[1].present ? -1 : int(parameters_[1].value);
    first = std::clamp(first, 0, size);
    end = std::max(end, -1);
    if (first == 0 && end == size)
        end = -1;
    else
        end = std::min(end, size);
    // An empty region is refused; libvterm refuses empty columns only when the
    // right margin is given.
    bool empty = rows ? (end > -1 ? end : size) <= first : end > -1 && end <= first;
    if (empty) first = 0, end = -1;
    (rows ? top_ : left_) = first;
    (rows ? bottom_ : right_) = end;
}

// An escape sequence with an intermediate byte that tmux knows, ending in `c`.
bool output_guard::known_designation(uint8_t c) const {
    static const char* const KNOWN[] = {"(0", "(B", ")0", ")B", "#8"};
    std::string sequence = held_.substr(1) + char(c);
    for (const char* k : KNOWN)
        if (sequence == k) return true;
    return false;
}

// Whether a parameter with sub-parameters is among those tmux reads of a sequence
// with this final byte: the first, the first two (CUP, HVP, DECSTBM), or all (XTWINOPS).
bool output_guard::reads_sub_parameters(uint8_t final_byte) const {
    size_t reads = final_byte == 'H' || final_byte == 'f' || final_byte == 'r' ? 2 : final_byte == 't' ? SIZE_MAX : 1;
    size_t group = 0;
    for (size_t i = 0; i < parameter_count_ && group < reads; ++group) {
        size_t first = i;
        while (i < parameter_count_ && parameters_[i].more) ++i;
        ++i;
        if (i - first > 1) return true;
    }
    return false;
}

// The parameters with sub-parameters go, with their sub-parameters.
void output_guard::drop_sub_parameter_groups() {
    size_t kept = 0;
    for (size_t i = 0; i < parameter_count_;) {
        size_t first = i;
        while (i < parameter_count_ && parameters_[i].more) ++i;
        ++i;
        if (i - first == 1) parameters_[kept++] = parameters_[first];
    }
    parameter_count_ = kept;
}

// Scroll margins (DECSTBM) that tmux refuses: fewer than two rows, with a 0 read as
// 1 and a row past the screen as its last.
bool output_guard::margins_refused() const {
    auto row = [&](size_t i, int absent) {
        bool given = i < parameter_count_ && parameters_[i].present;
        int n = given ? int(std::min<uint32_t>(parameters_[i].value, uint32_t(rows_))) : absent;
        return std::min(std::max(n, 1), rows_) - 1;
    };
    return row(0, 1) >= row(1, rows_);
}

void output_guard::saved_cursor() {
    rows_at_save_ = rows_;
    cols_at_save_ = cols_;
}

void output_guard::restored_cursor(std::string& out) {
    if (rows_ < rows_at_save_ || cols_ < cols_at_save_) out += CURSOR_ONTO_SCREEN;
}

}  // namespace host
