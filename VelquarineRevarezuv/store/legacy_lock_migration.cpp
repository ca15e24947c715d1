#include "store/legacy_lock_migration.hpp"

#include <algorithm>

#include "store/roster_store.hpp"

namespace vq {

void migrateLegacyLocks(RosterStore& store) {
    std::vector<std::shared_ptr<OwnedChampion>> locked;
    for (auto& row : store.fetch<OwnedChampion>())
        if (row->isLocked) locked.push_back(row);
    if (locked.empty()) return;

    std::vector<std::string> targets;
    for (auto content : raid::kAllGameContents)
        if (raid::teamSize(content) >= static_cast<std::int64_t>(locked.size()))
            targets.emplace_back(raid::rawValue(content));
    for (auto& row : locked) {
        auto& contents = row->lockedContentRawValues;
        contents.insert(contents.end(), targets.begin(), targets.end());
        std::sort(contents.begin(), contents.end());
        contents.erase(std::unique(contents.begin(), contents.end()), contents.end());
        row->isLocked = false;
    }
    try {
        store.save();
    } catch (const StoreError&) {
        store.rollback();
    }
}

}  // namespace vq
