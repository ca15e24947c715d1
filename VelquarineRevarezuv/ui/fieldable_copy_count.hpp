// How many champion copies of the stored roster can be fielded now: every copy a record
// declares, less those the latest capture no longer has.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "store/owned_champion.hpp"
#include "ui/roster_store.hpp"

namespace vq {

// A record with synced data that does not decode contributes nothing; a copy without a
// synced entry counts; of entries sharing an index the first decides; entries beyond the
// declared copies are never looked at. Reads the rows' synced-build caches, so counting an
// unchanged roster again decodes nothing.
std::int64_t fieldableCopies(const OwnedChampion& row);
std::int64_t fieldableCopyCount(const std::vector<std::shared_ptr<OwnedChampion>>& rows);
// The same over plain summaries, decoding each record's list anew.
std::int64_t fieldableCopyCount(const std::vector<RosterRecordSummary>& records);

}  // namespace vq
