// The user's recorded verdicts on lineups as a small score nudge per champion.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "catalogue/game_content.hpp"

namespace raid::FeedbackNudge {

inline constexpr double verdictWeight = 2.0;
inline constexpr double nudgeLimit = 6.0;

struct Record {
    std::string contentRawValue;
    std::vector<std::string> memberChampionIDs;
    std::int64_t verdict = 0;

    friend bool operator==(const Record&, const Record&) = default;
};

// By champion id, each within -nudgeLimit..nudgeLimit. Only records for this content count,
// and an id listed twice in one record counts once.
std::map<std::string, double> nudges(GameContent content, const std::vector<Record>& records);

}  // namespace raid::FeedbackNudge
