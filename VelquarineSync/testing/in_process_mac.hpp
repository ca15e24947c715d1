// A Mac in process for the tests and benchmarks of the phone's side: a pairing identity, a
// mailbox, and the answer to a request line from a phone that presents the Mac's own token.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "mac_connection.hpp"
#include "p256.hpp"
#include "snapshot_mailbox.hpp"
#include "sync_protocol.hpp"

namespace vqsync::testing {

class InProcessMac {
public:
    InProcessMac();

    const P256PrivateKey& key() const { return key_; }
    const SecretBytes& token() const { return token_; }
    SnapshotMailbox& mailbox() { return mailbox_; }

    // A validated connection to this Mac carrying its token.
    MacConnection connection(const std::string& host = "localhost", std::uint16_t port = kSyncPort) const;

    // The reply line without its newline (base64 of the sealed reply), or the failure that
    // makes a Mac close without one: opening errors, SyncError::unauthorized for a version
    // other than 1 or a token other than the Mac's.
    std::string respond(std::string_view requestLine) const;

private:
    P256PrivateKey key_;
    SecretBytes token_;
    SnapshotMailbox mailbox_;
};

}  // namespace vqsync::testing
