// The nearest-word search: the words are weighed stretch by stretch in the order they
// are stored, keeping one row of the distance table per significant character of the
// word in hand.  A record shares its first characters with the word before it, and
// so do their rows: only the rows of its own characters are computed.  Once no
// longer word can come within reach of a prefix, every word starting with it is
// passed over: a first letter or a two-letter run out of reach is known from the run
// table without a byte of the area read, a longer prefix is left by the prefix digits.
//
// The words on show are weighed first, then the run of the typed first two letters,
// then the rest of the typed first letter's words, so the best word so far is soon a
// near one and most prefixes die early.
#include "dictapp/nearest_word.h"

#include "common/char_class.h"
#include "common/word_stepping.h"
#include "dictapp/word_runs.h"

namespace kel {

namespace {

bool is_significant(uint8_t c) { return CHAR_CLASS.bits[c] != 0; }

bool is_run_letter(uint8_t c) { return c >= 'A' && c <= 'Z'; }

uint8_t least(uint8_t a, uint8_t b) { return a < b ? a : b; }

// A word within the cut-off, with what decides between words equally near.
struct candidate {
    uint32_t word = NO_WORD;
    uint8_t distance = 0;
    uint8_t same_first = 0;   // its first significant character is the typed one
    uint8_t fine = 0;         // fine_distance, weighed only against words as near
    uint8_t same_length = 0;  // as many significant characters as typed
};

bool better(const candidate& a, const candidate& b) {
    if (b.word == NO_WORD) return true;
    if (a.distance != b.distance) return a.distance < b.distance;
    if (a.same_first != b.same_first) return a.same_first > b.same_first;
    if (a.fine != b.fine) return a.fine < b.fine;
    if (a.same_length != b.same_length) return a.same_length > b.same_length;
    return a.word < b.word;
}

bool is_vowel(uint8_t c) { return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U'; }

// The costs of the tie-break, on a scale where an edit costs 4.  A letter left out
// or two neighbours swapped is the likeliest slip; a letter typed too many or a vowel
// changed for another comes next, any other change last; a consonant doubled or
// undoubled is likelier than a vowel.
const uint8_t FINE_EDIT = 4;
const uint8_t FINE_TYPED_EXTRA = 5;
const uint8_t FINE_VOWEL_CHANGE = 5;
const uint8_t FINE_CHANGE = 6;
const uint8_t FINE_CONSONANT_DOUBLING = 2;
const uint8_t FINE_VOWEL_DOUBLING = 3;

uint8_t fine_change(uint8_t a, uint8_t b) {
    if (a == b) return 0;
    return is_vowel(a) && is_vowel(b) ? FINE_VOWEL_CHANGE : FINE_CHANGE;
}

// The cost of the character at i of `text` as one too many: `single` unless it
// doubles the one before it.
uint8_t fine_extra(const uint8_t* text, int16_t i, uint8_t single) {
    if (i == 0 || text[i] != text[i - 1]) return single;
    return is_vowel(text[i]) ? FINE_VOWEL_DOUBLING : FINE_CONSONANT_DOUBLING;
}

// The same alignment as the search's distance with the finer costs, between the
// word's m significant characters and the typed ones; three rows in turn.
uint8_t fine_distance(nearest_search& s, int16_t m) {
    const uint8_t* w = s.sig;
    const uint8_t* t = s.typed;
    const int16_t n = s.typed_len;
    uint8_t* row = s.fine_rows[0];
    row[0] = 0;
    for (int16_t j = 1; j <= n; ++j) row[j] = uint8_t(row[j - 1] + fine_extra(t, int16_t(j - 1), FINE_TYPED_EXTRA));
    for (int16_t i = 1; i <= m; ++i) {
        const uint8_t* up = s.fine_rows[(i - 1) % 3];
        const uint8_t* up2 = s.fine_rows[(i + 1) % 3];  // row i - 2
        row = s.fine_rows[i % 3];
        const uint8_t drop = fine_extra(w, int16_t(i - 1), FINE_EDIT);
        row[0] = uint8_t(up[0] + drop);
        for (int16_t j = 1; j <= n; ++j) {
            uint8_t v = uint8_t(up[j - 1] + fine_change(w[i - 1], t[j - 1]));
            v = least(v, uint8_t(up[j] + drop));
            v = least(v, uint8_t(row[j - 1] + fine_extra(t, int16_t(j - 1), FINE_TYPED_EXTRA)));
            if (i >= 2 && j >= 2 && w[i - 1] == t[j - 2] && w[i - 2] == t[j - 1])
                v = least(v, uint8_t(up2[j - 2] + FINE_EDIT));
            row[j] = v;
        }
    }
    return row[n];
}

// Keeps the typed text's significant characters and lays row 0: the typed text
// against no character at all is every typed character added.
void set_typed(nearest_search& s, const char* typed) {
    s.typed_len = 0;
    for (int16_t i = 0; typed[i] != 0 && s.typed_len < WORD_MAX; ++i)
        if (is_significant(uint8_t(typed[i]))) s.typed[s.typed_len++] = uint8_t(typed[i]);
    s.insert_cost[0] = 0;
    s.rows[0][0] = 0;
    s.row_min[0] = 0;
    for (int16_t j = 1; j <= s.typed_len; ++j) {
        const bool doubled = j >= 2 && s.typed[j - 1] == s.typed[j - 2];
        s.insert_cost[j] = doubled ? CHEAP_EDIT : NORMAL_EDIT;
        s.rows[0][j] = uint8_t(s.rows[0][j - 1] + s.insert_cost[j]);
    }
}

// More than any distance of two words: a cell too far off the diagonal to matter.
const uint8_t FAR = 200;

// Row r from the rows above it, for the word's significant character r - 1 (r >= 1),
// as far as it matters to a word that must come within `limit`: every length the two
// texts differ by costs at least a cheap edit, so only the cells within `limit` of
// the diagonal are worked out, the others marked FAR.
void compute_row(nearest_search& s, int16_t r, int16_t limit) {
    const uint8_t c = s.sig[r - 1];
    const bool has_two = r >= 2;
    const uint8_t before = has_two ? s.sig[r - 2] : uint8_t(0);
    const uint8_t drop = has_two && before == c ? CHEAP_EDIT : NORMAL_EDIT;
    const uint8_t* up = s.rows[r - 1];
    const uint8_t* up2 = has_two ? s.rows[r - 2] : s.rows[r - 1];
    const int16_t n = s.typed_len;
    if (limit < 0) limit = 0;
    const int16_t lo = r - limit > 1 ? int16_t(r - limit) : int16_t(1);
    const int16_t hi = r + limit < n ? int16_t(r + limit) : n;
    uint8_t* row = s.rows[r];
    row[0] = uint8_t(up[0] + drop);
    for (int16_t j = 1; j < lo && j <= n; ++j) row[j] = FAR;
    for (int16_t j = hi + 1; j <= n; ++j) row[j] = FAR;
    uint8_t lowest = row[0];
    for (int16_t j = lo; j <= hi; ++j) {
        const uint8_t t = s.typed[j - 1];
        uint8_t v = uint8_t(up[j - 1] + (c == t ? 0 : NORMAL_EDIT));
        v = least(v, uint8_t(up[j] + drop));
        v = least(v, uint8_t(row[j - 1] + s.insert_cost[j]));
        if (has_two && j >= 2 && c == s.typed[j - 2] && before == t) v = least(v, uint8_t(up2[j - 2] + NORMAL_EDIT));
        row[j] = v;
        lowest = least(lowest, v);
    }
    s.row_min[r] = lowest;
}

// The least distance any word starting with the first r significant characters can
// have: each later row builds on row r, or on row r - 1 by a swap.
uint8_t bound_after(const nearest_search& s, int16_t r) {
    if (r == 0) return 0;
    return least(s.row_min[r], uint8_t(s.row_min[r - 1] + NORMAL_EDIT));
}

// One search over the area.
struct search {
    dictionary& d;
    nearest_search& s;
    candidate best;
    uint8_t cutoff = 0;
    int16_t valid = 0;  // leading characters of s.text whose rows stand
    int16_t dead = 0;   // > 0: no word sharing this many characters of s.text can win
    bool fresh = true;  // the next word must be expanded whole
};

// How far a word starting with `first` may come and still win: a word without the
// typed first letter loses a tie against a best word with it.
int16_t reach(const search& x, uint8_t first) {
    if (x.best.word == NO_WORD) return x.cutoff;
    if (x.best.same_first != 0 && first != x.s.typed[0]) return int16_t(x.best.distance - 1);
    return x.best.distance;
}

// Takes character i of s.text into the rows; false when no word starting with the
// text up to it can win.
bool take_char(search& x, int16_t i) {
    nearest_search& s = x.s;
    const uint8_t c = s.text[i];
    if (!is_significant(c)) {
        s.sig_before[i + 1] = s.sig_before[i];
        return true;
    }
    const int16_t r = int16_t(s.sig_before[i] + 1);
    s.sig_before[i + 1] = uint8_t(r);
    s.sig[r - 1] = c;
    const int16_t limit = reach(x, s.sig[0]);
    compute_row(s, r, limit);
    return bound_after(s, r) <= limit;
}

// The word at `pos` has been taken whole into the rows.
void weigh(search& x, uint32_t pos) {
    nearest_search& s = x.s;
    const int16_t m = s.sig_before[x.valid];
    if (m == 0) return;
    candidate c;
    c.word = pos;
    c.distance = s.rows[m][s.typed_len];
    c.same_first = s.sig[0] == s.typed[0] ? 1 : 0;
    c.same_length = m == s.typed_len ? 1 : 0;
    if (c.distance > x.cutoff) return;
    const candidate& b = x.best;
    if (b.word != NO_WORD && (c.distance > b.distance || (c.distance == b.distance && c.same_first < b.same_first)))
        return;
    c.fine = fine_distance(x.s, m);
    if (better(c, b)) x.best = c;
}

// The word at `pos` shares the dead prefix: the next word that may not.  The prefix
// digits say it for prefixes of up to nine characters.
uint32_t word_after_dead(const search& x, uint32_t pos) {
    if (x.dead <= MAX_SHARED_PREFIX) return next_word_sharing_less(x.d.steps.area, pos, x.dead);
    return next_word(x.d.steps.area, pos);
}

// No word sharing the first `length` characters of the text in hand can win: where
// the scan goes on after the word at `pos`.  A prefix of one or two letters is left
// at one jump to the key after it; a longer one word by word.
uint32_t go_past(search& x, uint32_t pos, int16_t length) {
    const nearest_search& s = x.s;
    const word_runs& runs = x.d.runs;
    x.dead = length;
    const int16_t r = s.sig_before[length];
    if (runs.built != 0 && r >= 1 && r <= 2 && is_run_letter(s.sig[0]) && (r == 1 || is_run_letter(s.sig[1]))) {
        const int16_t key = r == 1 ? key_after_letter(s.sig[0]) : key_after_pair(s.sig[0], s.sig[1]);
        const uint32_t target = runs.start[key];
        // Nothing sorts at or after the key: every word left starts with the prefix.
        if (target == NO_WORD) return NO_WORD;
        if (target > pos) {
            x.dead = 0;
            x.fresh = true;
            return target;
        }
    }
    return word_after_dead(x, pos);
}

// A source of one word's characters: the stored record in the area, or a text.
struct word_bytes {
    const word_area& area;
    const char* text;
    uint32_t at;
    uint8_t next() { return text != nullptr ? uint8_t(text[at++]) : area_byte(area, at++); }
};

// Takes the word at `pos` into the rows, its characters from `in`, the first `i` of
// them shared with the text in hand; gives the position to go on from.
uint32_t take_word(search& x, uint32_t pos, word_bytes& in, int16_t i) {
    nearest_search& s = x.s;
    uint8_t c = in.next();
    while (c != 0 && i < x.valid && c == s.text[i]) {
        ++i;
        c = in.next();
    }
    if (x.dead > 0 && i >= x.dead) return word_after_dead(x, pos);
    x.dead = 0;
    x.valid = i;
    // The best word may have come nearer since the shared rows were made.
    if (s.sig_before[i] > 0 && bound_after(s, s.sig_before[i]) > reach(x, s.sig[0])) return go_past(x, pos, i);
    while (c != 0 && i < WORD_MAX) {
        s.text[i] = c;
        const bool alive = take_char(x, i);
        x.valid = ++i;
        if (!alive) return go_past(x, pos, i);
        c = in.next();
    }
    weigh(x, pos);
    return next_word(x.d.steps.area, pos);
}

// The prefix digit of a stored record, 0 for a whole one.
int16_t shared_count(uint8_t first) { return first >= '1' && first <= '9' ? int16_t(first - '0') : int16_t(0); }

// Every word from `from` up to (not including) position `to`.
void scan(search& x, uint32_t from, uint32_t to) {
    const word_area& area = x.d.steps.area;
    x.fresh = true;
    x.dead = 0;
    uint32_t pos = from;
    while (pos != NO_WORD && pos < to) {
        if (x.fresh) {
            // The first word of a stretch may build on words the scan has not read.
            x.fresh = false;
            word_bytes in{area, expand_word(x.d.steps, pos), 0};
            pos = take_word(x, pos, in, 0);
        } else {
            int16_t k = shared_count(area_byte(area, pos));
            word_bytes in{area, nullptr, k > 0 ? pos + 1 : pos};
            if (k > x.valid) k = x.valid;
            pos = take_word(x, pos, in, k);
        }
    }
}

// The least distance of row 2 for each second letter after `letter`, whose row 1
// stands: the words of each two-letter run can come no nearer.  A row's least cell
// never comes from an added typed character (that cell is above its neighbour), so
// it is a match or a dropped letter, read off row 1.  A swap needs no entry: the
// second letter then matches the typed character before, from a cell of row 1 no
// higher than the swap's cell of row 0 and a dropped letter.
void pair_bounds(const nearest_search& s, uint8_t letter, uint8_t bound[26]) {
    for (int16_t b = 0; b < 26; ++b) {
        const bool doubled = b == letter - 'A';
        bound[b] = uint8_t(s.row_min[1] + (doubled ? CHEAP_EDIT : NORMAL_EDIT));
    }
    for (int16_t j = 1; j <= s.typed_len; ++j) {
        const uint8_t t = s.typed[j - 1];
        if (is_run_letter(t)) bound[t - 'A'] = least(bound[t - 'A'], s.rows[1][j - 1]);
    }
}

// Lays row 1 for words starting with `letter` and the bounds of its two-letter runs;
// false when no such word can win.
bool letter_bounds(search& x, uint8_t letter, uint8_t bound[26]) {
    x.valid = 0;  // the rows laid here are not those of the text in hand
    x.s.sig[0] = letter;
    compute_row(x.s, 1, reach(x, letter));
    if (bound_after(x.s, 1) > reach(x, letter)) return false;
    pair_bounds(x.s, letter, bound);
    return true;
}

// The words of one two-letter run, unless its bound says none of them can win: then
// not a byte of the area is read.
void scan_pair(search& x, uint8_t letter, uint8_t second, const uint8_t bound[26]) {
    const word_runs& runs = x.d.runs;
    const int16_t pair = pair_key(letter, second);
    const uint32_t from = runs.start[pair];
    if (from == NO_WORD || from == runs.start[pair + 1]) return;
    if (bound[second - 'A'] <= reach(x, letter)) scan(x, from, runs.start[pair + 1]);
}

// The words whose first significant character is `letter`: the ones with no second
// letter, each two-letter run but the one `done` (0: none), then the ones with a
// second character beyond Z.
void scan_letter(search& x, uint8_t letter, uint8_t done) {
    const word_runs& runs = x.d.runs;
    const int16_t key = letter_key(letter);
    uint8_t bound[26];
    if (runs.start[key] == NO_WORD || !letter_bounds(x, letter, bound)) return;
    scan(x, runs.start[key], runs.start[key + 1]);
    for (uint8_t second = 'A'; second <= 'Z'; ++second)
        if (second != done) scan_pair(x, letter, second, bound);
    scan(x, runs.start[key_after_letter(letter) - 1], runs.start[key_after_letter(letter)]);
}

// Weighs a word whose text is known, from row 0.
void weigh_text(search& x, uint32_t pos, const char* text) {
    char upper[WORD_MAX + 1];
    int16_t n = 0;
    for (; n < WORD_MAX && text[n] != 0; ++n) upper[n] = text[n];
    upper[n] = 0;
    upper_case_word(upper);
    x.valid = 0;
    x.dead = 0;
    word_bytes in{x.d.steps.area, upper, 0};
    // Weighed whole, whatever the bound says: a word on show is a word to compare.
    nearest_search& s = x.s;
    s.sig_before[0] = 0;
    int16_t i = 0;
    for (uint8_t c = in.next(); c != 0 && i < WORD_MAX; c = in.next()) {
        s.text[i] = c;
        take_char(x, i);
        x.valid = ++i;
    }
    weigh(x, pos);
    x.valid = 0;
}

}  // namespace

uint8_t distance_cutoff(int16_t length) {
    if (length <= 4) return NORMAL_EDIT;
    if (length <= 8) return 2 * NORMAL_EDIT;
    return 3 * NORMAL_EDIT;
}

namespace {

// Lays the typed text and the rows of a whole word: its significant characters.
int16_t lay_word(nearest_search& s, const char* word, const char* typed) {
    set_typed(s, typed);
    int16_t r = 0;
    for (int16_t i = 0; word[i] != 0 && r < WORD_MAX; ++i) {
        const uint8_t c = uint8_t(word[i]);
        if (!is_significant(c)) continue;
        s.sig[r++] = c;
        compute_row(s, r, FAR);
    }
    return r;
}

}  // namespace

uint8_t word_distance(nearest_search& s, const char* word, const char* typed) {
    const int16_t r = lay_word(s, word, typed);
    return s.rows[r][s.typed_len];
}

uint8_t tie_distance(nearest_search& s, const char* word, const char* typed) {
    return fine_distance(s, lay_word(s, word, typed));
}

uint32_t nearest_word(dictionary& d, nearest_search& s, const char* typed, const word_list& shown) {
    set_typed(s, typed);
    if (s.typed_len == 0) return NO_WORD;
    search x{d, s, candidate{}, distance_cutoff(s.typed_len), 0, 0, true};
    s.sig_before[0] = 0;
    for (int16_t row = 0; row < LIST_ROWS; ++row)
        if (shown.list_word[row] != NO_WORD) weigh_text(x, shown.list_word[row], shown.list_text[row]);

    const uint8_t first = s.typed[0];
    if (d.runs.built == 0) {
        scan(x, d.first_word, NO_WORD);
        return x.best.word;
    }
    const word_runs& runs = d.runs;
    // The run of the typed first two letters, then the rest of the first letter's.
    const uint8_t second = s.typed_len >= 2 && is_run_letter(s.typed[1]) ? s.typed[1] : uint8_t(0);
    if (is_run_letter(first)) {
        uint8_t bound[26];
        if (second != 0 && letter_bounds(x, first, bound)) scan_pair(x, first, second, bound);
        scan_letter(x, first, second);
    }
    // The words sorting before every letter, then the other letters, then the words
    // sorting after them all.
    scan(x, d.first_word, runs.start[letter_key('A')]);
    for (uint8_t letter = 'A'; letter <= 'Z'; ++letter)
        if (letter != first) scan_letter(x, letter, 0);
    scan(x, runs.start[RUN_KEYS - 1], NO_WORD);
    return x.best.word;
}

}  // namespace kel
