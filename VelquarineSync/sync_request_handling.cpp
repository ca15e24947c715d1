// LocalSyncServer::respond: what lies between opening a request and sealing its reply.
#include "local_sync_server.hpp"
#include "sync_crypto.hpp"
#include "sync_error.hpp"
#include "sync_protocol.hpp"

namespace vqsync {

// Opens the sealed line, authorizes its token, and seals the mailbox's current reply to the
// request's nonce under a key exported from the opened request.
Bytes LocalSyncServer::respond(std::string_view line, const P256PrivateKey& privateKey, ByteView token,
                               PairingAuthority* authority, const SnapshotMailbox& mailbox, double now) {
    const SyncCrypto::OpenedRequest opened = SyncCrypto::openRequest(line, privateKey);
    const Request& request = opened.request;
    // A wrong version or token length is refused before any authority is asked, so nothing is
    // recorded for it.
    if (request.version != kProtocolVersion || request.token.size() != kTokenSize) throw SyncError::unauthorized();

    std::optional<PairedCredential> credential;
    if (authority != nullptr) {
        // With an authority, the token is judged there and may yield a credential for this phone;
        // without one, only the single given token matches, compared in constant time.
        credential = authority->authorize(request.token, request.registrationID, now).credential;
    } else if (!constantTimeEquals(request.token, token)) {
        throw SyncError::unauthorized();
    }

    const SecretBytes replyKey = SyncCrypto::exportReplyKey(opened);
    const SyncReply current = mailbox.currentReply();
    SyncReply reply;
    reply.snapshot = current.snapshot;
    reply.message = current.message;
    reply.pairingCredential = std::move(credential);   // never one the mailbox may hold
    return SyncCrypto::sealResponse(reply, request.nonce, replyKey);
}

}  // namespace vqsync
