// The phone's end of one sync exchange: seal a request to the Mac of a connection, send it
// as one line, read one reply line, open it. The connection itself comes through a small
// interface, so the same exchange runs over a TCP socket or in process.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "mac_connection.hpp"
#include "sync_records.hpp"
#include "uuid.hpp"

namespace vqsync {

// One open connection to the Mac. Its operations end at the exchange's deadline with
// SyncError::timeout, and when the exchange's stop token is triggered with SyncCancelled;
// any other failure is the connection's own error.
class SyncLink {
public:
    virtual ~SyncLink() = default;
    // Sends every byte.
    virtual void send(std::string_view bytes) = 0;
    // Waits for 1 to `limit` bytes and appends them to `buffer`; false, with nothing appended,
    // once the Mac has closed its side.
    virtual bool receive(std::string& buffer, std::size_t limit) = 0;
};

class SyncConnector {
public:
    virtual ~SyncConnector() = default;
    // The deadline counts from the start of the connection attempt and holds for every
    // operation of the link; so does the stop token.
    virtual std::unique_ptr<SyncLink> connect(const std::string& host, std::uint16_t port,
                                              std::chrono::steady_clock::time_point deadline,
                                              std::stop_token stop) = 0;
};

namespace LocalSyncClient {

// The whole exchange. Fails with the errors of sealing and opening (CryptoError,
// json::DecodeError, raid::AccountSnapshotError, SyncError::invalidMessage), with
// SyncError::invalidMessage for a reply line that is not base64, SyncError::timeout,
// SyncCancelled, or the connection's error. Nothing is retried.
SyncReply exchange(const MacConnection& connection, std::optional<Uuid> registrationID,
                   std::chrono::milliseconds timeout, SyncConnector& connector, std::stop_token stop = {});

// Sends `line` and its newline, then reads until the first newline: returns the bytes before
// it and ignores any after. Fails with SyncError::invalidMessage once more than the reply
// limit is buffered (newline included) or when the Mac closes without a newline.
std::string exchangeLine(SyncLink& link, std::string_view line, std::stop_token stop = {});

}  // namespace LocalSyncClient

}  // namespace vqsync
