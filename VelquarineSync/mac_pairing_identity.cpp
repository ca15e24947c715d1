/*
 * Turns the Mac's pairing identity into compact JSON for the keyring and back, and maps each
 * failure to read it into one user-facing IdentityError.
 */
#include "mac_pairing_identity.hpp"

#include "base64.hpp"
#include "json/json.hpp"
#include "sync_crypto.hpp"
#include "sync_protocol.hpp"
#include "sync_records.hpp"

namespace vqsync {

namespace {

// The identity item holds two short base64 texts; anything much larger is not one.
constexpr std::size_t kIdentityJsonLimit = 4096;

}  // namespace

// Both kinds share one message, and callers tell them apart through kind().
IdentityError::IdentityError(Kind kind)
    : UserFacingError(
          "Saved iPhone pairing could not be opened. It has been kept unchanged. Contact support or explicitly "
          "replace the connection code to pair again."),
      kind_(kind) {}

MacPairingIdentity MacPairingIdentity::make() { return {P256PrivateKey::generate(), SyncCrypto::makeToken()}; }

SecretBytes MacPairingIdentity::encode() const {
    json::Object object;
    object.add("privateKey", base64Encode(privateKey.raw()));
    object.add("token", base64Encode(token));
    std::string text = json::write(object);
    SecretBytes bytes = copyBytes<SecretBytes>(asBytes(text));
    // The JSON text holds the base64 private key, so its buffer is wiped once it has been copied
    // into SecretBytes.
    wipe(text.data(), text.size());
    return bytes;
}

MacPairingIdentity MacPairingIdentity::decode(ByteView json) {
    // Oversized input is refused before any parsing.
    if (json.size() > kIdentityJsonLimit) throw IdentityError(IdentityError::Kind::invalidSavedIdentity);
    try {
        const json::Value document = json::parse(asText(json));
        const json::Object& object = json::asObject(document, "pairing identity");
        const SecretBytes key = requiredSecretBase64(object, "privateKey");
        SecretBytes token = requiredSecretBase64(object, "token");
        // A wrong token length is refused here, and the key's range is checked by
        // P256PrivateKey::fromRaw.
        if (token.size() != kTokenSize) throw IdentityError(IdentityError::Kind::invalidSavedIdentity);
        return {P256PrivateKey::fromRaw(key), std::move(token)};
    } catch (const IdentityError&) {
        throw;
    } catch (const std::exception&) {
        throw IdentityError(IdentityError::Kind::invalidSavedIdentity);
    }
}

}  // namespace vqsync
