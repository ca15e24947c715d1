/*
 * Keeps the Mac's pairing identity in the keyring and derives the item that lists its paired
 * phones. MacSystemPairingKeychain only forwards to SyncKeychain. MacPairingIdentityStore::load
 * reads the current name, then each legacy name in order, and only when none exists creates an
 * identity through storeNew, which relies on add returning false when the name is taken.
 */
#include "mac_pairing_identity_store.hpp"

#include "common/sha256.hpp"

namespace vqsync {

std::optional<SecretBytes> MacSystemPairingKeychain::read(const std::string& account, bool allowInteraction) {
    return keychain_.read(account, allowInteraction);
}

bool MacSystemPairingKeychain::add(ByteView data, const std::string& account, const std::string& label,
                                   bool allowInteraction) {
    return keychain_.add(data, account, label, allowInteraction);
}

void MacSystemPairingKeychain::save(ByteView data, const std::string& account, const std::string& label,
                                    bool allowInteraction) {
    keychain_.save(data, account, label, allowInteraction);
}

MacPairingIdentity MacPairingIdentityStore::load(bool allowInteraction) const {
    // A current item that fails to decode throws here, before any legacy item or new identity is
    // tried.
    if (const auto current = keychain->read(name, allowInteraction)) return MacPairingIdentity::decode(*current);
    for (const std::string& legacy : legacyNames) {
        // The first legacy item found is copied under the current name; a bad one throws and ends
        // the search.
        if (const auto old = keychain->read(legacy, allowInteraction))
            return storeNew(MacPairingIdentity::decode(*old), allowInteraction);
    }
    return storeNew(MacPairingIdentity::make(), allowInteraction);
}

MacPairingIdentity MacPairingIdentityStore::storeNew(const MacPairingIdentity& identity, bool allowInteraction) const {
    // When add reports the name as taken, the stored item is read back instead of being
    // overwritten.
    if (keychain->add(identity.encode(), name, label, allowInteraction)) return identity;
    // Another writer got there first: its identity wins.
    const auto stored = keychain->read(name, allowInteraction);
    if (!stored) throw IdentityError(IdentityError::Kind::missingConcurrentIdentity);
    return MacPairingIdentity::decode(*stored);
}

void MacPairingIdentityStore::replace(bool allowInteraction) const {
    // Overwrites the current item, so load finds it and never reaches the legacy names.
    keychain->save(MacPairingIdentity::make().encode(), name, label, allowInteraction);
}

std::string pairedPhonesAccount(const std::string& identityName, const MacPairingIdentity& identity) {
    return identityName + ".phones." + raid::sha256Hex(asText(identity.privateKey.raw())).substr(0, 16);
}

std::shared_ptr<PairingAuthority> storedPairingAuthority(SyncKeychain& keychain, const std::string& identityName,
                                                         const MacPairingIdentity& identity) {
    const std::string account = pairedPhonesAccount(identityName, identity);
    const auto stored = keychain.read(account, false);
    std::optional<std::string_view> records;
    if (stored) records = asText(*stored);
    // Each change saves the whole list under the same account, never asking the user; the callback
    // holds the keychain by reference and the account by value.
    return std::make_shared<PairingAuthority>(identity.token, records, [&keychain, account](std::string_view json) {
        keychain.save(asBytes(json), account, std::string(kPairedPhonesLabel), false);
    });
}

}  // namespace vqsync
