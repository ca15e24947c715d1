// What phone sync control needs of the sync subsystem: the Mac's pairing identity in the
// keyring, the registry of paired phones, the TCP server and the host name phones reach.
// Every call may block (keyring, binding); the model makes them off its own thread.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bytes.hpp"
#include "mac_pairing_identity.hpp"
#include "pairing_authority.hpp"
#include "uuid.hpp"

namespace vqsync {
class SnapshotMailbox;
}

namespace vq {

// The Mac's key phones seal their requests to, and its 32-byte token.
using SyncIdentity = vqsync::MacPairingIdentity;

struct PairedPhone {
    vqsync::Uuid id;
    double pairedAt = 0;   // seconds since 1970

    friend bool operator==(const PairedPhone&, const PairedPhone&) = default;
};

// The paired phones of one identity. Thread-safe: the server consults it on its own threads.
class SyncPairing {
public:
    virtual ~SyncPairing() = default;
    virtual std::vector<PairedPhone> pairedDevices() const = 0;
    // The setup token valid at `now` (seconds since 1970): the same while it lives, else a new
    // one; with the moment it stops being accepted.
    virtual vqsync::PairingAuthority::Enrollment enrollment(double now) = 0;
    // Forgets the phone and stores the rest; throws the store's error and then changes nothing.
    // Drops the setup token handed out so far.
    virtual void revoke(const vqsync::Uuid& id) = 0;
    // `cancelled` runs on the revoking thread whenever a setup token handed out is dropped
    // before it expires.
    virtual void setEnrollmentCancelled(std::function<void()> cancelled) = 0;
};

class SyncServerHandle {
public:
    virtual ~SyncServerHandle() = default;
    // The port bound. Throws when the port cannot be bound.
    virtual std::uint16_t start(std::uint16_t port) = 0;
    // Closes the listener and every connection; returns once the port is free again.
    virtual void stop() = 0;
};

class PhoneSyncBackend {
public:
    virtual ~PhoneSyncBackend() = default;
    // Throws the keyring's or the identity's error.
    virtual SyncIdentity loadIdentity(bool allowInteraction) = 0;
    // A new key and token, in effect from the next load.
    virtual void replaceIdentity() = 0;
    // Reads the identity's paired-phones item with interaction suppressed; its changes are
    // stored back there.
    virtual std::shared_ptr<SyncPairing> makePairing(const SyncIdentity& identity) = 0;
    // `onTransfer` runs on a server thread before each reply is sent.
    virtual std::unique_ptr<SyncServerHandle> makeServer(const SyncIdentity& identity,
                                                         std::shared_ptr<vqsync::SnapshotMailbox> mailbox,
                                                         std::shared_ptr<SyncPairing> pairing,
                                                         std::function<void()> onTransfer) = 0;
    // A keyring that wants the user's approval, not a real failure.
    virtual bool isInteractionFailure(const std::exception& error) const = 0;
};

}  // namespace vq
