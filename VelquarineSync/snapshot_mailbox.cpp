#include "snapshot_mailbox.hpp"

#include "sync_protocol.hpp"

namespace vqsync {

SnapshotMailbox::SnapshotMailbox() { reply_.message = std::string(kNoCaptureMessage); }

void SnapshotMailbox::publish(SyncReply reply) {
    // The capture's JSON is written here, once, rather than by the first request to read it.
    if (reply.snapshot) reply.snapshot->json();
    const std::lock_guard guard(lock_);
    std::swap(reply_, reply);   // the old reply is released after the lock
}

SyncReply SnapshotMailbox::currentReply() const {
    const std::lock_guard guard(lock_);
    return reply_;
}

}  // namespace vqsync
