// The child program's screen: libvterm's terminal state drawing into rows of PC text
// cells, copied into the emulated PC's text screen.
#include "host/child_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/child_keys.h"
#include "host/pc_cell.h"
#include "pc/bios_video.h"
#include "pc/cp437.h"
#include "platform/cursor_shapes.h"
#include "platform/pc_services.h"
#include "platform/platform.h"

namespace host {

namespace {

const uint8_t MONO_MODE = 7;

bool is_eighty_column_text(uint8_t mode) { return mode == 2 || mode == 3 || mode == MONO_MODE; }

bool is_whole(const VTermRect& rect, int rows, int cols) {
    return rect.start_row == 0 && rect.end_row == rows && rect.start_col == 0 && rect.end_col == cols;
}

}  // namespace

child_screen::child_screen(int rows, int cols) : guard_(rows, cols), rows_(rows), cols_(cols) {
    primary_.cells.assign(size_t(rows) * size_t(cols), pen_blank_);
    alternate_grid_.cells = primary_.cells;
    dirty_.assign(size_t(rows), 1);
    vt_ = vterm_new(rows, cols);
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, on_output, this);
    state_ = vterm_obtain_state(vt_);
    // libvterm keeps the pointer, so the table outlives every screen.
    static const VTermStateCallbacks callbacks = [] {
        VTermStateCallbacks c = {};
        c.putglyph = on_glyph;
        c.scrollrect = on_scroll;
        c.moverect = on_move;
        c.erase = on_erase;
        c.setpenattr = on_pen;
        c.settermprop = on_term_prop;
        c.resize = on_resize;
        return c;
    }();
    vterm_state_set_callbacks(state_, &callbacks, this);
    vterm_state_reset(state_, 1);
}

child_screen::~child_screen() { vterm_free(vt_); }

