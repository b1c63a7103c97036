// Delta debugging (ddmin) over the units of a differing stream: chunks of it are left
// out for as long as what remains still differs the same way, the chunks halving
// until single units are tried.  Each try runs the case, so the number of tries is
// bounded; what has been tried is not tried again.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace e2e {

using unit_list = std::vector<std::string>;

// The smallest list found with `still_differs`, which `units` itself must satisfy;
// at most `tries` calls.
unit_list minimise_units(unit_list units, const std::function<bool(const unit_list&)>& still_differs, int tries);

// The same over the bytes of `stream`.
std::string minimise_bytes(const std::string& stream, const std::function<bool(const std::string&)>& still_differs,
                           int tries);

}  // namespace e2e
