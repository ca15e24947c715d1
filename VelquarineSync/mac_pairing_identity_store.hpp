// Keeps the Mac's pairing identity in the keyring: loads it, moves it over from the item
// names of earlier builds, creates it on first use (one process wins a race to create it and
// every other ends up with the winner's), and replaces it when the user asks for a new pairing.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bytes.hpp"
#include "mac_pairing_identity.hpp"
#include "pairing_authority.hpp"
#include "sync_keychain.hpp"

namespace vqsync {

// The three item operations the identity store needs.
class MacPairingKeychain {
public:
    virtual ~MacPairingKeychain() = default;
    virtual std::optional<SecretBytes> read(const std::string& account, bool allowInteraction) = 0;
    virtual bool add(ByteView data, const std::string& account, const std::string& label, bool allowInteraction) = 0;
    virtual void save(ByteView data, const std::string& account, const std::string& label, bool allowInteraction) = 0;
};

// The items of the sync service in the system keyring.
class MacSystemPairingKeychain : public MacPairingKeychain {
public:
    explicit MacSystemPairingKeychain(SyncKeychain& keychain) : keychain_(keychain) {}
    std::optional<SecretBytes> read(const std::string& account, bool allowInteraction) override;
    bool add(ByteView data, const std::string& account, const std::string& label, bool allowInteraction) override;
    void save(ByteView data, const std::string& account, const std::string& label, bool allowInteraction) override;

private:
    SyncKeychain& keychain_;
};

struct MacPairingIdentityStore {
    std::string name = "mac.identity.production.v2";
    std::vector<std::string> legacyNames = {"mac.identity.signed.v1", "mac.identity"};
    MacPairingKeychain* keychain = nullptr;
    std::string label = "Velquarine iPhone pairing";

    // Throws KeychainError or IdentityError. Every load reads the keyring afresh; a saved
    // identity that does not decode is never replaced here.
    MacPairingIdentity load(bool allowInteraction) const;
    // A new key and token, in effect from the next load. Legacy items stay as they are.
    void replace(bool allowInteraction) const;

    // Adds the identity under `name`, or returns the one another writer stored first.
    MacPairingIdentity storeNew(const MacPairingIdentity& identity, bool allowInteraction) const;
};

// The account of the paired-phones item of an identity: the identity's item name, ".phones."
// and the first 8 bytes of SHA-256 of its raw private key in lowercase hexadecimal, so each
// identity has its own list and a replaced one starts with none.
std::string pairedPhonesAccount(const std::string& identityName, const MacPairingIdentity& identity);

inline constexpr const char* kPairedPhonesLabel = "Velquarine paired phones";

// The registry of the identity's paired phones, read from its keyring item and stored back
// there on every change; neither ever asks the user. `keychain` must outlive the authority.
// Throws the keychain's error or the authority's.
std::shared_ptr<PairingAuthority> storedPairingAuthority(SyncKeychain& keychain, const std::string& identityName,
                                                         const MacPairingIdentity& identity);

}  // namespace vqsync
