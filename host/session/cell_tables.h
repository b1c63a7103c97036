// The tables a screen's cells point into: every pen and every run of combining marks
// the program has drawn with, each kept once, so that a cell holds two small indexes
// instead of a pen and a list of characters.  Entry 0 of each is what a cell never
// drawn on holds (the plain pen, no marks).  The plain pen asked for gets an entry of
// its own, so pen 0 marks a blank never drawn on, which the painter leaves out at a
// row's end, apart from one erased.  A table that is full gives 0 for anything
// new, so a screen that has drawn with more than a table holds draws further cells
// plain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include <vterm.h>

#include "host/terminal/sgr_pen.h"

namespace host {

// A cell's characters at most: the character and its combining marks.
const size_t CELL_CHARS_MAX = VTERM_MAX_CHARS_PER_CELL;

class pen_table {
public:
    // The index of `pen`, added when new.
    uint16_t index(const sgr_pen& pen);
    const sgr_pen& operator[](uint16_t index) const { return pens_[index]; }

private:
    std::vector<sgr_pen> pens_{sgr_pen{}};
    std::map<std::pair<uint64_t, uint64_t>, uint16_t> indexes_;
};

class mark_table {
public:
    // The index of the `count` marks from `marks`, added when new.
    uint16_t index(const uint32_t* marks, size_t count);
    // `ch` with the marks at `index` after it into `chars`, how many; 0 for a blank
    // (`ch` 0).
    size_t chars(uint32_t ch, uint16_t index, uint32_t (&chars)[CELL_CHARS_MAX]) const;

private:
    std::vector<std::vector<uint32_t>> marks_{{}};
    std::map<std::vector<uint32_t>, uint16_t> indexes_;
};

}  // namespace host
