// libvterm's screen of the child program, copied into the emulated PC's text screen.
#include "host/child_screen.h"

#include <algorithm>
#include <cstdio>

#include "host/child_keys.h"
#include "host/pc_cell.h"
#include "kernel/platform.h"
#include "pc/bios_video.h"
#include "pc/cp437.h"

namespace host {

namespace {

const uint8_t MONO_MODE = 7;
const uint16_t HIDDEN_CURSOR = 0x2000;  // start line bit 5: no cursor
const uint32_t WIDE_CONTINUATION = 0xFFFFFFFFu;  // the second cell of a wide character

bool is_eighty_column_text(uint8_t mode) { return mode == 2 || mode == 3 || mode == MONO_MODE; }

}  // namespace

child_screen::child_screen(int rows, int cols) : rows_(rows), cols_(cols) {
    vt_ = vterm_new(rows, cols);
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, on_output, this);
    screen_ = vterm_obtain_screen(vt_);
    // libvterm keeps the pointer, so the table outlives every screen.
    static VTermScreenCallbacks callbacks = [] {
        VTermScreenCallbacks c = {};
        c.damage = on_damage;
        c.settermprop = on_term_prop;
        return c;
    }();
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    // Scrolling is reported as one damaged screen, not row by row.
    vterm_screen_set_damage_merge(screen_, VTERM_DAMAGE_SCROLL);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
}

child_screen::~child_screen() { vterm_free(vt_); }

void child_screen::seed_from(pc::machine& m) {
    uint8_t mode = pc::video_mode(m);
    visible_shape_ = pc::bda_word(m, pc::BDA_CURSOR_SHAPE);
    if (visible_shape_ & HIDDEN_CURSOR) visible_shape_ = mode == MONO_MODE ? 0x0B0C : 0x0607;
    if (!is_eighty_column_text(mode)) return;
    pc::cursor_pos cursor = pc::get_page_cursor(m, 0);
    uint16_t seg = pc::mode_segment(mode);
    std::string text;
    char move[32];
    for (int row = 0; row <= std::min<int>(cursor.row, rows_ - 1); ++row) {
        int end = cols_;
        while (end > 0 && m.byte_at(seg, pc::cell_offset(m, 0, uint8_t(row), uint8_t(end - 1))) == ' ')
            --end;
        std::snprintf(move, sizeof move, "\x1b[%d;1H", row + 1);
        text += move;
        for (int col = 0; col < end; ++col) {
            char glyph[4];
            uint8_t byte = m.byte_at(seg, pc::cell_offset(m, 0, uint8_t(row), uint8_t(col)));
            text.append(glyph, pc::cp437_utf8(byte, glyph));
        }
    }
    std::snprintf(move, sizeof move, "\x1b[%d;%dH", std::min<int>(cursor.row, rows_ - 1) + 1,
                  std::min<int>(cursor.col, cols_ - 1) + 1);
    text += move;
    write(text.data(), text.size());
}

void child_screen::write(const char* bytes, size_t length) { vterm_input_write(vt_, bytes, length); }

void child_screen::copy_to(pc::machine& m) {
    vterm_screen_flush_damage(screen_);
    uint8_t mode = pc::video_mode(m);
    if (!is_eighty_column_text(mode)) return;
    bool mono = mode == MONO_MODE;
    uint16_t seg = pc::mode_segment(mode);
    int bottom = std::min(dirty_.end_row, std::min(rows_, int(pc::TEXT_ROWS)));
    int right = std::min(dirty_.end_col, std::min(cols_, int(pc::screen_columns(m))));
    for (int row = dirty_.start_row; row < bottom; ++row) {
        uint16_t before = 0;
        for (int col = dirty_.start_col; col < right; ++col) {
            VTermScreenCell cell;
            if (!vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell)) continue;
            uint16_t word = pc_cell(cell, mono);
            // libvterm leaves the colours of a wide character's second half as they
            // were; it shows in the character's own.
            if (cell.chars[0] == WIDE_CONTINUATION && col > 0) {
                if (col == dirty_.start_col) before = m.word_at(seg, pc::cell_offset(m, 0, uint8_t(row), uint8_t(col - 1)));
                word = uint16_t((before & 0xFF00) | (word & 0x00FF));
            }
            m.set_word_at(seg, pc::cell_offset(m, 0, uint8_t(row), uint8_t(col)), word);
            before = word;
        }
    }
    dirty_ = {0, 0, 0, 0};

    VTermPos cursor;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &cursor);
    if (cursor.row != cursor_shown_.row || cursor.col != cursor_shown_.col) {
        kel::regs r;
        r.set_ah(0x02);
        r.set_bh(0);
        r.set_dh(uint8_t(cursor.row));
        r.set_dl(uint8_t(cursor.col));
        kel::int86(0x10, r);
        cursor_shown_ = cursor;
    }
    if (cursor_visible_ != cursor_shown_visible_) {
        kel::regs r;
        r.set_ah(0x01);
        r.cx = cursor_visible_ ? visible_shape_ : HIDDEN_CURSOR;
        kel::int86(0x10, r);
        cursor_shown_visible_ = cursor_visible_;
    }
}

void child_screen::resize(int rows, int cols) {
    if (rows == rows_ && cols == cols_) return;
    rows_ = rows;
    cols_ = cols;
    vterm_set_size(vt_, rows, cols);
    damage(VTermRect{0, rows, 0, cols});
}

bool child_screen::send_key_word(uint16_t key_word) { return host::send_key_word(vt_, key_word); }

void child_screen::damage(const VTermRect& rect) {
    if (dirty_.end_row <= dirty_.start_row || dirty_.end_col <= dirty_.start_col) {
        dirty_ = rect;
        return;
    }
    dirty_.start_row = std::min(dirty_.start_row, rect.start_row);
    dirty_.end_row = std::max(dirty_.end_row, rect.end_row);
    dirty_.start_col = std::min(dirty_.start_col, rect.start_col);
    dirty_.end_col = std::max(dirty_.end_col, rect.end_col);
}

int child_screen::on_damage(VTermRect rect, void* user) {
    static_cast<child_screen*>(user)->damage(rect);
    return 1;
}

int child_screen::on_term_prop(VTermProp prop, VTermValue* value, void* user) {
    if (prop == VTERM_PROP_CURSORVISIBLE) static_cast<child_screen*>(user)->cursor_visible_ = value->boolean;
    return 1;
}

void child_screen::on_output(const char* bytes, size_t length, void* user) {
    static_cast<child_screen*>(user)->output_.append(bytes, length);
}

}  // namespace host
