/*
 * Adapts the on-disk roster store to the shell's store interface: records come from the stored
 * owned-champion rows, and opening wraps the opened store in a context.
 */
#include "shell/stored_roster.hpp"

namespace vq {

std::vector<RosterRecordSummary> StoredRosterContext::rosterRecords() const {
    std::vector<RosterRecordSummary> records;
    for (const auto& row : store_->fetch<OwnedChampion>()) {
        records.push_back({row->championId, row->copyCount, row->syncedCopiesData});
    }
    return records;
}

std::shared_ptr<RosterStoreContext> StoredRosterOpener::open(const std::filesystem::path& storeFile) {
    return std::make_shared<StoredRosterContext>(RosterStore::open(storeFile));
}

}  // namespace vq
