#include "testing/in_process_mac.hpp"

#include "account/account_coding.hpp"
#include "base64.hpp"
#include "sync_crypto.hpp"

namespace vqsync::testing {

InProcessMac::InProcessMac()
    : key_(P256PrivateKey::generate()), token_(SyncCrypto::makeToken()), mailbox_(std::make_shared<SnapshotMailbox>()) {}

MacConnection InProcessMac::connection(const std::string& host, std::uint16_t port) const {
    return MacConnection::make(host, port, key_.publicKey().raw(), token_, false);
}

std::string InProcessMac::respond(std::string_view requestLine) const {
    return base64Encode(
        LocalSyncServer::respond(requestLine, key_, token_, nullptr, *mailbox_, raid::currentCaptureTime()));
}

}  // namespace vqsync::testing
