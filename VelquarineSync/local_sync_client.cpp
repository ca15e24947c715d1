#include "local_sync_client.hpp"

#include "base64.hpp"
#include "sync_crypto.hpp"
#include "sync_error.hpp"
#include "sync_protocol.hpp"

namespace vqsync::LocalSyncClient {

std::string exchangeLine(SyncLink& link, std::string_view line, std::stop_token stop) {
    if (stop.stop_requested()) throw SyncCancelled();
    std::string message;
    message.reserve(line.size() + 1);
    message += line;
    message += kLineTerminator;
    link.send(message);

    // Room for the largest reply at once: growing by doubling would copy a 4 MiB reply about
    // twice over and touch twice its pages. Pages are only touched as the reply arrives.
    std::string buffer;
    buffer.reserve(kReplyLimit + kClientReceiveChunk);
    std::size_t searched = 0;   // bytes already known to hold no newline
    for (;;) {
        if (stop.stop_requested()) throw SyncCancelled();
        const bool open = link.receive(buffer, kClientReceiveChunk);
        if (buffer.size() > kReplyLimit) throw SyncError::invalidMessage();
        if (const std::size_t end = buffer.find(kLineTerminator, searched); end != std::string::npos) {
            buffer.resize(end);
            return buffer;
        }
        searched = buffer.size();
        if (!open) throw SyncError::invalidMessage();
    }
}

SyncReply exchange(const MacConnection& connection, std::optional<Uuid> registrationID,
                   std::chrono::milliseconds timeout, SyncConnector& connector, std::stop_token stop) {
    const SyncCrypto::PendingRequest pending = SyncCrypto::sealRequest(connection, registrationID);
    if (stop.stop_requested()) throw SyncCancelled();
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const std::unique_ptr<SyncLink> link = connector.connect(connection.host, connection.port, deadline, stop);
    const std::string line = exchangeLine(*link, pending.data, stop);
    const auto box = base64Decode<Bytes>(line);
    if (!box) throw SyncError::invalidMessage();
    return SyncCrypto::openResponse(*box, pending);
}

}  // namespace vqsync::LocalSyncClient
