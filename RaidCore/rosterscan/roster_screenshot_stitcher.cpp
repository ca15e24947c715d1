#include "rosterscan/roster_screenshot_stitcher.hpp"

#include <algorithm>

namespace raid {

namespace {

bool unmatched(const std::string& id) { return id.starts_with(unmatchedPrefix); }

// Same length, at least half the positions comparable, and at least 60 % of those equal.
bool rowsMatch(const RosterScreenshotRow& a, const RosterScreenshotRow& b) {
    const std::size_t n = a.championIDs.size();
    if (n == 0 || b.championIDs.size() != n) return false;
    std::size_t comparable = 0, equal = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (unmatched(a.championIDs[i]) || unmatched(b.championIDs[i])) continue;
        ++comparable;
        if (a.championIDs[i] == b.championIDs[i]) ++equal;
    }
    if (2 * comparable < n) return false;
    return static_cast<double>(equal) >= 0.6 * static_cast<double>(comparable);
}

}  // namespace

bool RosterScreenshotStitchResult::hasUncertainJoins() const {
    return std::any_of(joins.begin(), joins.end(),
                       [](const auto& j) { return j.confidence != RosterScreenshotJoinConfidence::automatic; });
}

namespace RosterScreenshotStitcher {

std::int64_t overlappingRowCount(const std::vector<RosterScreenshotRow>& stitched,
                                 const std::vector<RosterScreenshotRow>& next) {
    const std::size_t m = std::min(stitched.size(), next.size());
    for (std::size_t r = m; r >= 1; --r) {
        bool all = true;
        for (std::size_t t = 0; t < r && all; ++t) all = rowsMatch(stitched[stitched.size() - r + t], next[t]);
        if (all) return static_cast<std::int64_t>(r);
    }
    return 0;
}

RosterScreenshotStitchResult stitch(const std::vector<RosterScreenshotPage>& pages,
                                    const std::set<std::int64_t>& keptSeparate) {
    RosterScreenshotStitchResult result;
    if (pages.empty()) return result;
    result.rows = pages.front().rows;
    for (std::size_t i = 1; i < pages.size(); ++i) {
        const auto index = static_cast<std::int64_t>(i);
        const std::vector<RosterScreenshotRow>& next = pages[i].rows;
        const std::int64_t overlap = overlappingRowCount(result.rows, next);
        RosterScreenshotJoin join{index - 1, index, 0, RosterScreenshotJoinConfidence::none};
        if (overlap > 0) {
            if (keptSeparate.contains(index)) {
                join.confidence = RosterScreenshotJoinConfidence::keptSeparate;
            } else {
                join.overlappingRows = overlap;
                join.confidence = overlap >= 2 ? RosterScreenshotJoinConfidence::automatic
                                               : RosterScreenshotJoinConfidence::needsReview;
            }
        }
        result.joins.push_back(join);

        const auto r = static_cast<std::size_t>(join.overlappingRows);
        for (std::size_t t = 0; t < r; ++t) {
            std::vector<std::string>& a = result.rows[result.rows.size() - r + t].championIDs;
            const std::vector<std::string>& b = next[t].championIDs;
            for (std::size_t k = 0; k < std::min(a.size(), b.size()); ++k)
                if (unmatched(a[k]) && !unmatched(b[k])) a[k] = b[k];
        }
        result.rows.insert(result.rows.end(), next.begin() + static_cast<std::ptrdiff_t>(r), next.end());
    }
    return result;
}

}  // namespace RosterScreenshotStitcher

}  // namespace raid
