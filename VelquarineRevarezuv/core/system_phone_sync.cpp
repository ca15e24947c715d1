/*
 * Backs PhoneSyncBackend with Secret Service items through one SystemKeyring that holds the
 * keychain layers and the identity store. makePairing wraps a stored pairing authority built on
 * that keyring, and makeServer hands that same authority to a LocalSyncServer. The keyring is
 * shared by pointer with every pairing, so its layers stay alive while any authority can still
 * write through them. makeServer accepts only pairings made here, since it needs the authority
 * inside.
 */
#include "core/system_phone_sync.hpp"

#include <stdexcept>
#include <system_error>
#include <utility>

#include "mac_pairing_identity_store.hpp"
#include "pairing_authority.hpp"
#include "secret_service_keychain.hpp"
#include "sync_error.hpp"
#include "sync_keychain.hpp"

namespace vq {

// The keyring items of the sync service, shared with every pairing made from them: a
// pairing's authority stores its changes through them.
struct SystemKeyring {
    explicit SystemKeyring(std::filesystem::path lockFile)
        : backend(std::move(lockFile)), keychain(backend), identityItems(keychain), store{.keychain = &identityItems} {}

    vqsync::SecretServiceKeychain backend;
    vqsync::SyncKeychain keychain;
    vqsync::MacSystemPairingKeychain identityItems;
    vqsync::MacPairingIdentityStore store;
};

namespace {

class StoredPairing final : public SyncPairing {
public:
    StoredPairing(std::shared_ptr<SystemKeyring> keyring, std::shared_ptr<vqsync::PairingAuthority> authority)
        : keyring_(std::move(keyring)), authority_(std::move(authority)) {}

    std::vector<PairedPhone> pairedDevices() const override {
        std::vector<PairedPhone> phones;
        // Copies only id and pairedAt from each authority record into the model's own type.
        for (const vqsync::PairedDevice& device : authority_->pairedDevices()) phones.push_back({device.id, device.pairedAt});
        return phones;
    }
    vqsync::PairingAuthority::Enrollment enrollment(double now) override { return authority_->enrollment(now); }
    void revoke(const vqsync::Uuid& id) override { authority_->revoke(id); }
    void setEnrollmentCancelled(std::function<void()> cancelled) override {
        authority_->setEnrollmentCancelled(std::move(cancelled));
    }

    // Exposed for makeServer, which needs the authority itself rather than the SyncPairing view of
    // it.
    const std::shared_ptr<vqsync::PairingAuthority>& authority() const { return authority_; }

private:
    std::shared_ptr<SystemKeyring> keyring_;   // declared first: outlives the authority that writes through it
    std::shared_ptr<vqsync::PairingAuthority> authority_;
};

class SyncServer final : public SyncServerHandle {
public:
    SyncServer(const SyncIdentity& identity, std::shared_ptr<vqsync::SnapshotMailbox> mailbox,
               std::shared_ptr<vqsync::PairingAuthority> authority, vqsync::LocalSyncServer::Options options,
               std::function<void()> onTransfer)
        : server_(identity.privateKey, identity.token, std::move(mailbox), std::move(authority), std::move(options)) {
        // Set after construction because onTransfer is assigned to a public member of the server
        // rather than passed to its constructor.
        server_.onTransfer = std::move(onTransfer);
    }

    std::uint16_t start(std::uint16_t port) override {
        // Only std::system_error is translated; other exceptions from start pass through
        // unchanged.
        try {
            return server_.start(port);
        } catch (const std::system_error& error) {
            // The socket's own words ("bind: Address already in use") are no sentence to show.
            throw vqsync::SyncError::unavailable("Phone sync couldn\u2019t listen on port " + std::to_string(port) + " (" +
                                                 error.code().message() + "). Close the program using it, then try again.");
        }
    }
    void stop() override { server_.stop(); }

private:
    vqsync::LocalSyncServer server_;
};

}  // namespace

SystemPhoneSync::SystemPhoneSync(std::filesystem::path lockFile, vqsync::LocalSyncServer::Options serverOptions)
    : keyring_(std::make_shared<SystemKeyring>(std::move(lockFile))), serverOptions_(std::move(serverOptions)) {}

SystemPhoneSync::~SystemPhoneSync() = default;

// allowInteraction is passed through unchanged, so a locked keyring may prompt only when the
// caller allows it.
SyncIdentity SystemPhoneSync::loadIdentity(bool allowInteraction) { return keyring_->store.load(allowInteraction); }

// The user asked for it in the open program, so the keyring may ask to be unlocked.
void SystemPhoneSync::replaceIdentity() { keyring_->store.replace(true); }

std::shared_ptr<SyncPairing> SystemPhoneSync::makePairing(const SyncIdentity& identity) {
    return std::make_shared<StoredPairing>(
        keyring_, vqsync::storedPairingAuthority(keyring_->keychain, keyring_->store.name, identity));
}

std::unique_ptr<SyncServerHandle> SystemPhoneSync::makeServer(const SyncIdentity& identity,
                                                              std::shared_ptr<vqsync::SnapshotMailbox> mailbox,
                                                              std::shared_ptr<SyncPairing> pairing,
                                                              std::function<void()> onTransfer) {
    // A SyncPairing from another backend has no authority to hand the server, so it is refused
    // with logic_error; serverOptions_ is copied into each new server.
    const auto* stored = dynamic_cast<const StoredPairing*>(pairing.get());
    if (stored == nullptr) throw std::logic_error("the phone sync server needs a pairing of its own backend");
    return std::make_unique<SyncServer>(identity, std::move(mailbox), stored->authority(), serverOptions_,
                                        std::move(onTransfer));
}

bool SystemPhoneSync::isInteractionFailure(const std::exception& error) const {
    // Decided by the sync keychain's own test of the exception.
    return vqsync::SyncKeychain::isInteractionFailure(error);
}

}  // namespace vq
