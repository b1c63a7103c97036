// The time from Alt-P, written to keldict's outer terminal as ESC p, until the
// dictionary window is completely drawn on that terminal, and from ESC until the
// screen is back as it was; keldict runs over an idle program, which shows a
// misspelt word before its cursor.  Then, in the open window, the time from F3 until
// the word is in the typed line and the list around its nearest spelling is drawn
// (each F3 after a letter typed and Home, which move both away from it).
//
//   popup_latency [--opens N] [--size COLSxROWS] KELDICT DICTIONARY
//   popup_latency --echo                 the program underneath (not run by hand)
//
// The terminal is 80 × 25 unless --size says otherwise.
//
// What keldict writes is fed to a terminal model (libvterm) that answers queries as a
// terminal would.  "Drawn" is judged on the model's screen, not on the bytes, so that
// it holds however the drawing is written: the first, untimed, open and close are
// each waited out until the output stops, and their screens (cells and cursor) are
// the references that every timed open and close must reach.  The clock stops at the
// read that brings the last differing cell.
#include <vterm.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/pty_driver.h"

namespace {

using bench::MS;

const char TOOL[] = "popup_latency";
const int32_t DEFAULT_OPENS = 200;
const int32_t WARM_UP_OPENS = 5;
const int64_t QUIET_NS = 300 * MS;         // no output for this long: a draw has ended
const int64_t DRAW_TIMEOUT_NS = 2000 * MS;
const int64_t PAUSE_NS = 20 * MS;          // after each draw, so that each key arrives alone
const char OPEN_KEYS[] = "\x1bp";
const char CLOSE_KEY[] = "\x1b";
const char SHOWN_TEXT[] = "we recieve";
const char TAKEN_PROMPT[] = ">recieve";
const char TAKE_KEY[] = "\x1bOR";       // F3
const char AWAY_KEYS[] = "x\x1b[H";     // a letter, then Home
const char TITLE[] = "Kelvane Dictionary";
const int32_t WINDOW_COLS = 22;
const int32_t WINDOW_ROWS = 15;

const bench::tool THIS_TOOL = {TOOL, "--opens", 1, 100000, false};

bool same_cell(const VTermScreenCell& a, const VTermScreenCell& b) {
    return std::memcmp(a.chars, b.chars, sizeof a.chars) == 0 && a.width == b.width &&
           std::memcmp(&a.attrs, &b.attrs, sizeof a.attrs) == 0 && vterm_color_is_equal(&a.fg, &b.fg) &&
           vterm_color_is_equal(&a.bg, &b.bg);
}

struct screen_image {
    std::vector<VTermScreenCell> cells;  // row by row
    VTermPos cursor{};
};

// The terminal keldict draws on.  While a target is set it counts the cells that
// differ from it, updated cell by cell as the model reports damage, so that each read
// costs only what it changed.
class terminal_model {
public:
    terminal_model(bench::terminal_size size, bench::pty_child& c) : size_(size), child_(c) {
        vt_ = vterm_new(size.rows, size.cols);
        vterm_set_utf8(vt_, 1);
        vterm_output_set_callback(vt_, &terminal_model::answer, this);
        screen_ = vterm_obtain_screen(vt_);
        vterm_screen_enable_altscreen(screen_, 1);
        static const VTermScreenCallbacks callbacks = {&terminal_model::damaged, nullptr, nullptr, nullptr,
                                                       nullptr, nullptr, nullptr, nullptr};
        vterm_screen_set_callbacks(screen_, &callbacks, this);
        vterm_screen_reset(screen_, 1);
    }
    ~terminal_model() { vterm_free(vt_); }
    terminal_model(const terminal_model&) = delete;
    terminal_model& operator=(const terminal_model&) = delete;

    void feed(const char* data, size_t size, int64_t at_ns) {
        vterm_input_write(vt_, data, size);
        vterm_screen_flush_damage(screen_);
        if (target_ != nullptr && reached_at_ == 0 && differing_ == 0 && cursor_matches()) reached_at_ = at_ns;
    }

    screen_image image() const {
        screen_image out;
        out.cells.resize(size_t(size_.rows) * size_t(size_.cols));
        for (int32_t row = 0; row < size_.rows; ++row)
            for (int32_t col = 0; col < size_.cols; ++col) out.cells[index(row, col)] = cell(row, col);
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &out.cursor);
        return out;
    }

    // From now on, notes when the screen first equals `target`.
    void aim_at(const screen_image& target) {
        target_ = &target;
        reached_at_ = 0;
        matching_.assign(target.cells.size(), true);
        differing_ = 0;
        for (int32_t row = 0; row < size_.rows; ++row)
            for (int32_t col = 0; col < size_.cols; ++col) recheck(row, col);
    }
    // When the screen reached the target: the time its last read returned; 0 if not.
    int64_t reached_at() const { return reached_at_; }

private:
    size_t index(int32_t row, int32_t col) const { return size_t(row) * size_t(size_.cols) + size_t(col); }

