// The pens and combining marks of a screen's cells, each kept once.
#include "host/session/cell_tables.h"

#include <algorithm>
#include <cstring>

namespace host {

uint16_t pen_table::index(const sgr_pen& pen) {
    // The pen's bytes as two numbers: a key that compares fast.
    uint8_t bytes[16] = {};
    size_t n = 0;
    // Copied field by field, so padding in the pen never reaches the key, and bytes left over stay
    // zero: equal pens give equal keys. Underline and colours take 1 + 3 × 4 = 13 of the 16 bytes,
    // leaving 3 at most for the flags.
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
    auto found = indexes_.find(key);
    if (found != indexes_.end()) return found->second;
    // With 65535 entries a new pen still gets the last index, 65535; with 65536 it gets 0. Pens
    // already kept are found above even then.
    if (pens_.size() > UINT16_MAX) return 0;
    uint16_t index = uint16_t(pens_.size());
    pens_.push_back(pen);
    indexes_.emplace(key, index);
    return index;
}

uint16_t mark_table::index(const uint32_t* marks, size_t count) {
    std::vector<uint32_t> key(marks, marks + count);
    auto found = indexes_.find(key);
    if (found != indexes_.end()) return found->second;
    if (marks_.size() > UINT16_MAX) return 0;
    uint16_t index = uint16_t(marks_.size());
    // A copy, because the map takes the key itself by move next.
    marks_.push_back(key);
    indexes_.emplace(std::move(key), index);
    return index;
}

size_t mark_table::chars(uint32_t ch, uint16_t index, uint32_t (&chars)[CELL_CHARS_MAX]) const {
    if (ch == 0) return 0;
    chars[0] = ch;
    const std::vector<uint32_t>& marks = marks_[index];
    // Marks past the array's room are dropped: with room for 6, a character with 7 marks keeps the
    // first 5 and gives 6.
    size_t n = std::min(marks.size(), CELL_CHARS_MAX - 1);
    std::copy(marks.begin(), marks.begin() + ptrdiff_t(n), chars + 1);
    return n + 1;
}

}  // namespace host
