// A control sequence as the output guard hands it on: what a listener behind the
// guard reads of it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace host {

// One parameter: its number (when given) and whether a sub-parameter (after ':')
// follows it.
struct control_parameter {
    uint32_t value = 0;
    bool present = false;
    bool more = false;
};

struct control_sequence {
    enum kind_t : uint8_t {
        csi,     // ESC [ leader parameters markers final
        escape,  // ESC markers final
        shift,   // SO or SI (final)
        // LF, VT or FF (final) after text, or after more of them: where a cursor
        // waiting to wrap may wait on (see flavour_traits::line_feed_keeps_wait)
        line_feed,
        // the first character after such line feeds (ESC D and ESC M count as ones
        // too), at `start`, before its bytes
        text_after_line_feed,
        // a character (the first parameter) that goes into the cell left of the
        // cursor, as tmux joins a combining mark, or a character after a zero width
        // joiner with the joiner before it (the second parameter 1); the third is 1
        // when only line feeds came since the last text; nothing of either went into
        // the bytes handed on
        joined_character,
    };
    kind_t kind;
    uint8_t final_byte;
    const char* leader;   // CSI leader bytes ("?", ">"), NUL-terminated
    const char* markers;  // intermediate bytes, NUL-terminated
    const control_parameter* parameters;
    size_t count;
    size_t start = 0;         // where its bytes begin in what the guard handed on
    // Text came before it, after the last control that moves the cursor; for an index
    // or a reverse index (ESC D, ESC M), text or line feeds after text.
    bool after_text = false;

    // The first parameter's number, 0 when not given.
    uint32_t first() const { return count > 0 && parameters[0].present ? parameters[0].value : 0; }
    // An erase in the line or the display (EL, ED, their selective forms) or of
    // characters (ECH): none moves the cursor.
    bool is_erase() const {
        if (kind != csi || markers[0] != '\0') return false;
        bool plain = leader[0] == '\0';
        bool selective = leader[0] == '?' && leader[1] == '\0';
        return ((plain || selective) && (final_byte == 'K' || final_byte == 'J')) || (plain && final_byte == 'X');
    }
    // An erase from the cursor's cell on: EL 0, ED 0 (in the cursor's row), ECH.
    bool erases_from_cursor() const { return is_erase() && (final_byte == 'X' || first() == 0); }
};

}  // namespace host