    // A cell as it looks: one never written (no character) shows as a space.
    VTermScreenCell cell(int32_t row, int32_t col) const {
        VTermScreenCell c;
        std::memset(&c, 0, sizeof c);  // the attributes' unused bits compare equal
        vterm_screen_get_cell(screen_, VTermPos{row, col}, &c);
        if (c.chars[0] == 0) c.chars[0] = U' ';
        return c;
    }

    bool cursor_matches() const {
        VTermPos at;
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &at);
        return at.row == target_->cursor.row && at.col == target_->cursor.col;
    }

    void recheck(int32_t row, int32_t col) {
        size_t i = index(row, col);
        bool now = same_cell(cell(row, col), target_->cells[i]);
        if (now != matching_[i]) differing_ += now ? -1 : 1;
        matching_[i] = now;
    }

    static int damaged(VTermRect rect, void* user) {
        auto* self = static_cast<terminal_model*>(user);
        if (self->target_ == nullptr) return 1;
        for (int32_t row = std::max(rect.start_row, 0); row < std::min(rect.end_row, self->size_.rows); ++row)
            for (int32_t col = std::max(rect.start_col, 0); col < std::min(rect.end_col, self->size_.cols); ++col)
                self->recheck(row, col);
        return 1;
    }

    // What the terminal says back (answers to queries) goes to keldict as a real
    // terminal's would.
    static void answer(const char* data, size_t size, void* user) {
        auto* self = static_cast<terminal_model*>(user);
        if (self->child_.master_open) bench::write_all(self->child_.master, data, size);
    }

    bench::terminal_size size_;
    bench::pty_child& child_;
    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    const screen_image* target_ = nullptr;
    std::vector<bool> matching_;
    int64_t differing_ = 0;
    int64_t reached_at_ = 0;
};

char32_t glyph(const screen_image& image, bench::terminal_size size, int32_t row, int32_t col) {
    if (row < 0 || col < 0 || row >= size.rows || col >= size.cols) return 0;
    return image.cells[size_t(row) * size_t(size.cols) + size_t(col)].chars[0];
}

bool row_has(const screen_image& image, bench::terminal_size size, int32_t row, const char* text) {
    for (int32_t col = 0; col + int32_t(std::strlen(text)) <= size.cols; ++col) {
        int32_t i = 0;
        while (text[i] != '\0' && glyph(image, size, row, col + i) == char32_t(uint8_t(text[i]))) ++i;
        if (text[i] == '\0') return true;
    }
    return false;
}

// Where the window lies: the top-left corner of a 22 × 15 double-line frame with the
// title on its top edge; false when the screen shows none.
bool find_window(const screen_image& image, bench::terminal_size size, int32_t& top, int32_t& left) {
    const int32_t r = WINDOW_ROWS - 1, c = WINDOW_COLS - 1;
    for (top = 0; top + r < size.rows; ++top)
        for (left = 0; left + c < size.cols; ++left)
            if (glyph(image, size, top, left) == U'╔' && glyph(image, size, top, left + c) == U'╗' &&
                glyph(image, size, top + r, left) == U'╚' && glyph(image, size, top + r, left + c) == U'╝' &&
                row_has(image, size, top, TITLE))
                return true;
    return false;
}

// Where two screens first differ, for the message that says so; empty when they
// are the same.
std::string first_difference(const screen_image& a, const screen_image& b, bench::terminal_size size) {
    char where[96];
    for (size_t i = 0; i < a.cells.size(); ++i)
        if (!same_cell(a.cells[i], b.cells[i])) {
            std::snprintf(where, sizeof where, "row %d column %d (U+%04X against U+%04X)",
                          int(i / size_t(size.cols)) + 1, int(i % size_t(size.cols)) + 1,
                          unsigned(a.cells[i].chars[0]), unsigned(b.cells[i].chars[0]));
            return where;
        }
    if (a.cursor.row != b.cursor.row || a.cursor.col != b.cursor.col) {
        std::snprintf(where, sizeof where, "the cursor (row %d column %d against row %d column %d)",
                      a.cursor.row + 1, a.cursor.col + 1, b.cursor.row + 1, b.cursor.col + 1);
        return where;
    }
    return "";
}

// Sends `keys` and waits until the output stops; the screen then shown.
bool settle_after(bench::pty_child& c, terminal_model& model, const char* keys, screen_image& out,
                  const char* what) {
    if (!bench::settle(c, TOOL, keys, QUIET_NS, what)) return false;
    out = model.image();
    return true;
}

// Sends `keys` and times them until the screen equals `target`; false with a message
// when it does not within the timeout.
bool time_to(bench::pty_child& c, terminal_model& model, const char* keys, const screen_image& target,
             int64_t& took, const char* what, int32_t n) {
    bench::pause_until(c, bench::monotonic_ns() + PAUSE_NS);
    model.aim_at(target);
    int64_t sent = bench::monotonic_ns();
    if (!bench::send(c, TOOL, keys)) return false;
    if (!bench::drain_until(c, [&] { return model.reached_at() != 0; }, sent + DRAW_TIMEOUT_NS)) {
        std::fprintf(stderr, "%s: %s %d: the screen was not as the first time within %lld ms\n", TOOL, what,
                     int(n), (long long)(DRAW_TIMEOUT_NS / MS));
        return false;
    }
    took = model.reached_at() - sent;
    return true;
}

