/*
 * Counts fieldable copies by asking each row, for every index below its effective copy count,
 * whether that synced copy is present; the summary overload builds a temporary row per record so
 * both inputs share that test.
 */
#include "ui/fieldable_copy_count.hpp"

namespace vq {

std::int64_t fieldableCopies(const OwnedChampion& row) {
    std::int64_t counted = 0;
    // Indices start at 0: with three copies and entries (0 present, 1 absent), copies 0 and 2
    // count, giving 2.
    for (std::int64_t i = 0; i < row.effectiveCopyCount(); ++i) counted += row.isSyncedCopyPresent(i) ? 1 : 0;
    return counted;
}

std::int64_t fieldableCopyCount(const std::vector<std::shared_ptr<OwnedChampion>>& rows) {
    std::int64_t total = 0;
    for (const auto& row : rows) total += fieldableCopies(*row);
    return total;
}

std::int64_t fieldableCopyCount(const std::vector<RosterRecordSummary>& records) {
    std::int64_t total = 0;
    for (const auto& record : records) {
        OwnedChampion row;
        row.championId = record.championID;
        row.copyCount = record.copyCount;
        row.syncedCopiesData = record.syncedCopiesData;
        total += fieldableCopies(row);
    }
    return total;
}

}  // namespace vq
