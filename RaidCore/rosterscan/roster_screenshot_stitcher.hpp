// Joins the pages of a roster captured in several overlapping screenshots: the rows that a
// page repeats from the end of what came before are merged once, and every join says how sure
// it is.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace raid {

// Ids of cards that were not recognised begin with this; they never count as equal.
inline constexpr std::string_view unmatchedPrefix = "unmatched_";

struct RosterScreenshotRow {
    std::vector<std::string> championIDs;
    friend bool operator==(const RosterScreenshotRow&, const RosterScreenshotRow&) = default;
};

struct RosterScreenshotPage {
    std::vector<RosterScreenshotRow> rows;
    friend bool operator==(const RosterScreenshotPage&, const RosterScreenshotPage&) = default;
};

enum class RosterScreenshotJoinConfidence { automatic, needsReview, none, keptSeparate };

struct RosterScreenshotJoin {
    std::int64_t previousPageIndex = 0;
    std::int64_t nextPageIndex = 0;
    std::int64_t overlappingRows = 0;
    RosterScreenshotJoinConfidence confidence = RosterScreenshotJoinConfidence::none;
    friend bool operator==(const RosterScreenshotJoin&, const RosterScreenshotJoin&) = default;
};

struct RosterScreenshotStitchResult {
    std::vector<RosterScreenshotRow> rows;
    std::vector<RosterScreenshotJoin> joins;

    bool hasUncertainJoins() const;
    friend bool operator==(const RosterScreenshotStitchResult&, const RosterScreenshotStitchResult&) = default;
};

namespace RosterScreenshotStitcher {

// `keptSeparate` holds the next-page index of every join the user split. Never fails.
RosterScreenshotStitchResult stitch(const std::vector<RosterScreenshotPage>& pages,
                                    const std::set<std::int64_t>& keptSeparate);

// The most trailing rows of `stitched` that the leading rows of `next` repeat.
std::int64_t overlappingRowCount(const std::vector<RosterScreenshotRow>& stitched,
                                 const std::vector<RosterScreenshotRow>& next);

}  // namespace RosterScreenshotStitcher

}  // namespace raid
