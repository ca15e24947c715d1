#include "ui/fieldable_copy_count.hpp"

#include <algorithm>
#include <exception>

#include "account/synced_copy.hpp"
#include "json/json.hpp"
#include "json/json_lists.hpp"

namespace vq {

FieldableRecord fieldableRecord(const RosterRecordSummary& record) {
    FieldableRecord out;
    out.copyCount = record.copyCount;
    out.hasSyncedData = record.syncedCopiesData.has_value();
    if (!record.syncedCopiesData) return out;
    try {
        const auto copies = json::decodeObjects(json::asArray(json::parse(*record.syncedCopiesData), "synced copies"),
                                                "synced copies", raid::decodeSyncedCopy);
        std::vector<SyncedCopyPresence> presence;
        presence.reserve(copies.size());
        for (const auto& copy : copies) presence.push_back({copy.copyIndex, copy.isPresent});
        out.syncedCopies = std::move(presence);
    } catch (const std::exception&) {
        // Left undecoded: the record counts nothing until its data is mended.
    }
    return out;
}

std::int64_t fieldableCopies(const FieldableRecord& record) {
    const std::int64_t declared = std::max<std::int64_t>(record.copyCount, 1);
    if (!record.hasSyncedData) return declared;
    if (!record.syncedCopies) return 0;
    std::int64_t counted = 0;
    for (std::int64_t i = 0; i < declared; ++i) {
        const auto& copies = *record.syncedCopies;
        const auto entry = std::find_if(copies.begin(), copies.end(), [i](const auto& c) { return c.copyIndex == i; });
        if (entry == copies.end() || entry->isPresent) ++counted;
    }
    return counted;
}

std::int64_t fieldableCopyCount(const std::vector<RosterRecordSummary>& records) {
    std::int64_t total = 0;
    for (const auto& record : records) total += fieldableCopies(fieldableRecord(record));
    return total;
}

}  // namespace vq
