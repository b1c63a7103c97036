// The child program's screen: libvterm's terminal state drawing into rows of cells
// kept as the program drew them.
#include "host/child_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/child_keys.h"
#include "host/pc_cell.h"
#include "pc/bios_video.h"
#include "pc/cp437.h"
#include "platform/text_modes.h"

namespace host {

namespace {

const char LINE_DRAWING_SET = '0';

// DEC private modes followed here.
const uint32_t MODE_ORIGIN = 6;
const uint32_t MODE_AUTOWRAP = 7;
const uint32_t MODE_CURSOR_VISIBLE = 25;
const uint32_t MODE_SAVE_CURSOR = 1048;
const uint32_t MODE_ALTERNATE_SCREEN_SAVING_CURSOR = 1049;
const uint32_t MODE_ALTERNATE_SCREEN = 1047;
const uint32_t MODE_ALTERNATE_SCREEN_OLD = 47;
// ANSI modes.
const uint32_t MODE_INSERT = 4;
// DSR 6: where is the cursor?
const uint32_t CURSOR_POSITION_REPORT = 6;
// ED 3: erase the saved lines.
const uint32_t ERASE_SCROLLBACK = 3;

bool is_whole(const VTermRect& rect, int rows, int cols) {
    return rect.start_row == 0 && rect.end_row == rows && rect.start_col == 0 && rect.end_col == cols;
}

}  // namespace

child_screen::child_screen(int rows, int cols) : guard_(rows, cols), rows_(rows), cols_(cols) {
    make_grid(primary_, rows, cols, SCROLLBACK_ROWS_MAX);
    make_grid(alternate_grid_, rows, cols, 0);
    changed_.assign(size_t(rows), 1);
    guard_.set_listener(this);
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
    int last_row = std::min<int>(cursor.row, rows_ - 1);
    std::string text;
    char move[32];
    for (int row = 0; row <= last_row; ++row) {
        int end = std::min(cols_, int(pc::screen_columns(m)));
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

void child_screen::take(const char* bytes, size_t length) { guard_.filter(bytes, length, guarded_); }

void child_screen::apply() {
    for (const recorded_control& r : controls_) {
        control_sequence s{r.kind, r.final_byte, r.leader, r.markers, r.parameters, r.count, r.start, r.after_text};
        if (r.after_text && s.is_erase()) {
            feed_erase(r, s);
        } else {
            // A change of screen may move the cursor: where it was before is kept.
            feed_model(r.start);
            cursor_before_control_ = cursor();
            // Lines deleted at the top are gone, not scrolled into the terminal's history.
            scrolls_into_history_ = !(s.kind == control_sequence::csi && s.leader[0] == '\0' && s.markers[0] == '\0' &&
                                      s.final_byte == 'M');
            // The screen alignment test (DECALN) fills the screen with E in the plain pen.
            plain_glyphs_ = s.kind == control_sequence::escape && s.final_byte == '8' && std::strcmp(s.markers, "#") == 0;
            entering_by_1049_ = false;
            if (s.kind == control_sequence::csi && std::strcmp(s.leader, "?") == 0 && s.final_byte == 'h')
                for (size_t i = 0; i < s.count; ++i)
                    entering_by_1049_ = entering_by_1049_ || s.parameters[i].value == MODE_ALTERNATE_SCREEN_SAVING_CURSOR;
            feed_model(r.end);
            scrolls_into_history_ = true;
            plain_glyphs_ = false;
        }
        act_on(s);
    }
    feed_model(guarded_.size());
    controls_.clear();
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

// An erase after text, which may come while the cursor waits past the last column
// to wrap: libvterm keeps the wait and erases the last column, as most terminals
// do; tmux's cursor is past that column, so an erase from it takes nothing of the
// row, and xterm ends the wait.
void child_screen::feed_erase(const recorded_control& r, const control_sequence& sequence) {
    feed_model(r.start);
    const flavour_traits& traits = traits_of(flavour_);
    bool waiting = parked_after_last_glyph();
    if (waiting && traits.erase_spares_last_column && sequence.erases_from_cursor()) spared_ = cursor();
    feed_model(r.end);
    spared_ = {-1, -1};
    if (waiting && traits.erase_ends_wait && cols_ > 1) {
        // libvterm forgets a wait when its cursor moves: off the cell and on to the
        // last column, where xterm's cursor is after a wide character there too.
        static const char OFF_AND_BACK[] = "\b\x1b[65535C";
        vterm_input_write(vt_, OFF_AND_BACK, sizeof OFF_AND_BACK - 1);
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

const screen_cell* child_screen::row(int r) const {
    const grid& g = alternate_ ? alternate_grid_ : primary_;
    return &g.cells[size_t((g.top + r) % g.total) * size_t(cols_)];
}

bool child_screen::take_row_change(int r) {
    if (!changed_[size_t(r)]) return false;
    changed_[size_t(r)] = 0;
    return true;
}

void child_screen::mark_all_changed() { std::fill(changed_.begin(), changed_.end(), 1); }

// The cursor is where the last glyph drawn left it at the end of its row, with
// autowrap on: waiting to wrap, unless a control has moved it there since.
// libvterm keeps a waiting cursor on the glyph, the first half of a wide one.
bool child_screen::parked_after_last_glyph() const {
    VTermPos at = cursor();
    return modes_.autowrap && last_glyph_at_end_ && at.row == last_glyph_.row && at.col == last_glyph_.col;
}

bool child_screen::wrap_pending(VTermPos& glyph) const {
    bool pending = guard_.text_last() && parked_after_last_glyph();
    if (pending) glyph = last_glyph_;
    return pending;
}

bool child_screen::send_key_word(uint16_t key_word) {
    sending_key_ = true;
    bool sent = host::send_key_word(vt_, key_word);
    sending_key_ = false;
    return sent;
}

// ---------------------------------------------------------------- what libvterm misses

void child_screen::on_control(const control_sequence& s, std::string& out) {
    if (s.kind == control_sequence::csi && s.final_byte == 'n' && s.leader[0] == '\0' && s.markers[0] == '\0' &&
        s.first() == CURSOR_POSITION_REPORT)
        ++cursor_reports_asked_;
    // Acted on once libvterm has had the bytes before it and the sequence itself.
    recorded_control r{};
    r.start = s.start;
    r.end = out.size();
    r.after_text = s.after_text;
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
    std::copy(s.parameters, s.parameters + r.count, r.parameters);
    controls_.push_back(r);
}

void child_screen::act_on(const control_sequence& s) {
    other_modes_.follow(s);
    bool plain = s.leader[0] == '\0' && s.markers[0] == '\0';
    switch (s.kind) {
    case control_sequence::shift:
        modes_.shift = s.final_byte == 0x0E ? 1 : 0;
        return;
    case control_sequence::escape:
        if (s.markers[0] != '\0' && s.markers[1] == '\0' && s.markers[0] >= '(' && s.markers[0] <= '+') {
            modes_.charsets[s.markers[0] - '('] = char(s.final_byte);
            return;
        }
        if (s.markers[0] != '\0') return;
        if (s.final_byte == '7') save_state(saving::decsc);
        if (s.final_byte == '8') restore_state(saving::decsc);
        if (s.final_byte == 'n') modes_.shift = 2;
        if (s.final_byte == 'o') modes_.shift = 3;
        if (s.final_byte == 'c') {
            pen_ = {}, modes_ = {}, saved_[0] = saved_[1] = {}, pen_changed();
            cursor_on_alternate_ = false;
            screen_cursor_[1] = {0, 0};
        }
        return;
    case control_sequence::csi:
        if (modes_.origin && traits_of(flavour_).margins_home_to_corner) {
            if (plain && s.final_byte == 'r') {
                place_above_region({0, 0});
                return;
            }
            keep_above_region(s);
        }
        if (plain && s.final_byte == 'm') {
            apply_sgr(pen_, s.parameters, s.count, traits_of(flavour_).sgr);
            pen_changed();
            return;
        }
        if (plain && s.final_byte == 'J' && s.first() == ERASE_SCROLLBACK) {
            primary_.kept = 0;
            return;
        }
        if ((s.final_byte == 'h' || s.final_byte == 'l') && s.markers[0] == '\0') {
            bool on = s.final_byte == 'h';
            bool dec = s.leader[0] == '?' && s.leader[1] == '\0';
            if (!dec && !plain) return;
            for (size_t i = 0; i < s.count; ++i) {
                if (!s.parameters[i].present) continue;
                if (dec)
                    set_private_mode(s.parameters[i].value, on);
                else if (s.parameters[i].value == MODE_INSERT)
                    modes_.insert = on;
            }
            return;
        }
        if (s.leader[0] == '\0' && s.markers[0] == '!' && s.markers[1] == '\0' && s.final_byte == 'p') {
            // A soft reset, as the terminal makes it: the saved cursor too.
            pen_ = {};
            modes_ = {};
            saved_[0] = saved_[1] = {};
            pen_changed();
        }
        return;
    }
}

void child_screen::set_private_mode(uint32_t mode, bool on) {
    switch (mode) {
    case MODE_ORIGIN: modes_.origin = on; break;
    case MODE_AUTOWRAP: modes_.autowrap = on; break;
    case MODE_CURSOR_VISIBLE: modes_.cursor_shown = on; break;
    case MODE_SAVE_CURSOR:
    case MODE_ALTERNATE_SCREEN_SAVING_CURSOR: {
        saving how = mode == MODE_SAVE_CURSOR ? saving::mode_1048 : saving::mode_1049;
        if (on)
            save_state(how);
        else
            restore_state(how);
        if (mode == MODE_ALTERNATE_SCREEN_SAVING_CURSOR) follow_screens_cursor();
        break;
    }
    case MODE_ALTERNATE_SCREEN:
    case MODE_ALTERNATE_SCREEN_OLD: follow_screens_cursor(); break;
    default: break;
    }
}

// libvterm has one cursor for both screens; on a terminal that keeps one for each,
// the cursor goes where that terminal puts it.
void child_screen::follow_screens_cursor() {
    if (!traits_of(flavour_).screens_keep_own_cursor || alternate_ == cursor_on_alternate_) return;
    screen_cursor_[cursor_on_alternate_ ? 1 : 0] = cursor_before_control_;
    cursor_on_alternate_ = alternate_;
    VTermPos to = screen_cursor_[alternate_ ? 1 : 0];
    // Told to libvterm alone, as a cursor move, which in origin mode counts from the
    // scroll region's top.
    int row = std::clamp(to.row, 0, rows_ - 1) - (modes_.origin ? margin_top() : 0);
    char move[32];
    int n = std::snprintf(move, sizeof move, "\x1b[%d;%dH", std::max(row, 0) + 1, std::clamp(to.col, 0, cols_ - 1) + 1);
    vterm_input_write(vt_, move, size_t(n));
}

// The place a save of this kind goes to on this terminal; none where it saves nothing.
child_screen::saved_state* child_screen::saved_place(saving how) {
    switch (traits_of(flavour_).saving) {
    case cursor_saving::one_place: return &saved_[0];
    case cursor_saving::one_place_per_screen:
        // 1049 saves before the normal screen is left and restores once it is back.
        return &saved_[how != saving::mode_1049 && alternate_ ? 1 : 0];
    case cursor_saving::apart_for_1049:
        if (how == saving::mode_1048) return nullptr;
        return &saved_[how == saving::mode_1049 ? 1 : 0];
    }
    return nullptr;
}

// libvterm saves into a place of its own whatever the terminal does; what it
// restores is set right after, from the terminal's place.
void child_screen::save_state(saving how) {
    saved_state* place = saved_place(how);
    if (place) *place = {pen_, modes_, cursor_before_control_, true};
}

void child_screen::restore_state(saving how) {
    saved_state* place = saved_place(how);
    bool tmux_1049 = traits_of(flavour_).saving == cursor_saving::apart_for_1049 && how == saving::mode_1049;
    bool origin_before = modes_.origin;
    VTermPos at = cursor_before_control_;
    if (place && (place->made || !tmux_1049)) {
        // Nothing saved: as saved at the start, home with the plain pen.
        saved_state from = place->made ? *place : saved_state{};
        pen_ = from.pen;
        pen_changed();
        at = from.cursor;
        // tmux's 1049 brings back the cursor and the pen alone; the others also the
        // character sets and origin mode.  Other modes are not saved.
        if (!tmux_1049) {
            std::copy(std::begin(from.modes.charsets), std::end(from.modes.charsets), modes_.charsets);
            modes_.shift = from.modes.shift;
            modes_.origin = from.modes.origin;
        }
    }
    // libvterm's pen and character sets, for the PC's look-alike (it misreads
    // underline colours).
    sgr_pen told = pen_;
    told.underline_colour = {};
    std::string bytes;
    append_sgr(told, bytes);
    static const char* const DESIGNATE[] = {"\x1b(", "\x1b)", "\x1b*", "\x1b+"};
    for (size_t set = 0; set < 4; ++set) bytes += std::string(DESIGNATE[set]) + modes_.charsets[set];
    static const char* const SHIFT[] = {"\x0f", "\x0e", "\x1bn", "\x1bo"};
    bytes += SHIFT[modes_.shift & 3];
    vterm_input_write(vt_, bytes.data(), bytes.size());
    place_vterm_cursor(at, modes_.origin != origin_before);
}

// tmux keeps a cursor above the scroll region in origin mode (where setting the
// margins homes it), and moves it there as anywhere; libvterm moves its cursor into
// the region after every control sequence.  After those that leave the cursor be or
// step it, libvterm's is put back where tmux has it.
void child_screen::keep_above_region(const control_sequence& s) {
    VTermPos at = cursor_before_control_;
    if (at.row >= margin_top() || s.markers[0] != '\0') return;
    if (s.final_byte == 'h' || s.final_byte == 'l') {
        // Modes, but those that move the cursor or change screens.
        for (size_t i = 0; i < s.count; ++i) {
            uint32_t mode = s.parameters[i].value;
            if (s.leader[0] == '?' && (mode == MODE_ORIGIN || mode == MODE_SAVE_CURSOR || mode == MODE_ALTERNATE_SCREEN ||
                                       mode == MODE_ALTERNATE_SCREEN_OLD || mode == MODE_ALTERNATE_SCREEN_SAVING_CURSOR))
                return;
        }
        place_above_region(at);
        return;
    }
    if (s.leader[0] != '\0') return;
    int n = std::max<int>(int(s.first()), 1);
    switch (s.final_byte) {
    case 'C':
    case 'a': at.col = std::min(at.col + n, cols_ - 1); break;
    case 'D': at.col = std::max(at.col - n, 0); break;
    case 'G':
    case '`': at.col = std::min(n, cols_) - 1; break;
    case 'A': at.row = std::max(at.row - n, 0); break;
    case 'B':
    case 'e': at.row += n; break;
    case 'm': case 'K': case 'J': case 'X': case '@': case 'P': case 'n': case 'c': case 'q': case 't': case 'g':
        break;
    default: return;  // left to libvterm
    }
    if (at.row < margin_top()) place_above_region(at);
}

void child_screen::place_above_region(VTermPos at) {
    // A cursor out of the region in origin mode is only restored, from a place saved
    // out of origin mode (which libvterm's restore brings back whole).
    char bytes[48];
    int n = std::snprintf(bytes, sizeof bytes, "\x1b[?6l\x1b[%d;%dH\x1b" "7\x1b[?6h\x1b" "8", at.row + 1, at.col + 1);
    vterm_input_write(vt_, bytes, size_t(n));
}

// Puts libvterm's cursor at `at` (a place on the screen), in origin mode when the
// terminal has it, which libvterm keeps over a restore.
void child_screen::place_vterm_cursor(VTermPos at, bool origin_changed) {
    std::string bytes;
    if (origin_changed) bytes = modes_.origin ? "\x1b[?6h" : "\x1b[?6l";
    int row = std::clamp(at.row, 0, rows_ - 1) - (modes_.origin ? margin_top() : 0);
    char move[32];
    int n = std::snprintf(move, sizeof move, "\x1b[%d;%dH", std::max(row, 0) + 1, std::clamp(at.col, 0, cols_ - 1) + 1);
    bytes.append(move, size_t(n));
    vterm_input_write(vt_, bytes.data(), bytes.size());
}

// ---------------------------------------------------------------- drawing

screen_cell child_screen::blank() {
    update_pen_look();
    screen_cell c;
    c.pen = blank_index_;
    c.pc_color = pen_color_;
    c.pc_mono = pen_mono_;
    return c;
}

void child_screen::pen_changed() {
    pen_index_ = pen_index(pen_);
    // Erasing paints the background only, as terminals erase.
    sgr_pen background;
    background.background = pen_.background;
    blank_index_ = pen_index(background);
}

uint16_t child_screen::pen_index(const sgr_pen& pen) {
    // The pen's bytes as two numbers: a key that compares fast.
    uint8_t bytes[16] = {};
    size_t n = 0;
    std::memcpy(bytes + n, &pen.flags, sizeof pen.flags);
    n += sizeof pen.flags;
    bytes[n++] = pen.underline;
    for (const pen_colour* c : {&pen.foreground, &pen.background, &pen.underline_colour}) {
        bytes[n++] = c->kind;
        bytes[n++] = c->value[0];
        bytes[n++] = c->value[1];
        bytes[n++] = c->value[2];
    }
    std::pair<uint64_t, uint64_t> key;
    std::memcpy(&key.first, bytes, 8);
    std::memcpy(&key.second, bytes + 8, 8);
    auto found = pen_indexes_.find(key);
    if (found != pen_indexes_.end()) return found->second;
    if (pens_.size() > UINT16_MAX) return 0;
    uint16_t index = uint16_t(pens_.size());
    pens_.push_back(pen);
    pen_indexes_.emplace(key, index);
    return index;
}

uint16_t child_screen::marks_index(const uint32_t* marks, size_t count) {
    std::vector<uint32_t> key(marks, marks + count);
    auto found = marks_indexes_.find(key);
    if (found != marks_indexes_.end()) return found->second;
    if (marks_.size() > UINT16_MAX) return 0;
    uint16_t index = uint16_t(marks_.size());
    marks_.push_back(key);
    marks_indexes_.emplace(std::move(key), index);
    return index;
}

size_t child_screen::chars_of(const screen_cell& cell, uint32_t (&chars)[CELL_CHARS_MAX]) const {
    if (cell.ch == 0) return 0;
    chars[0] = cell.ch;
    const std::vector<uint32_t>& marks = marks_[cell.marks];
    size_t n = std::min(marks.size(), CELL_CHARS_MAX - 1);
    std::copy(marks.begin(), marks.begin() + ptrdiff_t(n), chars + 1);
    return n + 1;
}

void child_screen::fill(int row, int start_col, int end_col, const screen_cell& with) {
    // By doubling copies: a row is filled for every line a program writes at the bottom.
    screen_cell* cells = row_cells(row) + start_col;
    size_t n = size_t(end_col - start_col);
    if (n > 0) cells[0] = with;
    for (size_t done = 1; done < n;) {
        size_t k = std::min(done, n - done);
        std::memcpy(static_cast<void*>(cells + done), cells, k * sizeof(screen_cell));
        done += k;
    }
    changed_[size_t(row)] = 1;
}

void child_screen::erase(const VTermRect& rect) {
    int start_col = std::max(rect.start_col, 0);
    int end_col = std::min(rect.end_col, cols_);
    if (start_col >= end_col) return;
    screen_cell b = blank();
    // A row erased in part keeps its mark of running on; rows erased whole lose it,
    // and so does the row above them (as tmux clears lines).
    bool whole = start_col == 0 && end_col == cols_;
    int first = std::max(rect.start_row, 0);
    for (int row = first; row < std::min(rect.end_row, rows_); ++row) {
        bool runs_on = row_cells(row)[cols_ - 1].runs_on;
        fill(row, start_col, end_col, b);
        if (!whole) row_cells(row)[cols_ - 1].runs_on = runs_on;
    }
    if (whole && first > 0 && first < rows_) row_cells(first - 1)[cols_ - 1].runs_on = false;
}

void child_screen::make_grid(grid& g, int rows, int cols, int kept_max) {
    g.total = rows + kept_max;
    g.cells.assign(size_t(g.total) * size_t(cols), screen_cell{});
    g.top = 0;
    g.kept = 0;
}

// A scroll of the whole screen up, into the terminal's history, turns the ring;
// others are left to libvterm, which does them as a move and an erase.  (A scroll
// down takes nothing out of the history: the rows above the screen stay.)
bool child_screen::scroll(const VTermRect& rect, int downward, int rightward) {
    if (rightward != 0 || downward <= 0 || !scrolls_into_history_ || !is_whole(rect, rows_, cols_)) return false;
    grid& g = shown();
    int n = std::min(downward, rows_);
    // The rows scrolled off stay in the ring, above the screen.
    g.top = (g.top + n) % g.total;
    g.kept = std::min(g.kept + n, g.total - rows_);
    screen_cell b = blank();
    for (int row = rows_ - n; row < rows_; ++row) fill(row, 0, cols_, b);
    mark_all_changed();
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
        const screen_cell* from = row_cells(src.start_row + k) + src.start_col;
        screen_cell* to = row_cells(dest.start_row + k) + dest.start_col;
        // Cells moved along a row (insert, delete) leave the row's mark be.
        screen_cell* last = row_cells(dest.start_row + k) + cols_ - 1;
        bool runs_on = last->runs_on;
        std::memmove(static_cast<void*>(to), from, size_t(width) * sizeof(screen_cell));
        if (width < cols_) last->runs_on = runs_on;
        changed_[size_t(dest.start_row + k)] = 1;
    }
}

void child_screen::set_vterm_pen(VTermAttr attr, const VTermValue& value) {
    VTermScreenCell& p = vterm_pen_;
    switch (attr) {
    case VTERM_ATTR_BOLD: p.attrs.bold = value.boolean ? 1 : 0; break;
    case VTERM_ATTR_UNDERLINE: p.attrs.underline = unsigned(value.number) & 3; break;
    case VTERM_ATTR_ITALIC: p.attrs.italic = value.boolean ? 1 : 0; break;
    case VTERM_ATTR_BLINK: p.attrs.blink = value.boolean ? 1 : 0; break;
    case VTERM_ATTR_REVERSE: p.attrs.reverse = value.boolean ? 1 : 0; break;
    case VTERM_ATTR_STRIKE: p.attrs.strike = value.boolean ? 1 : 0; break;
    case VTERM_ATTR_FOREGROUND: p.fg = value.color; break;
    case VTERM_ATTR_BACKGROUND: p.bg = value.color; break;
    default: return;
    }
    pen_look_stale_ = true;
}

void child_screen::update_pen_look() {
    if (!pen_look_stale_) return;
    pen_color_ = pc_attribute(vterm_pen_, false);
    pen_mono_ = pc_attribute(vterm_pen_, true);
    pen_look_stale_ = false;
}

// The terminal's rows change.  Fewer rows: the screen keeps its top rows, unless on
// the primary screen the cursor would fall below the new bottom; then the top rows
// go first, into the kept rows.  More rows: the primary screen takes kept rows back
// at its top, as terminals do.  The alternate screen is cut or grown at the bottom
// (its program redraws it anyway).
void child_screen::change_size(int rows, int cols, VTermPos& delta) {
    VTermPos cursor;
    vterm_state_get_cursorpos(state_, &cursor);
    for (grid* g : {&primary_, &alternate_grid_}) {
        bool primary = g == &primary_;
        // Only the screen shown follows its cursor; the other is cut or grown at the bottom.
        bool follows = primary && !alternate_;
        int dropped = follows ? std::max(0, cursor.row - (rows - 1)) : 0;
        int pulled = follows ? std::min(std::max(0, rows - rows_), g->kept) : 0;
        // Old rows by screen row: -1 is the newest kept row.
        auto old_row = [&](int r) -> const screen_cell* {
            if (r >= rows_ || r < -g->kept) return nullptr;
            return &g->cells[size_t((g->top + r + g->total) % g->total) * size_t(cols_)];
        };
        grid fresh;
        make_grid(fresh, rows, cols, primary ? SCROLLBACK_ROWS_MAX : 0);
        int first = dropped - pulled;  // the old row that becomes row 0
        fresh.kept = std::min(g->kept + first, fresh.total - rows);
        for (int r = -fresh.kept; r < rows; ++r) {
            const screen_cell* from = old_row(first + r);
            if (!from) continue;
            screen_cell* to = &fresh.cells[size_t((r + fresh.total) % fresh.total) * size_t(cols)];
            std::copy(from, from + std::min(cols, cols_), to);
        }
        *g = std::move(fresh);
        if (follows) delta.row -= first;
    }
    rows_ = rows;
    cols_ = cols;
    changed_.assign(size_t(rows), 1);
}

// ---------------------------------------------------------------- libvterm's calls

int child_screen::on_glyph(VTermGlyphInfo* info, VTermPos pos, void* user) {
    child_screen& s = *static_cast<child_screen*>(user);
    if (pos.row < 0 || pos.row >= s.rows_ || pos.col < 0 || pos.col >= s.cols_) return 1;
    screen_cell c;
    uint32_t first = info->chars[0];
    c.ch = first;
    if (first != 0 && info->chars[1] != 0) {
        size_t n = 1;
        while (n < CELL_CHARS_MAX && info->chars[n]) ++n;
        c.marks = s.marks_index(info->chars + 1, n - 1);
    }
    c.width = uint8_t(info->width);
    c.line_drawing = s.modes_.charsets[s.modes_.shift & 3] == LINE_DRAWING_SET;
    c.pen = s.plain_glyphs_ ? 0 : s.pen_index_;
    if (first >= 0x20 && first < 0x7F) {
        c.pc_glyph = uint8_t(first);  // code page 437 has ASCII's printable characters
    } else {
        VTermScreenCell drawn{};
        drawn.chars[0] = first;
        drawn.width = char(info->width);
        c.pc_glyph = pc_glyph(drawn);
    }
    s.update_pen_look();
    c.pc_color = s.plain_glyphs_ ? 0x07 : s.pen_color_;
    c.pc_mono = s.plain_glyphs_ ? 0x07 : s.pen_mono_;
    screen_cell* cells = s.row_cells(pos.row);
    bool runs_on = cells[s.cols_ - 1].runs_on;  // the row's, whatever is drawn in it
    cells[pos.col] = c;
    // The second half of a wide character shows blank in the character's colours.
    for (int col = pos.col + 1; col < pos.col + info->width && col < s.cols_; ++col) {
        screen_cell half = c;
        half.ch = 0;
        half.marks = 0;
        half.width = 0;
        half.pc_glyph = ' ';
        cells[col] = half;
    }
    cells[s.cols_ - 1].runs_on = runs_on;
    // A glyph at the start of a row, with the cursor left where the glyph before put
    // it: the text wrapped, from the row above (which a scroll may just have moved).
    // Or a wide glyph that did not fit in the last column the cursor was moved to.
    bool another_cell = pos.row != s.last_glyph_.row || pos.col != s.last_glyph_.col;
    bool followed = !s.moved_since_glyph_ && another_cell && s.last_glyph_.row >= 0;
    bool did_not_fit = s.moved_since_glyph_ && info->width == 2 && s.moved_to_.col == s.cols_ - 1 &&
                       (s.moved_to_.row == pos.row - 1 || s.moved_to_.row == pos.row);
    if ((followed || did_not_fit) && pos.col == 0 && pos.row > 0 && !s.plain_glyphs_) {
        s.row_cells(pos.row - 1)[s.cols_ - 1].runs_on = true;
        s.changed_[size_t(pos.row - 1)] = 1;
    }
    s.moved_since_glyph_ = false;
    s.changed_[size_t(pos.row)] = 1;
    s.last_glyph_ = pos;
    s.last_glyph_at_end_ = pos.col + std::max(1, info->width) >= s.cols_;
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
    child_screen& s = *static_cast<child_screen*>(user);
    if (rect.start_row == s.spared_.row && rect.start_col == s.spared_.col) ++rect.start_row;
    if (s.alternate_entered_) {
        // libvterm clears the alternate screen at every entry, in the pen's background.
        // A terminal already on it leaves it be (xterm's 1049 clears it again), and
        // tmux clears it in no colour.
        s.alternate_entered_ = false;
        bool again_cleared = s.flavour_ == terminal_flavour::xterm && s.entering_by_1049_;
        if (s.alternate_entered_again_ && !again_cleared) return 1;
        if (s.flavour_ == terminal_flavour::tmux) {
            for (int row = 0; row < s.rows_; ++row) s.fill(row, 0, s.cols_, screen_cell{});
            return 1;
        }
    }
    s.erase(rect);
    return 1;
}

int child_screen::on_pen(VTermAttr attr, VTermValue* value, void* user) {
    static_cast<child_screen*>(user)->set_vterm_pen(attr, *value);
    return 1;
}

int child_screen::on_term_prop(VTermProp prop, VTermValue* value, void* user) {
    child_screen& s = *static_cast<child_screen*>(user);
    if (prop == VTERM_PROP_ALTSCREEN) {
        // Entering, libvterm erases the alternate screen next.
        s.alternate_entered_ = value->boolean != 0;
        s.alternate_entered_again_ = s.alternate_entered_ && s.alternate_;
        s.alternate_ = value->boolean != 0;
        s.mark_all_changed();
    }
    return 1;
}

// A glyph leaves the cursor on it when it reached the row's end, else after it.
int child_screen::on_cursor(VTermPos pos, VTermPos, int, void* user) {
    child_screen& s = *static_cast<child_screen*>(user);
    if (pos.row != s.last_glyph_.row || pos.col != s.last_glyph_.col || !s.last_glyph_at_end_) s.moved_since_glyph_ = true;
    s.moved_to_ = pos;
    return 1;
}

int child_screen::on_resize(int rows, int cols, VTermPos* delta, void* user) {
    static_cast<child_screen*>(user)->change_size(rows, cols, *delta);
    return 1;
}

void child_screen::on_output(const char* bytes, size_t length, void* user) {
    child_screen& s = *static_cast<child_screen*>(user);
    // Answers to the program's queries are the real terminal's to give.
    if (s.sending_key_) s.to_program_.append(bytes, length);
}

}  // namespace host
