// How many champion copies of the stored roster can be fielded now: every copy a record
// declares, less those the latest capture no longer has.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "ui/roster_store.hpp"

namespace vq {

struct SyncedCopyPresence {
    std::int64_t copyIndex = 0;
    bool isPresent = false;
};

// One record as the count reads it: its declared copies and its decoded synced list.
struct FieldableRecord {
    std::int64_t copyCount = 1;
    bool hasSyncedData = false;                                  // the record was synced at least once
    std::optional<std::vector<SyncedCopyPresence>> syncedCopies;  // none when the data did not decode
};

// Decodes the record's synced list; a list that does not decode leaves `syncedCopies` empty.
FieldableRecord fieldableRecord(const RosterRecordSummary& record);

// A record with synced data that does not decode contributes nothing; a copy without a
// synced entry counts; of entries sharing an index the first decides; entries beyond the
// declared copies are never looked at.
std::int64_t fieldableCopies(const FieldableRecord& record);
std::int64_t fieldableCopyCount(const std::vector<RosterRecordSummary>& records);

}  // namespace vq
