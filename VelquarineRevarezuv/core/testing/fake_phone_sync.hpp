// A phone sync backend for the model's tests: an in-memory identity, paired phones and a
// server that only claims its port, with gates that hold a call until the test opens them.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/phone_sync_backend.hpp"

namespace vq::testing {

// Blocks callers while closed.
class Gate {
public:
    void close();
    void open();
    void pass();   // waits while closed
    bool hasWaiter() const { return waiting_ > 0; }

private:
    std::mutex lock_;
    std::condition_variable opened_;
    bool closed_ = false;
    std::atomic<int> waiting_{0};
};

class FakeKeyringInteraction : public std::runtime_error {
public:
    FakeKeyringInteraction() : std::runtime_error("The keyring needs your approval.") {}
};

class FakePhoneSync : public PhoneSyncBackend {
public:
    FakePhoneSync();

    // Test controls; set before the model uses them.
    bool needsApproval = false;            // a load without interaction fails for approval
    std::optional<std::string> pairingFailure;
    std::optional<std::string> revokeFailure;
    Gate identityGate, startGate;

    std::atomic<int> loads{0}, servers{0}, replacements{0};
    std::atomic<bool> lastAllowInteraction{false};
    std::atomic<bool> bound{false};        // the port, as one listener holds it
    std::atomic<std::thread::id> revokeThread{};
    std::vector<PairedPhone> phones;       // the paired phones of every pairing made
    std::function<void()> transfer;        // the running server's transfer callback

    SyncIdentity loadIdentity(bool allowInteraction) override;
    void replaceIdentity() override;
    std::shared_ptr<SyncPairing> makePairing(const SyncIdentity& identity) override;
    std::unique_ptr<SyncServerHandle> makeServer(const SyncIdentity& identity,
                                                 std::shared_ptr<vqsync::SnapshotMailbox> mailbox,
                                                 std::shared_ptr<SyncPairing> pairing,
                                                 std::function<void()> onTransfer) override;
    bool isInteractionFailure(const std::exception& error) const override;

    std::mutex lock;
    SyncIdentity identity;
};

}  // namespace vq::testing
