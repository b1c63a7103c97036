#include "tests/e2e/random_stream.h"

#include <algorithm>

namespace e2e {

uint64_t stream_random::next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t case_seed(uint64_t run_seed, uint64_t index) {
    stream_random r(run_seed ^ (index * 0xD1B54A32D192ED03ull));
    return r.next();
}

const char* const CASE_TERMS[4] = {"tmux-256color", "screen-256color", "screen", "xterm-256color"};

case_choice choose_case(uint64_t seed, int hostile_percent) {
    stream_random r(seed);
    case_choice c;
    c.shape.cols = r.between(80, 132);
    c.shape.rows = r.between(24, 43);
    c.term = CASE_TERMS[r.below(4)];
    c.shape.hostile = int(r.below(100)) < hostile_percent;
    return c;
}

namespace {

const std::string CSI = "\033[";
const std::string ST = "\033\\";

template <size_t N>
const char* pick(stream_random& r, const char* const (&table)[N]) {
    return table[r.below(N)];
}

std::string number(int n) { return std::to_string(n); }

// A parameter near the screen's bounds, where terminals disagree most; now and then
// none (the default) or zero.
std::string position(stream_random& r, int limit) {
    switch (r.below(6)) {
        case 0: return "";
        case 1: return "0";
        case 2: return number(limit - r.between(0, 1));
        case 3: return number(limit + r.between(1, 3));
        default: return number(r.between(1, limit));
    }
}

// --- units of well-formed output ---

std::string text(stream_random& r, const stream_shape&) {
    std::string s;
    int n = r.between(1, 12);
    for (int i = 0; i < n; ++i) s += char(r.between(0x20, 0x7E));
    return s;
}

const char* const NARROW[] = {"\u00e9", "\u00df", "\u03a9", "\u0436", "\u2192", "\u2500", "\u2591", "\u20ac",
                              "\u2713", "\u00bd", "\u00a0", "\uff71"};
const char* const WIDE[] = {"\u65e5", "\u672c", "\u6f22", "\uac00", "\uff21", "\U0001F642", "\U0001F389", "\u3000"};
const char* const ZERO_WIDTH[] = {"\u0301", "\u0308", "\u20dd", "\u200d", "\ufe0f", "\u200b", "\u0327"};

std::string utf8(stream_random& r, const stream_shape&) {
    switch (r.below(5)) {
        case 0: return pick(r, NARROW);
        case 1: case 2: {
            std::string s;
            for (int i = r.between(1, 6); i > 0; --i) s += pick(r, WIDE);
            return s;
        }
        case 3: return std::string(1, char(r.between('a', 'z'))) + pick(r, ZERO_WIDTH);
        default: return pick(r, ZERO_WIDTH);
    }
}

const char* const C0[] = {"\n", "\n", "\n", "\r\n", "\r", "\t", "\b", "\a", "\v", "\f", "\016", "\017", "\000"};

std::string c0(stream_random& r, const stream_shape&) {
    const char* c = pick(r, C0);
    return *c ? std::string(c) : std::string(1, '\0');
}

std::string cursor(stream_random& r, const stream_shape& shape) {
    switch (r.below(9)) {
        case 0: return CSI + position(r, shape.rows) + ";" + position(r, shape.cols) + (r.one_in(3) ? "f" : "H");
        case 1: return CSI + position(r, shape.rows) + "ABEFd"[r.below(5)];
        case 2: return CSI + position(r, shape.cols) + "CDG`ae"[r.below(6)];
        case 3: return r.one_in(2) ? "\0337" : "\0338";
        case 4: return CSI + (r.one_in(2) ? "s" : "u");
        case 5: return std::string("\033") + "DME"[r.below(3)];
        case 6: return CSI + position(r, shape.rows) + "H";
        case 7: return CSI + number(shape.rows) + ";" + number(shape.cols - r.between(0, 2)) + "H";
        default: return CSI + "H";
    }
}

const char* const SGR_SIMPLE[] = {"0", "1", "2", "3", "4", "5", "7", "8", "9", "21", "22", "23", "24", "25", "27",
                                  "28", "29", "39", "49", "53", "55", "4:3", "4:0", "59", ""};

std::string sgr_part(stream_random& r) {
    switch (r.below(8)) {
        case 0: return number(30 + int(r.below(8)) + (r.one_in(2) ? 10 : 0));
        case 1: return number(90 + int(r.below(8)) + (r.one_in(2) ? 10 : 0));
        case 2: return std::string(r.one_in(2) ? "38" : "48") + ";5;" + number(int(r.below(256)));
        case 3: {
            std::string rgb = number(int(r.below(256))) + ";" + number(int(r.below(256))) + ";" + number(int(r.below(256)));
            static const char* const WHICH[] = {"38", "48", "58"};
            return pick(r, WHICH) + std::string(";2;") + rgb;
        }
        case 4: {
            std::string rgb = number(int(r.below(256))) + ":" + number(int(r.below(256))) + ":" + number(int(r.below(256)));
            return std::string(r.one_in(2) ? "38" : "58") + ":2::" + rgb;
        }
        case 5: return "58;5;" + number(int(r.below(256)));
        default: return pick(r, SGR_SIMPLE);
    }
}

std::string sgr(stream_random& r, const stream_shape&) {
    std::string s = CSI;
    for (int i = r.between(1, 4); i > 0; --i) s += sgr_part(r) + (i > 1 ? ";" : "");
    return s + "m";
}

std::string region(stream_random& r, const stream_shape& shape) {
    switch (r.below(4)) {
        case 0: return CSI + "r";
        case 1: return CSI + position(r, shape.rows) + "r";
        case 2: return CSI + "?69h" + CSI + position(r, shape.cols) + ";" + position(r, shape.cols) + "s";
        default: return CSI + position(r, shape.rows) + ";" + position(r, shape.rows) + "r";
    }
}

const char* const PRIVATE_MODES[] = {"1",    "5",    "6",    "7",    "12",   "25",   "45",   "47",   "66",   "69",
                                     "1000", "1002", "1003", "1004", "1005", "1006", "1015", "1047", "1048", "1049",
                                     "2004", "3",    "1007", "1036"};

std::string mode(stream_random& r, const stream_shape&) {
    switch (r.below(6)) {
        case 0: return CSI + (r.one_in(2) ? "4" : "20") + (r.one_in(2) ? "h" : "l");
        case 1: return r.one_in(2) ? "\033=" : "\033>";
        case 2: return CSI + number(int(r.below(7))) + " q";
        default: return CSI + "?" + pick(r, PRIVATE_MODES) + (r.one_in(2) ? "h" : "l");
    }
}

std::string erase(stream_random& r, const stream_shape& shape) {
    switch (r.below(4)) {
        case 0: return CSI + (r.one_in(3) ? "" : number(int(r.below(4)))) + "J";
        case 1: return CSI + (r.one_in(3) ? "" : number(int(r.below(3)))) + "K";
        case 2: return CSI + "?" + number(int(r.below(3))) + (r.one_in(2) ? "J" : "K");
        default: return CSI + position(r, shape.cols) + "X";
    }
}

std::string insert_delete(stream_random& r, const stream_shape& shape) {
    switch (r.below(3)) {
        case 0: return CSI + position(r, shape.cols) + "@P"[r.below(2)];
        case 1: return CSI + position(r, shape.rows) + "LMST"[r.below(4)];
        default: return CSI + position(r, shape.cols) + "b";
    }
}

std::string tabs_and_charsets(stream_random& r, const stream_shape& shape) {
    switch (r.below(8)) {
        case 0: return "\033H";
        case 1: return CSI + (r.one_in(2) ? "3" : "") + "g";
        case 2: return CSI + position(r, 4) + "IZ"[r.below(2)];
        case 3: return std::string("\033") + "()"[r.below(2)] + "0BA"[r.below(3)];
        case 4: return "\033#8";
        case 5: return r.one_in(8) ? "\033c" : "\033N";
        case 6: return "\033O";
        default: return std::string(size_t(r.between(1, shape.cols / 8)), '\t');
    }
}

std::string string_body(stream_random& r, int longest) {
    std::string s;
    for (int n = r.between(0, longest); n > 0; --n) s += char(r.between(0x20, 0x7E));
    s.erase(std::remove(s.begin(), s.end(), '?'), s.end());
    return s;
}

std::string strings(stream_random& r, const stream_shape&) {
    switch (r.below(7)) {
        case 0: return "\033]" + std::string(r.one_in(2) ? "0;" : "2;") + string_body(r, 20) + (r.one_in(2) ? "\a" : ST);
        case 1: return "\033]8;;http://e/" + string_body(r, 8) + ST + "link" + "\033]8;;" + ST;
        case 2: return "\033]7;file://host/" + string_body(r, 10) + "\a";
        case 3: return "\033P" + string_body(r, 30) + ST;
        case 4: return "\033_" + string_body(r, 20) + ST;
        case 5: return "\033^" + string_body(r, 20) + ST;
        default: return "\033]" + number(int(r.below(120))) + ";" + string_body(r, 12) + ST;
    }
}

// --- hostile units ---

const char* const MALFORMED_UTF8[] = {"\x80", "\xbf", "\xc3", "\xe6\x97", "\xf0\x9f\x99", "\xc0\xaf", "\xe0\x80\xaf",
                                      "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xfe", "\xff", "\xc2\x85", "\xc2\x9b",
                                      "\xf8\x88\x80\x80\x80"};

std::string malformed(stream_random& r, const stream_shape&) { return pick(r, MALFORMED_UTF8); }

std::string c1(stream_random& r, const stream_shape&) {
    static const char C1[] = {'\x84', '\x85', '\x88', '\x8d', '\x90', '\x9b', '\x9c', '\x9d', '\x9e', '\x9f'};
    return std::string(1, C1[r.below(sizeof C1)]);
}

std::string overlong_csi(stream_random& r, const stream_shape&) {
    std::string s = CSI;
    if (r.one_in(3)) s += "?>=<"[r.below(4)];
    for (int n = r.between(1, 40); n > 0; --n) {
        s += r.one_in(4) ? number(int(r.below(100000000))) : number(int(r.below(10)));
        s += r.one_in(6) ? ":" : ";";
    }
    if (r.one_in(4)) s += " !\"#$%&'"[r.below(8)];
    return s + "mHrJK@PLMXbhl"[r.below(13)];
}

std::string odd_csi(stream_random& r, const stream_shape&) {
    std::string s = CSI;
    switch (r.below(5)) {
        case 0: return s + number(int(r.below(5))) + "\a" + number(int(r.below(5))) + "m";
        case 1: return s + "1;" + (r.one_in(2) ? "\033[" : "\030") + "31m";
        case 2: return s + "?" + number(int(r.below(3000))) + ">" + "hl"[r.below(2)];
        case 3: return s + number(int(r.below(10))) + "\x7f" + "m";
        default: return s + std::string(size_t(r.between(1, 3)), ";:"[r.below(2)]) + "mHJ"[r.below(3)];
    }
}

std::string stray_escape(stream_random& r, const stream_shape&) {
    return std::string("\033") + char(r.one_in(4) ? r.between(0x20, 0x2F) : r.between(0x30, 0x7E));
}

std::string odd_string(stream_random& r, const stream_shape&) {
    switch (r.below(6)) {
        case 0: return "\033P" + string_body(r, 12) + "\a";  // ended by BEL, which tmux does not take for a DCS
        case 1: return "\033]2;" + string_body(r, 10) + "\x9c" + string_body(r, 4);
        case 2: return "\033]0;" + string_body(r, 6) + "\n\r\t" + string_body(r, 6) + "\a";
        case 3: return "\033]2;" + string_body(r, 300) + ST;
        case 4: return "\033P" + string_body(r, 300) + ST;
        default: return "\033k" + string_body(r, 12) + ST;
    }
}

std::string random_bytes(stream_random& r, const stream_shape&) {
    std::string s;
    for (int n = r.between(1, 8); n > 0; --n) s += char(r.below(256));
    return s;
}

std::string huge_count(stream_random& r, const stream_shape& shape) {
    // A count far past the screen, but a repeat (b) no more than a screen's worth.
    std::string big = number(int(r.below(2)) ? 65535 : int(r.below(100000000)));
    if (r.one_in(3)) return CSI + number(shape.cols * shape.rows / 2) + "b";
    return CSI + big + "@PLMXSTACDEFIZ"[r.below(14)];
}

using unit_maker = std::string (*)(stream_random&, const stream_shape&);

struct weighted_unit {
    int weight;
    unit_maker make;
};

const weighted_unit WELL_FORMED[] = {
    {14, text}, {6, utf8},    {7, c0},    {7, cursor},         {8, sgr},               {2, region},
    {5, mode},  {4, erase},   {4, insert_delete}, {3, tabs_and_charsets}, {3, strings},
};

const weighted_unit HOSTILE[] = {
    {4, malformed}, {2, c1}, {2, overlong_csi}, {3, odd_csi}, {2, stray_escape}, {2, odd_string},
    {2, random_bytes}, {2, huge_count},
};

template <size_t N>
std::string make_unit(stream_random& r, const stream_shape& shape, const weighted_unit (&table)[N]) {
    int total = 0;
    for (const weighted_unit& u : table) total += u.weight;
    int at = int(r.below(uint32_t(total)));
    for (const weighted_unit& u : table) {
        if (at < u.weight) return u.make(r, shape);
        at -= u.weight;
    }
    return table[0].make(r, shape);
}

// A prefix of a well-formed unit: a character or a sequence cut short by whatever
// comes next.
std::string cut_unit(stream_random& r, const stream_shape& shape) {
    std::string whole = make_unit(r, shape, WELL_FORMED);
    return whole.substr(0, whole.size() <= 1 ? whole.size() : r.below(uint32_t(whole.size())) + 1);
}

bool opens_a_string(const std::string& stream) {
    for (size_t i = 0; i + 1 < stream.size(); ++i)
        if (stream[i] == '\033' && std::string("P]_^Xk").find(stream[i + 1]) != std::string::npos) return true;
    return false;
}

}  // namespace

std::vector<std::string> random_stream_units(uint64_t seed, const stream_shape& shape) {
    stream_random r(seed);
    std::vector<std::string> units;
    std::string joined;
    int count = r.between(3, 60);
    // A question made by two units together is dropped with the second; a few tries
    // find a unit that makes none.
    for (int tries = 0; int(units.size()) < count && tries < count * 4; ++tries) {
        std::string unit;
        if (shape.hostile && r.one_in(2))
            unit = r.one_in(4) ? cut_unit(r, shape) : make_unit(r, shape, HOSTILE);
        else
            unit = make_unit(r, shape, WELL_FORMED);
        if (asks_the_terminal(joined + unit)) continue;
        joined += unit;
        units.push_back(unit);
    }
    return units;
}

std::string joined_stream(const std::vector<std::string>& units) {
    std::string s;
    for (const std::string& u : units) s += u;
    if (opens_a_string(s) && (s.size() < 2 || s.compare(s.size() - 2, 2, ST) != 0)) s += ST;
    return s;
}

namespace {

enum class scan_state { ground, escape, csi, osc, dcs, other_string };

bool is_question(char final, const std::string& markers) {
    auto has = [&](char c) { return markers.find(c) != std::string::npos; };
    switch (final) {
        case 'c': case 'n': case 'x': case 't': return true;  // DA, DSR, DECREQTPARM, window reports
        case 'p': case 'w': return has('$');                  // DECRQM, DECRQPSR
        case 'q': return has('>');                            // XTVERSION
        case 'u': case 'm': case 'S': return has('?');        // kitty flags, XTQMODKEYS, XTSMGRAPHICS
        case 'y': return has('*');                            // DECRQCRA
        case '|': return has('#');                            // XTREPORTSGR
        default: return false;
    }
}

}  // namespace

bool asks_the_terminal(const std::string& stream) {
    scan_state state = scan_state::ground;
    std::string markers, body;
    for (size_t i = 0; i < stream.size(); ++i) {
        char c = stream[i];
        if (c == '\005') return true;  // ENQ: an answerback
        if (c == '\030' || c == '\032') {
            if (state == scan_state::dcs && body.find("q") != std::string::npos &&
                (body.find("$q") != std::string::npos || body.find("+q") != std::string::npos))
                return true;
            state = scan_state::ground;
            continue;
        }
        if (c == '\033') {
            // An ESC ends a string (an OSC, and a DCS when ST follows); what was in
            // it counts only as far as it came.
            if (state == scan_state::osc && body.find('?') != std::string::npos) return true;
            if (state == scan_state::dcs && (body.find("$q") != std::string::npos || body.find("+q") != std::string::npos))
                return true;
            if (state == scan_state::dcs && i + 1 < stream.size() && stream[i + 1] != '\\') {
                body += c;
                continue;
            }
            state = scan_state::escape;
            continue;
        }
        switch (state) {
            case scan_state::ground: break;
            case scan_state::escape:
                markers.clear();
                body.clear();
                if (c == '[') state = scan_state::csi;
                else if (c == ']') state = scan_state::osc;
                else if (c == 'P') state = scan_state::dcs;
                else if (c == '_' || c == '^' || c == 'X' || c == 'k') state = scan_state::other_string;
                else if (c == 'Z') return true;  // DECID
                else if (c >= 0x20 && c <= 0x2F) break;  // an intermediate: still an escape
                else state = scan_state::ground;
                break;
            case scan_state::csi:
                if (c >= 0x40 && c <= 0x7E) {
                    if (is_question(c, markers)) return true;
                    state = scan_state::ground;
                } else if ((c >= 0x20 && c <= 0x2F) || (c >= 0x3C && c <= 0x3F)) {
                    markers += c;
                }
                break;
            case scan_state::osc:
                if (c == '\a') {
                    if (body.find('?') != std::string::npos) return true;
                    state = scan_state::ground;
                } else {
                    body += c;
                }
                break;
            case scan_state::dcs:
            case scan_state::other_string:
                body += c;
                break;
        }
    }
    if (state == scan_state::osc && body.find('?') != std::string::npos) return true;
    if (state == scan_state::dcs && (body.find("$q") != std::string::npos || body.find("+q") != std::string::npos))
        return true;
    return false;
}

}  // namespace e2e
