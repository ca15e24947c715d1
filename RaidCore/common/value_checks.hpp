// Membership and range checks that many records' validation and rule code ask.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace raid {

inline bool containsText(const std::vector<std::string>& list, std::string_view text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

// low <= value <= high; NaN is never in range.
inline bool inClosedRange(double value, double low, double high) { return value >= low && value <= high; }

}  // namespace raid
