/*
 * Converts a SyncedCopy to and from a JSON object with copyIndex, champion and isPresent. All
 * three keys are required on decode, and the champion goes through its own decoder and encoder.
 */
#include "account/synced_copy.hpp"

#include "json/json.hpp"

namespace raid {

SyncedCopy decodeSyncedCopy(json::ObjectView object) {
    SyncedCopy copy;
    copy.copyIndex = json::view::requiredInt64(object, "copyIndex");
    copy.champion = decodeAccountChampion(json::view::requiredObject(object, "champion"));
    copy.isPresent = json::view::requiredBool(object, "isPresent");
    return copy;
}

json::Value encode(const SyncedCopy& copy) {
    json::Object object;
    // Sized for exactly the three keys added below.
    object.reserve(3);
    object.add("copyIndex", copy.copyIndex);
    object.add("champion", encode(copy.champion));
    object.add("isPresent", copy.isPresent);
    return object;
}

}  // namespace raid
