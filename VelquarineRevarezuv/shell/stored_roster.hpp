// The roster store file on disk ("roster.store", SQLite) behind the shell's store seam.
#pragma once

#include <memory>

#include "store/roster_store.hpp"
#include "ui/roster_store.hpp"

namespace vq {

class StoredRosterContext : public RosterStoreContext {
public:
    explicit StoredRosterContext(std::unique_ptr<RosterStore> store) : store_(std::move(store)) {}
    std::vector<RosterRecordSummary> rosterRecords() const override;
    RosterStore& store() { return *store_; }
    RosterStore* rosterStore() override { return store_.get(); }

private:
    std::unique_ptr<RosterStore> store_;
};

// Opens (or creates) the file; a file that is no roster store, is damaged or is newer fails
// with StoreError's sentence and is left as it is.
class StoredRosterOpener : public RosterStoreOpener {
public:
    std::shared_ptr<RosterStoreContext> open(const std::filesystem::path& storeFile) override;
};

}  // namespace vq
