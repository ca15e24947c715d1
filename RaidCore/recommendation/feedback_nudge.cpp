#include "recommendation/feedback_nudge.hpp"

#include <algorithm>
#include <set>

namespace raid::FeedbackNudge {

std::map<std::string, double> nudges(GameContent content, const std::vector<Record>& records) {
    std::map<std::string, double> result;
    for (const Record& record : records) {
        if (record.contentRawValue != rawValue(content)) continue;
        for (const auto& id : std::set<std::string>(record.memberChampionIDs.begin(), record.memberChampionIDs.end()))
            result[id] += verdictWeight * static_cast<double>(record.verdict);
    }
    for (auto& [id, nudge] : result) nudge = std::clamp(nudge, -nudgeLimit, nudgeLimit);
    return result;
}

}  // namespace raid::FeedbackNudge
