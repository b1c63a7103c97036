// Small builders shared by the common/ tests: a word area laid out as the loader
// leaves it, and a reproducible sorted word list with long shared prefixes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "common/collation.h"
#include "common/word_area.h"

namespace kel_test {

// Two NULs, each record with its NUL, a closing NUL.  `starts` holds each record's
// position.  The area's size is exactly the bytes held, so nothing past them exists.
struct stored_area {
    std::vector<uint8_t> bytes;
    std::vector<uint32_t> starts;

    kel::word_area area() {
        kel::word_area a;
        a.block = kel::huge_block_of(bytes.data());
        a.size = uint32_t(bytes.size());
        return a;
    }
};

inline stored_area make_area(const std::vector<std::string>& records) {
    stored_area s;
    s.bytes = {0, 0};
    for (const std::string& r : records) {
        s.starts.push_back(uint32_t(s.bytes.size()));
        s.bytes.insert(s.bytes.end(), r.begin(), r.end());
        s.bytes.push_back(0);
    }
    s.bytes.push_back(0);
    return s;
}

// About `count` distinct words of 1 to 20 upper-case letters (some with a hyphen or apostrophe),
// in dictionary order.  Many grow out of earlier ones, so shared prefixes of every
// length up to 20 occur, as in a real word list.
inline std::vector<std::string> sample_words(size_t count, uint32_t seed) {
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<std::string> words;
    while (words.size() < count) {
        std::string w;
        if (!words.empty() && pick(0, 3) != 0) {
            const std::string& base = words[size_t(pick(0, int(words.size()) - 1))];
            w = base.substr(0, size_t(pick(0, int(base.size()))));
        }
        const size_t target = size_t(pick(1, 20));
        while (w.size() < target) {
            const int r = pick(0, 60);
            w += r == 0 ? '-' : r == 1 ? '\'' : char('A' + r % 26);
        }
        words.push_back(w);
    }
    std::sort(words.begin(), words.end(), [](const std::string& a, const std::string& b) {
        return kel::word_compare(a.c_str(), b.c_str()) < 0;
    });
    // Equal in dictionary order (A-B and AB' say) counts as a duplicate too.
    words.erase(std::unique(words.begin(), words.end(),
                            [](const std::string& a, const std::string& b) {
                                return kel::word_compare(a.c_str(), b.c_str()) == 0;
                            }),
                words.end());
    return words;
}

}  // namespace kel_test
