// Terminal input, unit by unit.
#include "host/terminal/key_decoder.h"

#include "host/terminal/input_sequence.h"
#include "host/terminal/key_names.h"
#include "platform/utf8.h"

namespace host {

namespace {

const uint8_t ESC = 0x1B;
const uint8_t BEL = 0x07;
const char CSI_INTRODUCER = '[';
const char SS3_INTRODUCER = 'O';
// An X10 mouse report: ESC [ M and three raw bytes.
const size_t MOUSE_REPORT_LENGTH = 6;
// The largest modifier parameter of a key (1 + Shift, Alt, Ctrl and Meta).
const uint32_t KEY_MODIFIER_MAX = 16;

bool is_parameter_or_intermediate(uint8_t c) { return c >= 0x20 && c <= 0x3F; }
bool is_final(uint8_t c) { return c >= 0x40 && c <= 0x7E; }

// ESC P (DCS), ESC ] (OSC), ESC _ (APC), ESC ^ (PM), ESC X (SOS).
bool introduces_string(uint8_t c) { return c == 'P' || c == ']' || c == '_' || c == '^' || c == 'X'; }

// The final bytes of reports no key sends: device attributes (c), status (n), window
// reports (t), terminal parameters (x), mode reports (y).
bool is_report_final(uint8_t c) { return c == 'c' || c == 'n' || c == 't' || c == 'x' || c == 'y'; }

// A character's code point from its whole UTF-8 sequence.
char32_t utf8_decode(const char* b, size_t length) {
    char32_t c = kel::utf8_lead_bits(uint8_t(b[0]), uint8_t(length));
    for (size_t i = 1; i < length; ++i) c = kel::utf8_add_byte(c, uint8_t(b[i]));
    return c;
}

}  // namespace

void key_decoder::feed(uint8_t byte) {
    switch (state_) {
        case state::ground: take_ground(byte); return;
        case state::escape: take_escape(byte); return;
        case state::escape_utf8: take_utf8(byte, 1); return;
        case state::utf8: take_utf8(byte, 0); return;
        case state::csi:
        case state::ss3: take_csi(byte); return;
        case state::linux_key:
            if (!is_final(byte)) return break_with(byte, 0);
            held_ += char(byte);
            return emit_all(linux_console_key_word(byte), input_kind::key);
        case state::mouse:
            held_ += char(byte);
            if (held_.size() == MOUSE_REPORT_LENGTH) emit_all(0, input_kind::key);
            return;
        case state::string_start: take_string_start(byte); return;
        case state::string: take_string(byte); return;
        case state::string_escape: take_string_escape(byte); return;
    }
}

void key_decoder::take_ground(uint8_t byte) {
    held_ += char(byte);
    if (byte == ESC) {
        state_ = state::escape;
    } else if (byte < 0x80) {
        emit_all(ascii_key_word(byte), input_kind::key);
    } else if (size_t length = kel::utf8_length(byte)) {
        utf8_needed_ = length;
        state_ = state::utf8;
    } else {
        emit_all(meta_key_word(byte), input_kind::key);  // Alt as the eighth bit
    }
}

void key_decoder::take_escape(uint8_t byte) {
    if (byte == ESC) {  // the second ESC may start a unit
        emit_all(ascii_key_word(ESC), input_kind::key);
        return take_ground(byte);
    }
    held_ += char(byte);
    if (byte == CSI_INTRODUCER) {
        state_ = state::csi;
    } else if (byte == SS3_INTRODUCER) {
        state_ = state::ss3;
    } else if (introduces_string(byte)) {
        state_ = state::string_start;
    } else if (byte < 0x80) {
        emit_all(alt_key_word(byte), input_kind::key);
    } else if (size_t length = kel::utf8_length(byte)) {
        utf8_needed_ = length;
        state_ = state::escape_utf8;
    } else {
        emit_all(0, input_kind::key);  // a PC has no Alt for characters outside ASCII
    }
}

// `prefix` is 1 after an ESC: Alt with a character outside ASCII, which a PC lacks.
void key_decoder::take_utf8(uint8_t byte, size_t prefix) {
    uint8_t lead = uint8_t(held_[prefix]);
    if (!kel::utf8_follows(lead, held_.size() - prefix, byte)) {
        // Not a character: the lead alone is a key, and what came after it is looked at
        // again on its own.
        emit(prefix == 0 ? meta_key_word(lead) : 0, input_kind::key, prefix + 1);
        return feed(byte);
    }
    held_ += char(byte);
    if (held_.size() - prefix < utf8_needed_) return;
    emit_all(prefix == 0 ? character_key_word(utf8_decode(held_.data(), utf8_needed_)) : 0, input_kind::key);
}

void key_decoder::take_csi(uint8_t byte) {
    bool introducer_only = held_.size() == 2 && !piece_;
    if (is_parameter_or_intermediate(byte)) {
        held_ += char(byte);
        if (held_.size() >= UNIT_BYTES_MAX) {
            emit_all(0, input_kind::key);
            piece_ = true;
            state_ = state::csi;
        }
        return;
    }
    if (!is_final(byte)) {
        // A byte that cannot be in a sequence ends it unfinished; that byte is a key of
        // its own.  ESC [ and ESC O alone are Alt-[ and Alt-O.
        return break_with(byte, introducer_only ? alt_key_word(uint8_t(held_[1])) : 0);
    }
    held_ += char(byte);
    if (introducer_only && state_ == state::csi && byte == 'M') {
        state_ = state::mouse;
    } else if (introducer_only && state_ == state::csi && byte == '[') {
        state_ = state::linux_key;
    } else {
        finish_csi(byte);
    }
}

void key_decoder::finish_csi(uint8_t final_byte) {
    if (piece_) return emit_all(0, input_kind::key);
    input_sequence s = parse_input_sequence(held_.data() + 2, held_.size() - 3, final_byte);
    bool fits = held_.size() <= KEY_BYTES_MAX;
    if (state_ == state::ss3) return emit_all(fits ? ss3_key_word(s) : 0, input_kind::key);

    bool mouse_report = s.leader == '<' && (final_byte == 'M' || final_byte == 'm');
    bool answer = (s.leader != 0 && !mouse_report) || s.intermediates || is_report_final(final_byte);
    if (final_byte == 'R' && s.count == 2 && !s.leader && !s.intermediates) {
        // A cursor report, unless nobody asked and it has the form of a modified F3.
        bool modified_f3 = s.value[0] == 1 && s.value[1] <= KEY_MODIFIER_MAX;
        answer = cursor_reports_expected_ > 0 || !modified_f3;
        if (cursor_reports_expected_ > 0) --cursor_reports_expected_;
    }
    if (answer) return emit_all(0, input_kind::answer);
    emit_all(fits ? csi_key_word(s) : 0, input_kind::key);
}

void key_decoder::take_string_start(uint8_t byte) {
    if (byte >= 0x20 && byte < 0x7F) {  // more at once: a string's first byte
        held_ += char(byte);
        state_ = state::string;
        return;
    }
    break_with(byte, alt_key_word(uint8_t(held_[1])));
}

void key_decoder::take_string(uint8_t byte) {
    held_ += char(byte);
    if (byte == BEL) return emit_all(0, input_kind::answer);
    if (byte == ESC) {
        state_ = state::string_escape;
    } else if (held_.size() >= UNIT_BYTES_MAX) {
        emit_all(0, input_kind::answer);
        piece_ = true;
        state_ = state::string;
    }
}

void key_decoder::take_string_escape(uint8_t byte) {
    if (byte == '\\') {  // ST
        held_ += char(byte);
        return emit_all(0, input_kind::answer);
    }
    // An ESC that is not ST ends the string unterminated and starts what follows.
    emit(0, input_kind::answer, held_.size() - 1);
    feed(byte);
}

bool key_decoder::pending() const {
    return state_ != state::ground && state_ != state::string && state_ != state::string_escape;
}

void key_decoder::timeout() {
    while (pending()) {
        uint8_t second = held_.size() > 1 ? uint8_t(held_[1]) : 0;
        switch (state_) {
            case state::escape: emit_all(ascii_key_word(ESC), input_kind::key); break;
            case state::escape_utf8: emit(0, input_kind::key, 2); break;
            case state::utf8: emit(meta_key_word(uint8_t(held_[0])), input_kind::key, 1); break;
            case state::csi:
            case state::ss3: emit_all(held_.size() == 2 && !piece_ ? alt_key_word(second) : 0, input_kind::key); break;
            case state::string_start: emit_all(alt_key_word(second), input_kind::key); break;
            default: emit_all(0, input_kind::key); break;
        }
    }
}

bool key_decoder::in_string() const { return state_ == state::string || state_ == state::string_escape; }

void key_decoder::end_string() {
    if (state_ == state::string) emit_all(0, input_kind::answer);
    if (state_ != state::string_escape) return;
    emit(0, input_kind::answer, held_.size() - 1);
    timeout();  // the ESC after it, alone
}

void key_decoder::expect_cursor_reports(unsigned count) {
    // A terminal that never answers must not make every later F3 an answer for ever:
    // only so many questions are kept.
    const unsigned KEPT_MAX = 16;
    cursor_reports_expected_ = cursor_reports_expected_ + count > KEPT_MAX ? KEPT_MAX : cursor_reports_expected_ + count;
}

bool key_decoder::next(terminal_key& key) {
    if (keys_.size() == 0) return false;
    key = keys_[0];
    keys_.drop(1);
    return true;
}

void key_decoder::emit(uint16_t word, input_kind kind, size_t length) {
    terminal_key k;
    k.word = word;
    k.kind = kind;
    k.bytes.assign(held_, 0, length);
    keys_.push(k);
    std::string rest = held_.substr(length);
    held_.clear();
    piece_ = false;
    state_ = state::ground;
    for (char c : rest) feed(uint8_t(c));
}

void key_decoder::break_with(uint8_t byte, uint16_t word) {
    emit_all(word, input_kind::key);
    feed(byte);
}

}  // namespace host
