// The Mac's end of the local phone sync: a TCP listener on [::] (IPv4 phones arrive mapped)
// that takes connections only from the local network, holds at most 16 at once, reads one
// request line from each, answers with one sealed reply line and closes. A refused or failed
// connection is closed without a byte. A connection that has not sent its request line soon
// after it opened is closed, and while every place is taken the oldest connection still
// without a request line gives its place to a new one, so idle peers cannot keep a phone out. One io thread runs the listener and every session; a
// small pool opens requests and seals replies.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "bytes.hpp"
#include "local_network_peer.hpp"
#include "p256.hpp"
#include "pairing_authority.hpp"
#include "snapshot_mailbox.hpp"

namespace vqsync {

class LocalSyncServer {
public:
    struct Options {
        // From the start of a session to its close, however much traffic comes.
        std::chrono::milliseconds sessionDeadline{10000};
        // From the start of a session to its complete request line: a phone sends its line as
        // soon as it connects.
        std::chrono::milliseconds firstLineDeadline{2000};
        // Seconds since 1970: the attempt window and the authority's clock.
        std::function<double()> now;   // empty: the system clock
        std::function<InterfaceList()> interfaces = systemInterfaces;
        unsigned workers = 2;
    };

    // Starts nothing. The authority may be null: then only `token` is accepted and no phone
    // is registered.
    LocalSyncServer(P256PrivateKey privateKey, SecretBytes token, std::shared_ptr<SnapshotMailbox> mailbox,
                    std::shared_ptr<PairingAuthority> authority, Options options);
    LocalSyncServer(P256PrivateKey privateKey, SecretBytes token, std::shared_ptr<SnapshotMailbox> mailbox,
                    std::shared_ptr<PairingAuthority> authority);
    ~LocalSyncServer();   // stops
    LocalSyncServer(const LocalSyncServer&) = delete;
    LocalSyncServer& operator=(const LocalSyncServer&) = delete;

    // Called once for each reply produced, on a worker thread, before the reply is sent. Set
    // it before `start`.
    std::function<void()> onTransfer;

    // Listens on the port (0: any free one) and returns the port bound. Fails with
    // std::system_error (the port is in use, for one). A server is started once: a second
    // start, or one after `stop`, fails as cancelled (std::errc::operation_canceled).
    std::uint16_t start(std::uint16_t port);

    // Closes the listener and every open connection (a reply being computed is dropped);
    // returns once the port is free again. Safe more than once, before `start`, and from
    // another thread while `start` runs.
    void stop();

    // Open sessions right now, as the listener counts them.
    std::size_t openSessions() const;

    // One request line into the sealed reply box (Base64 is the caller's). Fails with the
    // errors of opening (SyncError::invalidMessage, json::DecodeError, CryptoError),
    // SyncError::unauthorized for a version other than 1, a token that is not 32 bytes or not
    // accepted, SyncError::unavailable when the phone registry is full, the authority's write
    // error, or SyncError::invalidMessage for a response too large to seal. Reads the mailbox
    // only once the phone is authorised; the reply carries this phone's credential only.
    static Bytes respond(std::string_view line, const P256PrivateKey& privateKey, ByteView token,
                         PairingAuthority* authority, const SnapshotMailbox& mailbox, double now);

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace vqsync
