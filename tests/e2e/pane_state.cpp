#include "tests/e2e/pane_state.h"

#include "tests/e2e/byte_stream_text.h"
#include "tests/e2e/pane_look.h"

namespace e2e {

const std::vector<std::string> PANE_FLAGS = {
    "cursor_x",          "cursor_y",          "cursor_flag",         "insert_flag",       "origin_flag",
    "wrap_flag",         "keypad_flag",       "keypad_cursor_flag",  "mouse_any_flag",    "mouse_button_flag",
    "mouse_standard_flag", "mouse_all_flag",  "mouse_utf8_flag",     "mouse_sgr_flag",    "alternate_on",
    "alternate_saved_x", "alternate_saved_y", "scroll_region_upper", "scroll_region_lower", "history_size",
    "pane_title",
};

bool operator==(const pane_state& a, const pane_state& b) {
    return a.screen == b.screen && a.joined_screen == b.joined_screen && a.history == b.history && a.flags == b.flags;
}

namespace {

size_t flag_index(const std::string& name) {
    for (size_t i = 0; i < PANE_FLAGS.size(); ++i)
        if (PANE_FLAGS[i] == name) return i;
    return 0;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> rows;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        rows.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return rows;
}

std::string without_trailing_blanks(const std::string& text) {
    std::string trimmed;
    for (std::string row : lines(text)) {
        while (!row.empty() && row.back() == ' ') row.pop_back();
        trimmed += row + "\n";
    }
    return trimmed;
}

std::optional<pane_difference> first_row_difference(const std::string& what, const std::string& a, const std::string& b) {
    if (a == b) return std::nullopt;
    std::vector<std::string> ra = lines(a), rb = lines(b);
    size_t row = 0;
    while (row < ra.size() && row < rb.size() && ra[row] == rb[row]) ++row;
    auto side = [&](const std::vector<std::string>& rows) {
        return row < rows.size() ? "\"" + stream_text(rows[row]) + "\"" : std::string("(no such row)");
    };
    return pane_difference{what, "row " + std::to_string(row) + ": under keldict " + side(ra) + ", alone " + side(rb)};
}

}  // namespace

std::vector<std::string> compared_flags(std::vector<std::string> values) {
    values.resize(PANE_FLAGS.size());
    // On the main screen the cursor saved with the alternate one is whatever the last
    // visit there left, which nothing reads before the next visit saves it again.
    if (values[flag_index("alternate_on")] == "0")
        for (const char* stale : {"alternate_saved_x", "alternate_saved_y"}) values[flag_index(stale)] = "-";
    return values;
}

bool on_alternate_screen(const pane_state& pane) {
    size_t i = flag_index("alternate_on");
    return i < pane.flags.size() && pane.flags[i] == "1";
}

pane_state capture_pane_state(const tmux_session& pane) {
    pane_state s;
    s.screen = pane.command("capture-pane", "-p -e");
    s.joined_screen = pane.command("capture-pane", "-p -e -J");
    // One look for all of them, a line each (a title holds no line end).
    std::string format;
    for (const std::string& f : PANE_FLAGS) format += "#{" + f + "}\n";
    std::string values = pane.command("display-message", "-p " + shell_quote(format));
    s.flags = compared_flags(lines(values));
    // With no scrollback tmux gives the screen's first row for it instead.
    if (s.flags[flag_index("history_size")] != "0") s.history = pane.command("capture-pane", "-p -e -J -S - -E -1");
    return s;
}

namespace {

std::optional<pane_difference> first_strict_difference(const pane_state& under_keldict, const pane_state& alone) {
    if (auto d = first_row_difference("screen", under_keldict.screen, alone.screen)) return d;
    // Joined, rows differ in where they wrapped, or only in how far their cells were
    // written (blanks that tmux keeps at the end of a row, and no one sees).
    if (auto d = first_row_difference("joined screen", under_keldict.joined_screen, alone.joined_screen)) {
        if (without_trailing_blanks(under_keldict.joined_screen) == without_trailing_blanks(alone.joined_screen))
            d->what = "blank cells";
        return d;
    }
    if (auto d = first_row_difference("history", under_keldict.history, alone.history)) return d;
    for (size_t i = 0; i < PANE_FLAGS.size(); ++i) {
        const std::string& a = i < under_keldict.flags.size() ? under_keldict.flags[i] : "";
        const std::string& b = i < alone.flags.size() ? alone.flags[i] : "";
        if (a != b)
            return pane_difference{PANE_FLAGS[i], "under keldict " + stream_text(a) + ", alone " + stream_text(b)};
    }
    return std::nullopt;
}

pane_state looked(pane_state pane) {
    pane.screen = capture_look(pane.screen);
    pane.joined_screen = capture_look(pane.joined_screen);
    pane.history = capture_look(pane.history);
    return pane;
}

}  // namespace

std::optional<pane_difference> first_difference(const pane_state& under_keldict, const pane_state& alone) {
    std::optional<pane_difference> d = first_strict_difference(under_keldict, alone);
    if (!d) return d;
    // What differs where nothing shows it is told apart from what shows.  The rows
    // are named as they differ (the screen's capture trims blanks that the joined
    // one shows); where they look alike, what else differs.
    if (auto seen = first_strict_difference(looked(under_keldict), looked(alone))) {
        bool rows = seen->what == "screen" || seen->what == "joined screen" || seen->what == "blank cells" ||
                    seen->what == "history";
        return rows ? d : seen;
    }
    if (d->what != "blank cells") d->what = "unseen attributes";
    return d;
}

bool shows_nothing(const std::string& what) { return what == "blank cells" || what == "unseen attributes"; }

}  // namespace e2e
