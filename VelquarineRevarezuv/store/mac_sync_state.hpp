// The record of which account the roster store is linked to and which of its captures was
// imported last. At most one exists, with id "mac"; only the capture importer writes it.
#pragma once

#include <optional>
#include <string>

namespace vq {

struct MacSyncState {
    std::string id{"mac"};      // unique in the store
    std::string accountID;      // never changes once written
    std::string accountName;    // of the last imported capture
    std::string revision;
    double capturedAt = 0;      // seconds since 1970
    double receivedAt = 0;      // when that capture was imported
    bool isSample = false;      // never changes once written

    // What is wrong with a stored row, when a text is longer than a capture's or a date is none.
    std::optional<std::string> storedDamage() const;

    friend bool operator==(const MacSyncState&, const MacSyncState&) = default;
};

}  // namespace vq
