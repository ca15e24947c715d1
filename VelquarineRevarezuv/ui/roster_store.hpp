// The roster store as the screens see it, and how start-up opens it. The SQLite store
// implements these; tests and the gallery use a small in-memory one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vq {

class RosterStore;

// What the shell reads of one stored roster record (one per owned champion).
struct RosterRecordSummary {
    std::string championID;
    std::int64_t copyCount = 1;                       // below 1 counts as 1
    std::optional<std::string> syncedCopiesData;      // JSON list of synced copies; none when never synced

    friend bool operator==(const RosterRecordSummary&, const RosterRecordSummary&) = default;
};

// An open roster store ("roster.store").
class RosterStoreContext {
public:
    virtual ~RosterStoreContext() = default;
    // Every stored record, no filter, no order.
    virtual std::vector<RosterRecordSummary> rosterRecords() const = 0;
    // The SQLite store behind this context, for the work that edits rows (lock migration,
    // capture import); none for stores held only in memory.
    virtual RosterStore* rosterStore() { return nullptr; }
};

// Opens the store file. Fails with an exception whose what() is the sentence to show.
class RosterStoreOpener {
public:
    virtual ~RosterStoreOpener() = default;
    virtual std::shared_ptr<RosterStoreContext> open(const std::filesystem::path& storeFile) = 0;
};

}  // namespace vq
