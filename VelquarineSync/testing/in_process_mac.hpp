// A Mac in process for the tests and benchmarks of the phone's side: a pairing identity, a
// mailbox, and the server's own request handling without a network.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "local_sync_server.hpp"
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
    SnapshotMailbox& mailbox() { return *mailbox_; }

    // A validated connection to this Mac carrying its token.
    MacConnection connection(const std::string& host = "localhost", std::uint16_t port = kSyncPort) const;

    // The reply line without its newline (base64 of the sealed reply), or the failure that
    // makes the server close without one.
    std::string respond(std::string_view requestLine) const;

private:
    P256PrivateKey key_;
    SecretBytes token_;
    std::shared_ptr<SnapshotMailbox> mailbox_;
};

}  // namespace vqsync::testing
