// A roster store held in memory, for tests, the gallery and the benchmarks.
#pragma once


#include "ui/roster_store.hpp"

namespace vq {

class MemoryRosterStore : public RosterStoreContext {
public:
    explicit MemoryRosterStore(std::vector<RosterRecordSummary> records = {}) : records_(std::move(records)) {}
    std::vector<RosterRecordSummary> rosterRecords() const override { return records_; }

private:
    std::vector<RosterRecordSummary> records_;
};

// Opens a store with the given records; counts its openings.
class MemoryRosterStoreOpener : public RosterStoreOpener {
public:
    explicit MemoryRosterStoreOpener(std::vector<RosterRecordSummary> records = {}) : records_(std::move(records)) {}
    std::shared_ptr<RosterStoreContext> open(const std::filesystem::path&) override {
        ++openCount;
        return std::make_shared<MemoryRosterStore>(records_);
    }
    int openCount = 0;

private:
    std::vector<RosterRecordSummary> records_;
};

}  // namespace vq