void print_line(const char* name, const std::vector<int64_t>& sorted) {
    std::printf("  %-28s median %9.1f   p90 %9.1f   max %9.1f\n", name, bench::percentile_us(sorted, 50),
                bench::percentile_us(sorted, 90), bench::percentile_us(sorted, 100));
}

// F3 in the open window, o.count times after the warm-up; the window is closed again
// afterwards.
bool time_takes(bench::pty_child& c, terminal_model& model, const bench::tool_options& o, int32_t top,
                std::vector<int64_t>& takes) {
    screen_image opened, taken, away;
    if (!settle_after(c, model, OPEN_KEYS, opened, "Alt-P") || !settle_after(c, model, TAKE_KEY, taken, "F3"))
        return false;
    if (!row_has(taken, o.size, top + 1, TAKEN_PROMPT)) {
        std::fprintf(stderr, "%s: after F3 the window's line does not show \"%s\"\n", TOOL, TAKEN_PROMPT);
        return false;
    }
    if (!settle_after(c, model, AWAY_KEYS, away, "a letter and Home")) return false;
    for (int32_t i = -WARM_UP_OPENS; i < o.count; ++i) {
        int64_t take_ns = 0, away_ns = 0;
        if (!time_to(c, model, TAKE_KEY, taken, take_ns, "F3", i + WARM_UP_OPENS) ||
            !time_to(c, model, AWAY_KEYS, away, away_ns, "a letter and Home", i + WARM_UP_OPENS))
            return false;
        if (i >= 0) takes.push_back(take_ns);
    }
    screen_image closed;
    return settle_after(c, model, CLOSE_KEY, closed, "ESC");
}

bool run(bench::pty_child& c, const bench::tool_options& o) {
    terminal_model model(o.size, c);
    c.on_output = [&](const char* data, size_t size, int64_t at) { model.feed(data, size, at); };
    if (!bench::wait_ready(c, TOOL, "keldict")) return false;

    screen_image closed, open, after;
    if (!settle_after(c, model, nullptr, closed, "start") || !settle_after(c, model, OPEN_KEYS, open, "Alt-P"))
        return false;
    int32_t top = 0, left = 0;
    if (!find_window(open, o.size, top, left)) {
        std::fprintf(stderr, "%s: after Alt-P the screen shows no %dx%d window titled \"%s\"\n", TOOL,
                     int(WINDOW_COLS), int(WINDOW_ROWS), TITLE);
        return false;
    }
    if (!settle_after(c, model, CLOSE_KEY, after, "ESC")) return false;
    // A close that does not restore the screen is for the tests to catch; the closes
    // are then timed to the screen that the first one left.
    std::string difference = first_difference(after, closed, o.size);

    std::vector<int64_t> opens, closes;
    for (int32_t i = -WARM_UP_OPENS; i < o.count; ++i) {
        int64_t open_ns = 0, close_ns = 0;
        if (!time_to(c, model, OPEN_KEYS, open, open_ns, "Alt-P", i + WARM_UP_OPENS) ||
            !time_to(c, model, CLOSE_KEY, after, close_ns, "ESC", i + WARM_UP_OPENS))
            return false;
        if (i < 0) continue;
        opens.push_back(open_ns);
        closes.push_back(close_ns);
    }
    std::sort(opens.begin(), opens.end());
    std::sort(closes.begin(), closes.end());

    std::printf("pop-up over %d opens (after %d warm-up) on a %dx%d terminal, window at row %d column %d, "
                "microseconds:\n",
                int(o.count), int(WARM_UP_OPENS), int(o.size.cols), int(o.size.rows), int(top + 1), int(left + 1));
    if (!difference.empty())
        std::printf("  note: after ESC the screen is not as it was before Alt-P, first at %s; each ESC is "
                    "timed to the screen the first one left\n",
                    difference.c_str());
    std::vector<int64_t> takes;
    if (!time_takes(c, model, o, top, takes)) return false;
    std::sort(takes.begin(), takes.end());
    print_line("Alt-P to the drawn window", opens);
    print_line("ESC to the screen as before", closes);
    print_line("F3 to the drawn list", takes);
    std::printf("Alt-P to the drawn window: median %.1f us, p90 %.1f us (target under 5000 us; reported, not "
                "checked)\n",
                bench::percentile_us(opens, 50), bench::percentile_us(opens, 90));
    std::printf("  (ESC includes the wait by which keldict tells a lone ESC from the start of a key's sequence)\n");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bench::tool_options o;
    o.count = DEFAULT_OPENS;
    int status = bench::begin_tool(argc, argv, THIS_TOOL, o);
    if (status >= 0) return status;
    setenv(bench::SHOWN_TEXT_VARIABLE, SHOWN_TEXT, 1);
    return bench::run_over_keldict(THIS_TOOL, o, [&](bench::pty_child& c) { return run(c, o); });
}
