#include "tests/e2e/pane_look.h"

#include <map>
#include <vector>

namespace e2e {

namespace {

// The renditions in force, by what they set: "bold", "fg", "underline" and so on,
// each with the parameters that set it.
using pen = std::map<std::string, std::string>;

std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(by, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// A colour after 38, 48 or 58: in sub-parameters ("38:2::1:2:3") or in the
// parameters that follow ("38;5;n", "38;2;r;g;b").
std::string colour(const std::vector<std::string>& p, size_t& i) {
    std::string value;
    if (p[i].find(':') != std::string::npos) {
        // 38:5:n, 38:2:r:g:b, or 38:2:space:r:g:b with a colour space (mostly empty)
        std::vector<std::string> sub = split(p[i], ':');
        size_t from = sub.size() > 1 && sub[1] == "2" && sub.size() > 5 ? sub.size() - 3 : 2;
        if (sub.size() > 1) value = ":" + sub[1];
        for (size_t k = from; k < sub.size(); ++k) value += ":" + sub[k];
        return value;
    }
    size_t count = i + 1 < p.size() && p[i + 1] == "5" ? 2 : i + 1 < p.size() && p[i + 1] == "2" ? 4 : 0;
    for (size_t k = 1; k <= count && i + 1 < p.size(); ++k) value += ":" + p[++i];
    return value;
}

void apply_sgr(pen& now, const std::string& parameters) {
    static const struct {
        int code;
        const char* name;  // set by the code
        const char* off;   // and taken off by it (a name each, a space between)
    } SIMPLE[] = {
        {1, "bold", ""},         {2, "dim", ""},       {3, "italic", ""},         {5, "blink", ""},
        {7, "reverse", ""},      {8, "hidden", ""},    {9, "strike", ""},         {21, "underline", ""},
        {53, "overline", ""},    {22, "", "bold dim"}, {23, "", "italic"},        {24, "", "underline"},
        {25, "", "blink"},       {27, "", "reverse"},  {28, "", "hidden"},        {29, "", "strike"},
        {55, "", "overline"},    {39, "", "fg"},       {49, "", "bg"},            {59, "", "ul"},
    };
    std::vector<std::string> p = split(parameters, ';');
    for (size_t i = 0; i < p.size(); ++i) {
        const std::string& s = p[i];
        std::string head = s.substr(0, s.find(':'));
        int code = head.empty() ? 0 : std::atoi(head.c_str());
        if (code == 0) {
            now.clear();
        } else if (code == 38 || code == 48 || code == 58) {
            now[code == 38 ? "fg" : code == 48 ? "bg" : "ul"] = colour(p, i);
        } else if (code == 4) {
            std::string style = s.size() > 2 ? s.substr(2) : "1";
            if (style == "0")
                now.erase("underline");
            else
                now["underline"] = style;
        } else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97)) {
            now["fg"] = head;
        } else if ((code >= 40 && code <= 47) || (code >= 100 && code <= 107)) {
            now["bg"] = head;
        } else {
            for (const auto& r : SIMPLE) {
                if (r.code != code) continue;
                if (*r.name) now[r.name].assign(code == 21 ? 1 : 0, '2');  // 21: a double underline
                for (const std::string& off : split(r.off, ' '))
                    if (!off.empty()) now.erase(off);
            }
        }
    }
}

// What shows of `now` on the character `c`.
pen seen(const pen& now, const std::string& c) {
    pen shown = now;
    if (!shown.count("underline")) shown.erase("ul");
    bool blank = c == " ";
    bool lines = shown.count("reverse") || shown.count("underline") || shown.count("strike") || shown.count("overline");
    if (blank && !lines) {
        shown.clear();
        if (now.count("bg")) shown["bg"] = now.at("bg");
    }
    return shown;
}

std::string written(const pen& p) {
    std::string s = "\033[";
    for (const auto& [name, value] : p) {
        if (s.size() > 2) s += ";";
        s += name + value;
    }
    return s + "m";
}

std::string row_look(const std::string& row) {
    struct cell {
        std::string c;
        pen shown;
    };
    std::vector<cell> cells;
    pen now;
    for (size_t i = 0; i < row.size();) {
        if (row[i] == '\033' && i + 1 < row.size() && row[i + 1] == '[') {
            size_t end = row.find_first_not_of("0123456789;:", i + 2);
            if (end != std::string::npos && row[end] == 'm') {
                apply_sgr(now, row.substr(i + 2, end - i - 2));
                i = end + 1;
                continue;
            }
        }
        unsigned char lead = static_cast<unsigned char>(row[i]);
        size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        std::string c = row.substr(i, n);
        cells.push_back({c, seen(now, c)});
        i += n;
    }
    while (!cells.empty() && cells.back().c == " " && cells.back().shown.empty()) cells.pop_back();
    std::string look;
    pen last;
    for (const cell& c : cells) {
        if (c.shown != last) look += written(c.shown);
        look += c.c;
        last = c.shown;
    }
    return look;
}

}  // namespace

std::string capture_look(const std::string& capture) {
    std::string look;
    size_t start = 0;
    while (start < capture.size()) {
        size_t end = capture.find('\n', start);
        if (end == std::string::npos) end = capture.size();
        look += row_look(capture.substr(start, end - start)) + "\n";
        start = end + 1;
    }
    return look;
}

}  // namespace e2e
