// The stored form of a roster row's captured copies ("syncedCopiesData"): a JSON array of
// SyncedCopy objects, written in the order given with every object's keys sorted.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "account/synced_copy.hpp"

namespace vq {

// Throws json::DecodeError for anything but an array of SyncedCopy objects.
std::vector<raid::SyncedCopy> decodeSyncedCopies(std::string_view data);
// Whether `data` holds no more JSON values than a row's copies are read with.
bool holdsSyncedCopiesValues(std::string_view data);
// Whether `data` holds no more entries than a row has copies (10,000); a longer list does not
// decode.
bool holdsSyncedCopiesEntries(std::string_view data);
// Throws json::EncodeError for a number JSON cannot hold.
std::string encodeSyncedCopies(const std::vector<raid::SyncedCopy>& copies);

}  // namespace vq
