// Hybrid public-key encryption (RFC 9180) in base mode with DHKEM(P-256, HKDF-SHA256) and
// HKDF-SHA256, for AES-128-GCM or AES-256-GCM: the sender and recipient contexts with their
// sequence of messages and the exporter.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bytes.hpp"
#include "p256.hpp"

namespace vqsync {

enum class HpkeAead : std::uint16_t { aes128gcm = 0x0001, aes256gcm = 0x0002 };

class HpkeContext {
public:
    // The next message of the sequence; no associated data unless given.
    Bytes seal(ByteView plaintext, ByteView aad = {});
    // Fails with CryptoError when the ciphertext does not authenticate; the sequence then
    // stays where it was.
    Bytes open(ByteView ciphertext, ByteView aad = {});
    SecretBytes exportSecret(ByteView context, std::size_t length) const;

    // The key schedule's results, for known-answer tests.
    const SecretBytes& key() const { return key_; }
    const SecretBytes& baseNonce() const { return baseNonce_; }
    const SecretBytes& exporterSecret() const { return exporterSecret_; }

private:
    friend HpkeContext makeHpkeContext(HpkeAead, ByteView sharedSecret, ByteView info);
    SecretBytes nextNonce();

    HpkeAead aead_ = HpkeAead::aes256gcm;
    SecretBytes key_;
    SecretBytes baseNonce_;
    SecretBytes exporterSecret_;
    std::uint64_t sequence_ = 0;
};

struct HpkeSender {
    Bytes encapsulatedKey;   // the 65-byte uncompressed ephemeral public key
    HpkeContext context;
};

HpkeSender hpkeSetupBaseSender(const P256PublicKey& recipient, ByteView info, HpkeAead aead);
// With a given ephemeral key instead of a fresh one: for known-answer tests only.
HpkeSender hpkeSetupBaseSender(const P256PublicKey& recipient, ByteView info, HpkeAead aead,
                               const P256PrivateKey& ephemeral);

// Fails with CryptoError when the encapsulated key is not an uncompressed point of the curve.
HpkeContext hpkeSetupBaseRecipient(ByteView encapsulatedKey, const P256PrivateKey& recipient, ByteView info,
                                   HpkeAead aead);

}  // namespace vqsync