void child_screen::seed_from(pc::machine& m) {
    uint8_t mode = pc::video_mode(m);
    visible_shape_ = pc::bda_word(m, pc::BDA_CURSOR_SHAPE);
    if (visible_shape_ & kel::CURSOR_HIDDEN_BIT)
        visible_shape_ = mode == MONO_MODE ? kel::MONO_CURSOR_SHAPE : kel::COLOR_CURSOR_SHAPE;
    if (!is_eighty_column_text(mode)) return;
    pc::cursor_pos cursor = pc::get_page_cursor(m, 0);
    uint16_t seg = pc::mode_segment(mode);
    int last_row = std::min<int>(cursor.row, rows_ - 1);
    std::string text;
    char move[32];
    for (int row = 0; row <= last_row; ++row) {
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
    std::snprintf(move, sizeof move, "\x1b[%d;%dH", last_row + 1, std::min<int>(cursor.col, cols_ - 1) + 1);
    text += move;
    write(text.data(), text.size());
}

void child_screen::write(const char* bytes, size_t length) {
    // In pieces, so that what libvterm takes in one call (it decodes a call's text
    // onto its stack) stays small whatever the guard makes of the bytes.
    const size_t PIECE = 16384;
    for (size_t done = 0; done < length; done += PIECE) {
        guarded_.clear();
        guard_.filter(bytes + done, std::min(PIECE, length - done), guarded_);
        vterm_input_write(vt_, guarded_.data(), guarded_.size());
    }
}

void child_screen::copy_to(pc::machine& m) {
    uint8_t mode = pc::video_mode(m);
    if (!is_eighty_column_text(mode)) return;
    bool mono = mode == MONO_MODE;
    uint16_t seg = pc::mode_segment(mode);
    int rows = std::min(rows_, int(pc::TEXT_ROWS));
    int cols = std::min(cols_, int(pc::screen_columns(m)));
    for (int row = 0; row < rows; ++row) {
        if (!dirty_[size_t(row)]) continue;
        dirty_[size_t(row)] = 0;
        const cell* cells = row_cells(row);
        uint16_t offset = pc::cell_offset(m, 0, uint8_t(row), 0);
        for (int col = 0; col < cols; ++col) {
            const cell& c = cells[col];
            m.set_word_at(seg, uint16_t(offset + 2 * col), uint16_t(c.glyph | (mono ? c.mono : c.color) << 8));
        }
    }

    VTermPos cursor;
    vterm_state_get_cursorpos(state_, &cursor);
    if (cursor.row != cursor_shown_.row || cursor.col != cursor_shown_.col) {
        kel::regs r;
        r.set_ah(kel::VIDEO_SET_CURSOR_POS);
        r.set_bh(0);
        r.set_dh(uint8_t(cursor.row));
        r.set_dl(uint8_t(cursor.col));
        kel::int86(kel::VIDEO_SERVICE, r);
        cursor_shown_ = cursor;
    }
    if (cursor_visible_ != cursor_shown_visible_) {
        kel::regs r;
        r.set_ah(kel::VIDEO_SET_CURSOR_SHAPE);
        r.cx = cursor_visible_ ? visible_shape_ : kel::CURSOR_HIDDEN_BIT;
        kel::int86(kel::VIDEO_SERVICE, r);
        cursor_shown_visible_ = cursor_visible_;
    }
}

void child_screen::resize(int rows, int cols) {
    if (rows == rows_ && cols == cols_) return;
    vterm_set_size(vt_, rows, cols);  // comes back through on_resize
    if (guard_.resize(rows, cols)) {
        // The margins hold nothing now: the whole screen again, which takes the cursor
        // home, and the cursor back from there.
        VTermPos at = cursor();
        std::string reset = "\x1b[r\x1b[s";
        if (at.row > 0) reset += "\x1b[" + std::to_string(at.row) + "B";
        if (at.col > 0) reset += "\x1b[" + std::to_string(at.col) + "C";
        vterm_input_write(vt_, reset.data(), reset.size());
    }
}

VTermPos child_screen::cursor() const {
    VTermPos pos;
    vterm_state_get_cursorpos(state_, &pos);
    return pos;
}

bool child_screen::send_key_word(uint16_t key_word) { return host::send_key_word(vt_, key_word); }

// ---------------------------------------------------------------- drawing

void child_screen::mark_all() { std::fill(dirty_.begin(), dirty_.end(), 1); }

void child_screen::fill(int row, int start_col, int end_col, cell with) {
    cell* cells = row_cells(row);
    std::fill(cells + start_col, cells + end_col, with);
    dirty_[size_t(row)] = 1;
}

void child_screen::erase(const VTermRect& rect) {
    int start_col = std::max(rect.start_col, 0);
    int end_col = std::min(rect.end_col, cols_);
    if (start_col >= end_col) return;
    for (int row = std::max(rect.start_row, 0); row < std::min(rect.end_row, rows_); ++row)
        fill(row, start_col, end_col, pen_blank_);
}

// A scroll of the whole screen turns the ring; others are left to libvterm, which
// does them as a move and an erase.
bool child_screen::scroll(const VTermRect& rect, int downward, int rightward) {
    if (rightward != 0 || !is_whole(rect, rows_, cols_)) return false;
    grid& g = shown();
    if (downward >= rows_ || -downward >= rows_) {
        erase(rect);
        return true;
    }
    if (downward > 0) {
        g.top = (g.top + downward) % rows_;
        for (int row = rows_ - downward; row < rows_; ++row) fill(row, 0, cols_, pen_blank_);
    } else {
        g.top = (g.top + rows_ + downward) % rows_;
        for (int row = 0; row < -downward; ++row) fill(row, 0, cols_, pen_blank_);
    }
    mark_all();
    return true;
}

void child_screen::move(const VTermRect& dest, const VTermRect& src) {
    int height = src.end_row - src.start_row;
    int width = src.end_col - src.start_col;
    // Only what lies on the screen at both ends (libvterm's rectangles always do
    // while its margins fit the screen).
    if (std::min(src.start_row, dest.start_row) < 0 || std::max(src.start_row, dest.start_row) + height > rows_ ||
        std::min(src.start_col, dest.start_col) < 0 || std::max(src.start_col, dest.start_col) + width > cols_ ||
        height <= 0 || width <= 0)
        return;
    // Rows in the order that never reads a row already written.
    bool upward = dest.start_row < src.start_row;
    for (int i = 0; i < height; ++i) {
        int k = upward ? i : height - 1 - i;
        const cell* from = row_cells(src.start_row + k) + src.start_col;
        cell* to = row_cells(dest.start_row + k) + dest.start_col;
        std::memmove(to, from, size_t(width) * sizeof(cell));
        dirty_[size_t(dest.start_row + k)] = 1;
    }
}

void child_screen::set_pen(VTermAttr attr, const VTermValue& value) {
    switch (attr) {
    case VTERM_ATTR_BOLD: pen_.attrs.bold = value.boolean ? 1 : 0; break;
    case VTERM_ATTR_UNDERLINE: pen_.attrs.underline = unsigned(value.number) & 3; break;
    case VTERM_ATTR_ITALIC: pen_.attrs.italic = value.boolean ? 1 : 0; break;
    case VTERM_ATTR_BLINK: pen_.attrs.blink = value.boolean ? 1 : 0; break;
    case VTERM_ATTR_REVERSE: pen_.attrs.reverse = value.boolean ? 1 : 0; break;
    case VTERM_ATTR_STRIKE: pen_.attrs.strike = value.boolean ? 1 : 0; break;
    case VTERM_ATTR_FOREGROUND: pen_.fg = value.color; break;
    case VTERM_ATTR_BACKGROUND: pen_.bg = value.color; break;
    default: return;
    }
    pen_blank_ = cell{' ', pc_attribute(pen_, false), pc_attribute(pen_, true)};
}

// The terminal's rows change: the screen keeps its top rows, unless on the primary
// screen the cursor would fall below the new bottom; then the top rows go first, as
// libvterm's own screen does.  The alternate screen is cut at the bottom (its
// program redraws it anyway).
void child_screen::change_size(int rows, int cols, VTermPos& delta) {
    VTermPos cursor;
    vterm_state_get_cursorpos(state_, &cursor);
    int dropped = alternate_ ? 0 : std::max(0, cursor.row - (rows - 1));
    for (grid* g : {&primary_, &alternate_grid_}) {
        std::vector<cell> cells(size_t(rows) * size_t(cols), cell{' ', 0x07, 0x07});
        for (int row = 0; row < rows && row + dropped < rows_; ++row) {
            const cell* from = &g->cells[size_t((g->top + row + dropped) % rows_) * size_t(cols_)];
            std::copy(from, from + std::min(cols, cols_), &cells[size_t(row) * size_t(cols)]);
        }
        g->cells.swap(cells);
        g->top = 0;
    }
    rows_ = rows;
    cols_ = cols;
    dirty_.assign(size_t(rows), 1);
    delta.row -= dropped;
}

// ---------------------------------------------------------------- libvterm's calls

int child_screen::on_glyph(VTermGlyphInfo* info, VTermPos pos, void* user) {
    child_screen& s = *static_cast<child_screen*>(user);
    if (pos.row < 0 || pos.row >= s.rows_ || pos.col < 0 || pos.col >= s.cols_) return 1;
    VTermScreenCell drawn{};
    drawn.chars[0] = info->chars[0];
    drawn.width = char(info->width);
    cell c = s.pen_blank_;
    c.glyph = pc_glyph(drawn);
    cell* cells = s.row_cells(pos.row);
    cells[pos.col] = c;
    // The second half of a wide character shows blank in the character's colours.
    for (int col = pos.col + 1; col < pos.col + info->width && col < s.cols_; ++col) cells[col] = s.pen_blank_;
    s.dirty_[size_t(pos.row)] = 1;
    return 1;
}

int child_screen::on_scroll(VTermRect rect, int downward, int rightward, void* user) {
    return static_cast<child_screen*>(user)->scroll(rect, downward, rightward) ? 1 : 0;
}

int child_screen::on_move(VTermRect dest, VTermRect src, void* user) {
    static_cast<child_screen*>(user)->move(dest, src);
    return 1;
}

int child_screen::on_erase(VTermRect rect, int, void* user) {
    static_cast<child_screen*>(user)->erase(rect);
    return 1;
}

int child_screen::on_pen(VTermAttr attr, VTermValue* value, void* user) {
    static_cast<child_screen*>(user)->set_pen(attr, *value);
    return 1;
}

int child_screen::on_term_prop(VTermProp prop, VTermValue* value, void* user) {
    child_screen& s = *static_cast<child_screen*>(user);
    switch (prop) {
    case VTERM_PROP_CURSORVISIBLE: s.cursor_visible_ = value->boolean != 0; break;
    case VTERM_PROP_ALTSCREEN:
        // Entering, libvterm erases the alternate screen next.
        s.alternate_ = value->boolean != 0;
        s.mark_all();
        break;
    default: break;
    }
    return 1;
}

int child_screen::on_resize(int rows, int cols, VTermPos* delta, void* user) {
    static_cast<child_screen*>(user)->change_size(rows, cols, *delta);
    return 1;
}

void child_screen::on_output(const char* bytes, size_t length, void* user) {
    static_cast<child_screen*>(user)->output_.append(bytes, length);
}

}  // namespace host
