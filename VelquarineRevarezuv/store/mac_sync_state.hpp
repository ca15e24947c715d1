// The record of which account the roster store is linked to and which of its captures was
// imported last. At most one exists, with id "mac"; only the capture importer writes it, and
// only the importer reads it: a record holding a value that cannot be read (see
// RosterStore::withheldValues) leaves the roster readable and makes the importer refuse.
#pragma once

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

    friend bool operator==(const MacSyncState&, const MacSyncState&) = default;
};

}  // namespace vq
