#include "store/synced_copies_data.hpp"

#include "json/json.hpp"
#include "json/json_lists.hpp"

namespace vq {

std::vector<raid::SyncedCopy> decodeSyncedCopies(std::string_view data) {
    return json::decodeObjects(json::asArray(json::parse(data), "synced copies"), "synced copies",
                               raid::decodeSyncedCopy);
}

std::string encodeSyncedCopies(const std::vector<raid::SyncedCopy>& copies) {
    return json::write(json::encodeEach(copies), {.sortKeys = true, .pretty = false, .escapeSlash = true});
}

}  // namespace vq
