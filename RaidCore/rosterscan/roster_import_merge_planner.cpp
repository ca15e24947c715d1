/*
 * Builds the roster change from detected card counts, walking champions in key order so both lists
 * come out sorted by id.
 */
#include "rosterscan/roster_import_merge_planner.hpp"

namespace raid {

namespace RosterImportMergePlanner {

RosterImportMergePlan plan(const std::map<std::string, std::int64_t>& existing,
                           const std::map<std::string, std::int64_t>& detected) {
    RosterImportMergePlan plan;
    // std::map walks its keys in plain byte order.
    for (const auto& [id, d] : detected) {
        // Counts below one are ignored. An owned entry with zero copies counts as not owned and
        // becomes an addition.
        if (d < 1) continue;
        const auto owned = existing.find(id);
        if (owned != existing.end() && owned->second > 0) {
            if (d > owned->second) plan.copyUpdates.push_back({id, owned->second, d});
        } else {
            plan.additions.push_back({id, d});
        }
    }
    return plan;
}

}  // namespace RosterImportMergePlanner

}  // namespace raid
