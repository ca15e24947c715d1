#include "testing/in_process_mac.hpp"

#include "base64.hpp"
#include "sync_crypto.hpp"
#include "sync_error.hpp"

namespace vqsync::testing {

InProcessMac::InProcessMac() : key_(P256PrivateKey::generate()), token_(SyncCrypto::makeToken()) {}

MacConnection InProcessMac::connection(const std::string& host, std::uint16_t port) const {
    return MacConnection::make(host, port, key_.publicKey().raw(), token_, false);
}

std::string InProcessMac::respond(std::string_view requestLine) const {
    const SyncCrypto::OpenedRequest opened = SyncCrypto::openRequest(requestLine, key_);
    if (opened.request.version != kProtocolVersion || opened.request.token.size() != kTokenSize ||
        !constantTimeEquals(opened.request.token, token_))
        throw SyncError::unauthorized();
    const SecretBytes replyKey = SyncCrypto::exportReplyKey(opened);
    SyncReply reply = mailbox_.currentReply();
    reply.pairingCredential.reset();
    return base64Encode(SyncCrypto::sealResponse(reply, opened.request.nonce, replyKey));
}

}  // namespace vqsync::testing
