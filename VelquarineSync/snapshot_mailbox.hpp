// The one slot through which the application hands the sync server what a phone is to
// receive. Published from the application's thread, read by every request, in any order.
#pragma once

#include <mutex>

#include "sync_records.hpp"

namespace vqsync {

class SnapshotMailbox {
public:
    // Starts with no capture and the message that says none was published yet.
    SnapshotMailbox();

    // Replaces the whole reply; nothing of the previous one is kept.
    void publish(SyncReply reply);

    // An independent copy: later publishing does not change it.
    SyncReply currentReply() const;

private:
    mutable std::mutex lock_;
    SyncReply reply_;
};

}  // namespace vqsync
