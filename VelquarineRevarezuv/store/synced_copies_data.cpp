#include "store/synced_copies_data.hpp"

#include "account/account_coding.hpp"
#include "account/account_snapshot.hpp"
#include "json/json.hpp"
#include "json/json_lists.hpp"
#include "store/stored_limits.hpp"

namespace vq {

std::vector<raid::SyncedCopy> decodeSyncedCopies(std::string_view data) {
    if (data.size() > kMaxSyncedCopiesBytes)
        throw json::DecodeError("The stored synced copies are larger than any roster entry holds.");
    // Counted before parsing: the parsed text alone would take many times its size.
    if (!holdsSyncedCopiesEntries(data))
        throw json::DecodeError("The stored synced copies hold more copies than a roster entry has.");
    // Read in place and a copy at a time: a tree of values, or a parse of the whole list, would
    // take many times the text's size. Each copy came from one capture, so none is longer.
    return json::view::decodeEachObject(data, "synced copies",
                                        {.maxItems = raid::kMaxCopies,
                                         .maxItemBytes = raid::kAccountCaptureSizeLimit,
                                         .parse = {.maxValues = kMaxSyncedCopiesValues}},
                                        raid::decodeSyncedCopy);
}

bool holdsSyncedCopiesValues(std::string_view data) { return !json::holdsMoreValues(data, kMaxSyncedCopiesValues); }

bool holdsSyncedCopiesEntries(std::string_view data) { return !json::holdsMoreItems(data, raid::kMaxCopies); }

std::string encodeSyncedCopies(const std::vector<raid::SyncedCopy>& copies) {
    return json::write(json::encodeEach(copies), {.sortKeys = true, .pretty = false, .escapeSlash = true});
}

}  // namespace vq
