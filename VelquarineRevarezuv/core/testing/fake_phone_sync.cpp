/*
 * Implements the in-memory phone sync backend and the gate it uses to hold calls. Gate parks
 * pass() callers on a condition variable while it is closed and counts them, so a test can see
 * that a caller is waiting. loadIdentity passes identityGate, and the fake server's start passes
 * startGate. The backend hands out FakePairing objects, which read and erase the backend's shared
 * phone list under its lock and keep their own enrollment token. It also hands out FakeServer
 * objects that claim the single bound flag, and its counters and last-call fields record what the
 * model asked for.
 */
#include "core/testing/fake_phone_sync.hpp"

#include <system_error>
#include <utility>

#include <openssl/rand.h>

namespace vq::testing {

void Gate::close() {
    const std::lock_guard guard(lock_);
    closed_ = true;
}

void Gate::open() {
    {
        const std::lock_guard guard(lock_);
        closed_ = false;
    }
    opened_.notify_all();
}

void Gate::pass() {
    std::unique_lock guard(lock_);
    ++waiting_;
    // waiting_ is raised before the wait and lowered after it, so hasWaiter() stays true while a
    // caller is parked.
    opened_.wait(guard, [this] { return !closed_; });
    --waiting_;
}

namespace {

vqsync::SecretBytes randomToken() {
    vqsync::SecretBytes token(32);
    RAND_bytes(token.data(), static_cast<int>(token.size()));
    return token;
}

class FakePairing : public SyncPairing {
public:
    FakePairing(FakePhoneSync& backend) : backend_(backend) {}
    std::vector<PairedPhone> pairedDevices() const override {
        const std::lock_guard guard(backend_.lock);
        return backend_.phones;
    }
    vqsync::PairingAuthority::Enrollment enrollment(double now) override {
        const std::lock_guard guard(lock_);
        // A token lives 600 seconds from its creation: made at 100, it expires at 700, so calls
        // from 100 up to 699 return the same token and a call at 700 makes a new one.
        if (!token_ || now >= expires_) {
            token_ = randomToken();
            expires_ = now + 600;
        }
        return {*token_, expires_};
    }
    void revoke(const vqsync::Uuid& id) override {
        // The calling thread is recorded before the scripted failure, so a test can check the
        // thread even when revoke throws.
        backend_.revokeThread = std::this_thread::get_id();
        if (backend_.revokeFailure) throw std::runtime_error(*backend_.revokeFailure);
        {
            const std::lock_guard guard(backend_.lock);
            std::erase_if(backend_.phones, [&](const PairedPhone& p) { return p.id == id; });
        }
        std::function<void()> cancelled;
        {
            const std::lock_guard guard(lock_);
            // Only a revoke that finds an open enrollment clears it and fires the cancel callback;
            // a second revoke finds no token and calls nothing. The callback runs after the lock
            // is released, so it can call back into this pairing.
            if (std::exchange(token_, std::nullopt)) cancelled = cancelled_;
        }
        if (cancelled) cancelled();
    }
    void setEnrollmentCancelled(std::function<void()> cancelled) override {
        const std::lock_guard guard(lock_);
        cancelled_ = std::move(cancelled);
    }

private:
    FakePhoneSync& backend_;
    std::mutex lock_;
    std::optional<vqsync::SecretBytes> token_;
    double expires_ = 0;
    std::function<void()> cancelled_;
};

class FakeServer : public SyncServerHandle {
public:
    explicit FakeServer(FakePhoneSync& backend) : backend_(backend) {}
    ~FakeServer() override { stop(); }
    std::uint16_t start(std::uint16_t port) override {
        backend_.startGate.pass();
        // exchange sets the flag and returns its old value: the first start binds, and any later
        // start before stop() throws address_in_use.
        if (backend_.bound.exchange(true)) throw std::system_error(std::make_error_code(std::errc::address_in_use));
        started_ = true;
        return port;
    }
    void stop() override {
        // Only a server that started releases the port, so the destructor of a server whose start
        // failed leaves another server's claim in place.
        if (std::exchange(started_, false)) backend_.bound = false;
    }

private:
    FakePhoneSync& backend_;
    bool started_ = false;
};

}  // namespace

FakePhoneSync::FakePhoneSync() : identity{vqsync::P256PrivateKey::generate(), randomToken()} {}

SyncIdentity FakePhoneSync::loadIdentity(bool allowInteraction) {
    ++loads;
    lastAllowInteraction = allowInteraction;
    identityGate.pass();
    // The call is counted and the gate passed before the approval check, so a refused load is
    // still recorded.
    if (needsApproval && !allowInteraction) throw FakeKeyringInteraction();
    const std::lock_guard guard(lock);
    return identity;
}

void FakePhoneSync::replaceIdentity() {
    ++replacements;
    const std::lock_guard guard(lock);
    identity = SyncIdentity{vqsync::P256PrivateKey::generate(), randomToken()};
    // A new identity also drops every paired phone.
    phones.clear();
}

std::shared_ptr<SyncPairing> FakePhoneSync::makePairing(const SyncIdentity&) {
    if (pairingFailure) throw std::runtime_error(*pairingFailure);
    return std::make_shared<FakePairing>(*this);
}

std::unique_ptr<SyncServerHandle> FakePhoneSync::makeServer(const SyncIdentity&, std::shared_ptr<vqsync::SnapshotMailbox>,
                                                            std::shared_ptr<SyncPairing>, std::function<void()> onTransfer) {
    ++servers;
    transfer = std::move(onTransfer);
    return std::make_unique<FakeServer>(*this);
}

bool FakePhoneSync::isInteractionFailure(const std::exception& error) const {
    return dynamic_cast<const FakeKeyringInteraction*>(&error) != nullptr;
}

}  // namespace vq::testing
