// The reviewed cards of a scan as a change to the roster: champions to add and owned
// champions whose copy count goes up. Never a removal, never a lower count.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace raid {

struct RosterImportAddition {
    std::string championID;
    std::int64_t copyCount = 0;
    friend bool operator==(const RosterImportAddition&, const RosterImportAddition&) = default;
};

struct RosterImportCopyUpdate {
    std::string championID;
    std::int64_t existingCopyCount = 0;
    std::int64_t detectedCopyCount = 0;
    friend bool operator==(const RosterImportCopyUpdate&, const RosterImportCopyUpdate&) = default;
};

struct RosterImportMergePlan {
    std::vector<RosterImportAddition> additions;     // by champion id
    std::vector<RosterImportCopyUpdate> copyUpdates; // by champion id

    bool hasChanges() const { return !additions.empty() || !copyUpdates.empty(); }
    friend bool operator==(const RosterImportMergePlan&, const RosterImportMergePlan&) = default;
};

namespace RosterImportMergePlanner {

// `existing`: copies owned per champion; `detected`: selected cards per champion.
RosterImportMergePlan plan(const std::map<std::string, std::int64_t>& existing,
                           const std::map<std::string, std::int64_t>& detected);

}  // namespace RosterImportMergePlanner

}  // namespace raid
