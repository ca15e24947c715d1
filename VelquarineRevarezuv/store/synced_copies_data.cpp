#include "store/synced_copies_data.hpp"

#include "json/json.hpp"
#include "json/json_lists.hpp"
#include "store/stored_limits.hpp"

namespace vq {

namespace {

raid::SyncedCopy decodeCopy(json::ObjectView object) {
    raid::SyncedCopy copy;
    copy.copyIndex = json::view::requiredInt64(object, "copyIndex");
    copy.champion = raid::decodeAccountChampion(json::view::requiredObject(object, "champion"));
    copy.isPresent = json::view::requiredBool(object, "isPresent");
    return copy;
}

}  // namespace

std::vector<raid::SyncedCopy> decodeSyncedCopies(std::string_view data) {
    if (data.size() > kMaxSyncedCopiesBytes)
        throw json::DecodeError("The stored synced copies are larger than any roster entry holds.");
    // Read in place: a tree of values would take many times the text's size.
    const json::Document document(data, {.maxValues = kMaxSyncedCopiesValues});
    return json::view::decodeObjects(json::view::asArray(document.root(), "synced copies"), "synced copies", decodeCopy);
}

bool holdsSyncedCopiesValues(std::string_view data) {
    try {
        // The values are counted before anything is parsed, and a text past the count is refused.
        const json::Document document(data, {.maxValues = kMaxSyncedCopiesValues});
        return true;
    } catch (const json::DecodeError&) {
        return false;
    }
}

std::string encodeSyncedCopies(const std::vector<raid::SyncedCopy>& copies) {
    return json::write(json::encodeEach(copies), {.sortKeys = true, .pretty = false, .escapeSlash = true});
}

}  // namespace vq
