// The child program's screen: libvterm's terminal state drawing into rows of cells
// kept as the program drew them.
#include "host/session/child_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "pc/bios_video.h"
#include "pc/cp437.h"
#include "platform/text_modes.h"

namespace host {

namespace {

// DSR 6: where is the cursor?
const uint32_t CURSOR_POSITION_REPORT = 6;
// ED 3: erase the saved lines.
const uint32_t ERASE_SCROLLBACK = 3;

bool is_plain_csi(const control_sequence& s, uint8_t final_byte) {
    return s.kind == control_sequence::csi && s.leader[0] == '\0' && s.markers[0] == '\0' && s.final_byte == final_byte;
}

bool is_plain_escape(const control_sequence& s, uint8_t final_byte) {
    return s.kind == control_sequence::escape && s.markers[0] == '\0' && s.final_byte == final_byte;
}

bool same_place(VTermPos a, VTermPos b) { return a.row == b.row && a.col == b.col; }

const VTermPos NOWHERE = {-1, -1};

const uint32_t ZERO_WIDTH_JOINER = 0x200D;

}  // namespace

child_screen::child_screen(int rows, int cols)
    : guard_(rows, cols), vt_(vterm_new(rows, cols)), state_(vterm_obtain_state(vt_)), keys_(vt_), grid_(rows, cols) {
    guard_.set_listener(this);
    vterm_set_utf8(vt_, 1);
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
        c.movecursor = on_cursor;
        return c;
    }();
    vterm_state_set_callbacks(state_, &callbacks, this);
    vterm_state_reset(state_, 1);
}

child_screen::~child_screen() { vterm_free(vt_); }

