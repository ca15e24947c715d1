#include "shell/stored_roster.hpp"

#include "ui/fieldable_copy_count.hpp"

namespace vq {

std::vector<RosterRecordSummary> StoredRosterContext::rosterRecords() const {
    std::vector<RosterRecordSummary> records;
    for (const auto& row : store_->fetch<OwnedChampion>()) {
        records.push_back({row->championId, row->copyCount, row->syncedCopiesData});
    }
    return records;
}

std::int64_t StoredRosterContext::fieldableCopyCount() const {
    return vq::fieldableCopyCount(store_->fetch<OwnedChampion>());
}

std::shared_ptr<RosterStoreContext> StoredRosterOpener::open(const std::filesystem::path& storeFile) {
    return std::make_shared<StoredRosterContext>(RosterStore::open(storeFile));
}

}  // namespace vq
