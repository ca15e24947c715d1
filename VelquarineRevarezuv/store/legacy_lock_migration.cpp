/*
 * Counts every flagged row and gathers the flagged rows the store reads in full in one pass. It
 * then builds the target content list once from that count, merges it into each gathered row and
 * clears that row's flag before saving.
 */
#include "store/legacy_lock_migration.hpp"

#include <algorithm>

#include "store/roster_store.hpp"

namespace vq {

void migrateLegacyLocks(RosterStore& store) {
    // lockedCount spans every flagged row, withheld ones too, so they still narrow which contents
    // qualify.
    std::int64_t lockedCount = 0;
    std::vector<std::shared_ptr<OwnedChampion>> migrated;
    for (auto& row : store.fetch<OwnedChampion>()) {
        if (!row->isLocked) continue;
        ++lockedCount;
        if (store.withheldValues(*row).empty()) migrated.push_back(row);
    }
    if (migrated.empty()) return;

    std::vector<std::string> targets;
    // Targets depend only on lockedCount, so they are built once for all rows; with lockedCount 3,
    // each content whose teamSize is at least 3 qualifies.
    for (auto content : raid::kAllGameContents)
        if (raid::teamSize(content) >= lockedCount) targets.emplace_back(raid::rawValue(content));
    for (auto& row : migrated) {
        auto& contents = row->lockedContentRawValues;
        contents.insert(contents.end(), targets.begin(), targets.end());
        // Sorting then removing adjacent repeats merges targets with contents already locked,
        // leaving each raw value once in sorted order.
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