void child_screen::seed_from(pc::machine& m) {
    uint8_t mode = pc::video_mode(m);
    if (!kel::is_eighty_column_text(mode)) return;
    pc::cursor_pos cursor = pc::get_page_cursor(m, 0);
    uint16_t seg = pc::mode_segment(mode);
    int last_row = std::min<int>(cursor.row, rows() - 1);
    std::string text;
    char move[32];
    for (int row = 0; row <= last_row; ++row) {
        int end = std::min(cols(), int(pc::screen_columns(m)));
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
    std::snprintf(move, sizeof move, "\x1b[%d;%dH", last_row + 1, std::min<int>(cursor.col, cols() - 1) + 1);
    text += move;
    write(text.data(), text.size());
}

void child_screen::take(const char* bytes, size_t length) { guard_.filter(bytes, length, guarded_); }

void child_screen::apply() {
    for (const recorded_control& r : controls_) {
        const control_parameter* parameters = parameters_.data() + r.first_parameter;
        control_sequence s{r.kind, r.final_byte, r.leader, r.markers, parameters, r.count, r.start, r.after_text};
        if (r.after_text && (s.is_erase() || is_plain_csi(s, 'P'))) {
            feed_erase(r, s);
        } else if (s.kind == control_sequence::line_feed ||
                   (r.after_text && (is_plain_escape(s, 'D') || is_plain_escape(s, 'M')))) {
            feed_line_feed(r);
        } else if (s.kind == control_sequence::text_after_line_feed) {
            feed_text_after_line_feed(r);
        } else if (((is_plain_csi(s, 'L') || is_plain_csi(s, 'M')) &&
                    traits_of(flavour_).lines_outside_region_whole_screen) ||
                   is_plain_csi(s, '@') || is_plain_csi(s, 'P')) {
            feed_outside_margins(r, s);
        } else if (s.kind == control_sequence::joined_character) {
            feed_model(r.start);
            join_to_cell_left(s.first(), s.count > 1 && s.parameters[1].value == 1,
                              s.count > 2 && s.parameters[2].value == 1);
        } else {
            // A change of screen may move the cursor: where it was before is kept.
            feed_model(r.start);
            cursor_before_control_ = cursor();
            // Lines deleted at the top are gone, not scrolled into the terminal's history.
            scrolls_into_history_ = !is_plain_csi(s, 'M');
            // The screen alignment test (DECALN) fills the screen with E in the plain pen.
            plain_glyphs_ = s.kind == control_sequence::escape && s.final_byte == '8' && std::strcmp(s.markers, "#") == 0;
            entering_by_1049_ = sets_mode_1049(s);
            feed_model(r.end);
            scrolls_into_history_ = true;
            plain_glyphs_ = false;
        }
        act_on(s);
    }
    feed_model(guarded_.size());
    controls_.clear();
    parameters_.clear();
    guarded_.clear();
    fed_ = 0;
}

void child_screen::write(const char* bytes, size_t length) {
    take(bytes, length);
    apply();
}

void child_screen::feed_model(size_t up_to) {
    // In pieces, so that what libvterm takes in one call (it decodes a call's text
    // onto its stack) stays small whatever the guard makes of the bytes.
    const size_t PIECE = 16384;
    while (fed_ < up_to) {
        size_t n = std::min(PIECE, up_to - fed_);
        vterm_input_write(vt_, guarded_.data() + fed_, n);
        fed_ += n;
    }
}

// An erase (or a delete or an insert of characters, DCH, ICH) after text, which may
// come while the cursor waits past the last column to wrap: libvterm keeps the wait
// and blanks the last column, as most terminals do; tmux's cursor is past that
// column, so an erase, a delete or an insert from it takes nothing of the row, and
// xterm ends the wait of an erase.
void child_screen::feed_erase(const recorded_control& r, const control_sequence& sequence) {
    feed_model(r.start);
    cursor_before_control_ = cursor();
    const flavour_traits& traits = traits_of(flavour_);
    bool waiting = parked_after_last_glyph();
    bool from_cursor = sequence.erases_from_cursor() || is_plain_csi(sequence, 'P') || is_plain_csi(sequence, '@');
    if (waiting && traits.erase_spares_last_column && from_cursor) spared_ = cursor();
    feed_model(r.end);
    spared_ = {-1, -1};
    if (waiting && traits.erase_ends_wait && sequence.is_erase() && cols() > 1) {
        // libvterm forgets a wait when its cursor moves: off the cell and on to the
        // last column, where xterm's cursor is after a wide character there too.
        static const char OFF_AND_BACK[] = "\b\x1b[65535C";
        vterm_input_write(vt_, OFF_AND_BACK, sizeof OFF_AND_BACK - 1);
    }
}

// A line feed, index or reverse index after text or after more of them: where
// tmux's cursor waited past the last column to wrap, it waits on past the last column
// of the row it goes to; libvterm's is on that column, no longer waiting.
void child_screen::feed_line_feed(const recorded_control& r) {
    feed_model(r.start);
    bool waiting = parked_after_last_glyph() || same_place(wait_carried_to_, cursor());
    feed_model(r.end);
    wait_carried_to_ = waiting && traits_of(flavour_).line_feed_keeps_wait && modes().autowrap ? cursor() : NOWHERE;
}

// The first character after such line feeds: tmux wraps a cursor still waiting, as
// after text, onto the next row.
void child_screen::feed_text_after_line_feed(const recorded_control& r) {
    feed_model(r.start);
    if (same_place(wait_carried_to_, cursor())) {
        grid_.mark_runs_on(cursor().row);
        static const char WRAP[] = "\r\n";
        vterm_input_write(vt_, WRAP, sizeof WRAP - 1);
    }
    wait_carried_to_ = NOWHERE;
}

// An insert or a delete of lines (IL, DL) or characters (ICH, DCH) with the cursor
// outside the scroll margins: terminals insert or delete characters on any row, and
// tmux lines too, from the cursor's row to the screen's bottom, where libvterm does
// nothing.  libvterm is given the margins of the whole screen for it.
void child_screen::feed_outside_margins(const recorded_control& r, const control_sequence& sequence) {
    feed_model(r.start);
    // An insert at a wait to wrap is an erase there.
    if (r.after_text && is_plain_csi(sequence, '@') && parked_after_last_glyph()) {
        feed_erase(r, sequence);
        return;
    }
    VTermPos at = cursor();
    cursor_before_control_ = at;
    bool outside = at.row < r.margin_top || at.row >= r.margin_bottom;
    // tmux inserts characters, and lines there, by moving what follows on and blanking
    // what it moved from: what lies between keeps what it held, and with as many asked
    // for as are left, or more, nothing changes.  What keeps is put back after.
    std::vector<screen_rows::kept_row> kept;
    int kept_from = 0, kept_to = 0;  // rows, or for characters the columns of the row
    bool characters = is_plain_csi(sequence, '@');
    bool moves_only = traits_of(flavour_).insert_blanks_only_what_moved &&
                      ((characters && at.col < cols() - 1) || (outside && is_plain_csi(sequence, 'L')));
    if (moves_only) {
        int left = characters ? cols() - at.col : rows() - at.row;
        int n = std::min(int(std::max(sequence.first(), 1u)), left), moved = left - n;
        if (moved <= 0) {
            fed_ = r.end;
            return;
        }
        kept_from = (characters ? at.col : at.row) + moved;
        kept_to = (characters ? at.col : at.row) + n;
        if (characters) kept.push_back(grid_.keep_row(at.row));
        for (int row = kept_from; !characters && row < kept_to; ++row) kept.push_back(grid_.keep_row(row));
    }
    if (!outside || modes().origin) {
        scrolls_into_history_ = false;  // lines deleted at the top are gone
        feed_model(r.end);
        scrolls_into_history_ = true;
    } else {
        char place[32];
        std::snprintf(place, sizeof place, "\x1b[%d;%dH", at.row + 1, at.col + 1);
        char margins[32];
        std::snprintf(margins, sizeof margins, "\x1b[%d;%dr", r.margin_top + 1, r.margin_bottom);
        std::string bytes = std::string("\x1b[r") + place + guarded_.substr(r.start, r.end - r.start) + margins + place;
        scrolls_into_history_ = false;
        vterm_input_write(vt_, bytes.data(), bytes.size());
        scrolls_into_history_ = true;
        fed_ = r.end;
    }
    if (characters && !kept.empty())
        for (int col = kept_from; col < kept_to; ++col) grid_.put(at.row, col, kept[0].cells[size_t(col)]);
    for (size_t i = 0; !characters && i < kept.size(); ++i) grid_.put_back(kept_from + int(i), kept[i]);
}

// A combining mark, or a character after a zero width joiner with the joiner, that
// goes into the cell left of the cursor (tmux): onto the last column where the cursor
// waits after it (line feeds may have carried the wait to another row), over a wide glyph's right half onto the glyph, and nowhere at the
// row's start.  A blank cell takes it as a space does.
void child_screen::join_to_cell_left(uint32_t ch, bool after_joiner, bool after_line_feeds) {
    VTermPos at = cursor();
    bool waiting = parked_after_last_glyph() || (after_line_feeds && same_place(wait_carried_to_, at));
    int col = waiting ? at.col : at.col - 1;
    if (col >= 0 && grid_.row(at.row)[col].width == 0) --col;
    if (col < 0) return;
    screen_cell cell = grid_.row(at.row)[col];
    uint32_t chars[CELL_CHARS_MAX];
    size_t n = marks_.chars(cell.ch ? cell.ch : ' ', cell.marks, chars);
    if (n + (after_joiner ? 2 : 1) > CELL_CHARS_MAX) return;
    if (after_joiner) chars[n++] = ZERO_WIDTH_JOINER;
    chars[n++] = ch;
    cell.ch = chars[0];
    cell.marks = marks_.index(chars + 1, n - 1);
    grid_.put(at.row, col, cell);
}

void child_screen::resize(int rows, int cols) {
    if (rows == this->rows() && cols == this->cols()) return;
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

// The cursor is where the last glyph drawn left it at the end of its row, with
// autowrap on: waiting to wrap, unless a control has moved it there since.
bool child_screen::parked_after_last_glyph() const { return modes().autowrap && wraps_.parked(cursor()); }

bool child_screen::wrap_pending(VTermPos& glyph) const {
    bool pending = guard_.text_last() && parked_after_last_glyph();
    if (pending) glyph = wraps_.last_glyph();
    return pending;
}

// ---------------------------------------------------------------- what libvterm misses

void child_screen::on_control(const control_sequence& s, std::string& out) {
    if (is_plain_csi(s, 'n') && s.first() == CURSOR_POSITION_REPORT) ++cursor_reports_asked_;
    // Acted on once libvterm has had the bytes before it and the sequence itself.
    recorded_control r{};
    r.start = s.start;
    r.end = out.size();
    r.after_text = s.after_text;
    r.margin_top = int16_t(guard_.margin_top());
    r.margin_bottom = int16_t(guard_.margin_bottom());
    r.kind = s.kind;
    r.final_byte = s.final_byte;
    auto keep = [](const char* from, char* to) {
        size_t n = std::strlen(from);
        if (n < 4)
            std::memcpy(to, from, n + 1);
        else
            to[0] = '\x01', to[1] = '\0';
    };
    keep(s.leader, r.leader);
    keep(s.markers, r.markers);
    r.count = uint8_t(std::min(s.count, output_guard::PARAMETERS_READ_MAX));
    r.first_parameter = parameters_.size();
    parameters_.insert(parameters_.end(), s.parameters, s.parameters + r.count);
    controls_.push_back(r);
}

void child_screen::act_on(const control_sequence& s) {
    other_modes_.follow(s);
    if (is_plain_csi(s, 'J') && s.first() == ERASE_SCROLLBACK) grid_.forget_history();
    to_vterm_.clear();
    control_context at{flavour_, cursor_before_control_, grid_.alternate(), margin_top(), rows(), cols()};
    if (modes_.follow(s, at, to_vterm_)) pen_changed();
    if (!to_vterm_.empty()) vterm_input_write(vt_, to_vterm_.data(), to_vterm_.size());
}

// ---------------------------------------------------------------- drawing

void child_screen::pen_changed() {
    pen_index_ = pens_.index(pen());
    // Erasing paints the background only, as terminals erase.
    sgr_pen background;
    background.background = pen().background;
    blank_index_ = pens_.index(background);
}

screen_cell child_screen::blank() {
    screen_cell c;
    c.pen = blank_index_;
    c.pc_color = pen_look_.color();
    c.pc_mono = pen_look_.mono();
    return c;
}

// ---------------------------------------------------------------- libvterm's calls

int child_screen::on_glyph(VTermGlyphInfo* info, VTermPos pos, void* user) {
    child_screen& s = *static_cast<child_screen*>(user);
    int cols = s.cols();
    if (pos.row < 0 || pos.row >= s.rows() || pos.col < 0 || pos.col >= cols) return 1;
    screen_cell c;
    uint32_t first = info->chars[0];
    c.ch = first;
    if (first != 0 && info->chars[1] != 0) {
        size_t n = 1;
        while (n < CELL_CHARS_MAX && info->chars[n]) ++n;
        c.marks = s.marks_.index(info->chars + 1, n - 1);
    }
    c.width = uint8_t(info->width);
    const terminal_modes& modes = s.modes();
    // The alignment test's E is no character of a set.
    c.line_drawing = !s.plain_glyphs_ && modes.charsets[modes.shift & 3] == '0';
    c.pen = s.plain_glyphs_ ? 0 : s.pen_index_;
    c.pc_glyph = look_alike_glyph(first, info->width);
    c.pc_color = s.plain_glyphs_ ? 0x07 : s.pen_look_.color();
    c.pc_mono = s.plain_glyphs_ ? 0x07 : s.pen_look_.mono();
    s.grid_.draw(pos, c, info->width);
    int row_before = s.wraps_.last_glyph().row;
    bool scrolled = s.scrolled_since_glyph_;
    s.scrolled_since_glyph_ = false;
    // Text that wraps on the screen's last row below the margins stays on that row,
    // which runs on into nothing.
    bool ran_on = s.wraps_.glyph(pos, info->width, cols) && !s.plain_glyphs_;
    if (ran_on && !(row_before == pos.row && !scrolled)) {
        s.grid_.mark_runs_on(pos.row - 1);
        // A wrap at the margins' bottom scrolls a new row in, which tmux clears in no
        // colour (libvterm in the pen's).
        if (scrolled && row_before == pos.row && traits_of(s.flavour_).wrap_scrolls_in_plain_rows)
            s.grid_.fill(pos.row, pos.col + std::max(1, int(info->width)), cols, screen_cell{});
    }
    return 1;
}

int child_screen::on_scroll(VTermRect rect, int downward, int rightward, void* user) {
    child_screen& s = *static_cast<child_screen*>(user);
    if (downward > 0) s.scrolled_since_glyph_ = true;
    // Others are left to libvterm, which does them as a move and an erase.
    return s.scrolls_into_history_ && s.grid_.scroll(rect, downward, rightward, s.blank()) ? 1 : 0;
}

int child_screen::on_move(VTermRect dest, VTermRect src, void* user) {
    static_cast<child_screen*>(user)->grid_.move(dest, src);
    return 1;
}

int child_screen::on_erase(VTermRect rect, int, void* user) {
    child_screen& s = *static_cast<child_screen*>(user);
    if (rect.start_row == s.spared_.row && rect.start_col == s.spared_.col) ++rect.start_row;
    if (s.alternate_entered_) {
        s.alternate_entered_ = false;
        switch (alternate_entry_of(s.flavour_, s.alternate_entered_again_, s.entering_by_1049_)) {
        case alternate_entry::left_be: return 1;
        case alternate_entry::cleared_plain: s.grid_.clear(); return 1;
        case alternate_entry::cleared_in_pen: break;
        }
    }
    s.grid_.erase(rect, s.blank());
    return 1;
}

int child_screen::on_pen(VTermAttr attr, VTermValue* value, void* user) {
    static_cast<child_screen*>(user)->pen_look_.set(attr, *value);
    return 1;
}

int child_screen::on_term_prop(VTermProp prop, VTermValue* value, void* user) {
    child_screen& s = *static_cast<child_screen*>(user);
    if (prop == VTERM_PROP_ALTSCREEN) {
        // Entering, libvterm erases the alternate screen next.
        s.alternate_entered_ = value->boolean != 0;
        s.alternate_entered_again_ = s.alternate_entered_ && s.grid_.alternate();
        s.grid_.show_alternate(value->boolean != 0);
    }
    return 1;
}

int child_screen::on_cursor(VTermPos pos, VTermPos, int, void* user) {
    static_cast<child_screen*>(user)->wraps_.cursor_moved(pos);
    return 1;
}

int child_screen::on_resize(int rows, int cols, VTermPos* delta, void* user) {
    child_screen& s = *static_cast<child_screen*>(user);
    delta->row -= s.grid_.resize(rows, cols, s.cursor().row);
    return 1;
}

}  // namespace host
