#include "store/synced_copies_data.hpp"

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
    // Read in place: a tree of values would take many times the text's size.
    const json::Document document(data, {.maxValues = kMaxSyncedCopiesValues});
    return json::view::decodeObjects(json::view::asArray(document.root(), "synced copies"), "synced copies",
                                     raid::decodeSyncedCopy);
}

bool holdsSyncedCopiesValues(std::string_view data) { return !json::holdsMoreValues(data, kMaxSyncedCopiesValues); }

bool holdsSyncedCopiesEntries(std::string_view data) { return !json::holdsMoreItems(data, raid::kMaxCopies); }

std::string encodeSyncedCopies(const std::vector<raid::SyncedCopy>& copies) {
    return json::write(json::encodeEach(copies), {.sortKeys = true, .pretty = false, .escapeSlash = true});
}

}  // namespace vq
