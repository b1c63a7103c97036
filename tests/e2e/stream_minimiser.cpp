/*
 * Shrinks a failing input by leaving out chunks and keeping each shorter list that `still_differs`
 * accepts. minimise_bytes makes every byte a unit and joins the candidates again for its own
 * predicate.
 */
#include "tests/e2e/stream_minimiser.h"

#include <algorithm>
#include <map>

namespace e2e {

unit_list minimise_units(unit_list units, const std::function<bool(const unit_list&)>& still_differs, int tries) {
    std::map<unit_list, bool> tried;
    auto test = [&](const unit_list& candidate) {
        auto known = tried.find(candidate);
        if (known != tried.end()) return known->second;
        // Only a new candidate costs a try; a remembered answer is free.
        --tries;
        return tried[candidate] = still_differs(candidate);
    };
    size_t parts = 2;
    while (units.size() >= 2 && tries > 0) {
        // Rounded up, so 10 units in 4 parts are cut as 3, 3, 3 and 1.
        size_t chunk = (units.size() + parts - 1) / parts;
        bool reduced = false;
        for (size_t start = 0; start < units.size() && tries > 0; start += chunk) {
            unit_list rest(units.begin(), units.begin() + long(start));
            rest.insert(rest.end(), units.begin() + long(std::min(units.size(), start + chunk)), units.end());
            if (test(rest)) {
                units = rest;
                // One part fewer keeps the chunk size: 8 units in 4 parts become 6 in 3, still 2
                // each.
                parts = std::max<size_t>(parts - 1, 2);
                reduced = true;
                break;
            }
        }
        if (reduced) continue;
        // The chunks were single units already and none could go.
        if (parts >= units.size()) break;
        parts = std::min(parts * 2, units.size());
    }
    // A single unit left may still be needless: the empty stream is the last try.
    if (units.size() == 1 && tries > 0 && test({})) units.clear();
    return units;
}

std::string minimise_bytes(const std::string& stream, const std::function<bool(const std::string&)>& still_differs,
                           int tries) {
    unit_list bytes;
    for (char c : stream) bytes.emplace_back(1, c);
    auto join = [](const unit_list& units) {
        std::string s;
        for (const std::string& u : units) s += u;
        return s;
    };
    return join(minimise_units(bytes, [&](const unit_list& candidate) { return still_differs(join(candidate)); }, tries));
}

}  // namespace e2e
