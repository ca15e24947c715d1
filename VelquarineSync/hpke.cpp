/*
 * Implements HPKE base mode with the P-256 DH KEM, HKDF-SHA256 and AES-GCM. Setup turns an ECDH
 * output and the encapsulated key into a KEM shared secret. makeHpkeContext then runs the key
 * schedule into a key, a base nonce and an exporter secret. Each seal or open uses a nonce built
 * from the base nonce and a running sequence number, so sender and recipient must process messages
 * in the same order.
 */
#include "hpke.hpp"

#include <openssl/evp.h>

#include <array>
#include <limits>
#include <string_view>

#include "aes_gcm.hpp"
#include "hmac_sha256.hpp"
#include "sync_error.hpp"

namespace vqsync {

namespace {

// These identifiers are written as two big-endian bytes into the suite IDs that prefix every
// labeled KDF input.
constexpr std::uint16_t kKemP256 = 0x0010;
constexpr std::uint16_t kKdfHkdfSha256 = 0x0001;
constexpr std::size_t kHashSize = 32;
constexpr std::size_t kNonceSize = 12;
constexpr std::uint8_t kModeBase = 0x00;

void append(SecretBytes& to, ByteView bytes) { to.insert(to.end(), bytes.begin(), bytes.end()); }
void append(SecretBytes& to, std::string_view text) { append(to, asBytes(text)); }
void appendU16(SecretBytes& to, std::size_t value) {
    to.push_back(static_cast<std::uint8_t>(value >> 8));
    to.push_back(static_cast<std::uint8_t>(value));
}

// LabeledExtract and LabeledExpand of one suite: the KEM's or the whole HPKE suite's.
class LabeledKdf {
public:
    explicit LabeledKdf(SecretBytes suiteID) : suiteID_(std::move(suiteID)) {}

    // The salt is the HMAC key. An empty salt, which every caller here passes, acts as 32 zero
    // bytes.
    SecretBytes extract(ByteView salt, std::string_view label, ByteView ikm) const {
        SecretBytes labeled;
        append(labeled, "HPKE-v1");
        append(labeled, suiteID_);
        append(labeled, label);
        append(labeled, ikm);
        return hmacSha256(salt, labeled);
    }

    SecretBytes expand(ByteView prk, std::string_view label, ByteView info, std::size_t length) const {
        // The one-byte counter runs from 1 to 255, so 255 blocks of 32 bytes (8160 bytes) is the
        // most it can produce.
        if (length > 255 * kHashSize) throw CryptoError("HKDF cannot expand that far.");
        SecretBytes labeledInfo;
        appendU16(labeledInfo, length);
        append(labeledInfo, "HPKE-v1");
        append(labeledInfo, suiteID_);
        append(labeledInfo, label);
        append(labeledInfo, info);

        SecretBytes output, block, message;
        // Each block is the HMAC of the previous block, the labeled info and the counter. A
        // 12-byte nonce needs one 32-byte block, cut to 12.
        for (std::uint8_t counter = 1; output.size() < length; ++counter) {
            message.assign(block.begin(), block.end());
            append(message, labeledInfo);
            message.push_back(counter);
            block = hmacSha256(prk, message);
            output.insert(output.end(), block.begin(), block.end());
        }
        output.resize(length);
        return output;
    }

private:
    SecretBytes suiteID_;
};

const LabeledKdf& kemKdf() {
    static const LabeledKdf kdf([] {
        SecretBytes id;
        append(id, "KEM");
        appendU16(id, kKemP256);
        return id;
    }());
    return kdf;
}

LabeledKdf hpkeKdf(HpkeAead aead) {
    SecretBytes id;
    append(id, "HPKE");
    appendU16(id, kKemP256);
    appendU16(id, kKdfHkdfSha256);
    appendU16(id, static_cast<std::uint16_t>(aead));
    return LabeledKdf(std::move(id));
}

// Any suite other than AES-128-GCM gets a 32-byte key.
std::size_t keySize(HpkeAead aead) { return aead == HpkeAead::aes128gcm ? 16 : 32; }

// DHKEM's ExtractAndExpand over the DH output and enc || pkRm.
SecretBytes kemSharedSecret(ByteView dh, ByteView encapsulatedKey, const P256PublicKey& recipient) {
    SecretBytes kemContext;
    append(kemContext, encapsulatedKey);
    append(kemContext, recipient.uncompressed());
    // The DH output is extracted without salt, then expanded over enc and the recipient's public
    // key, which binds the secret to that pair.
    const SecretBytes prk = kemKdf().extract({}, "eae_prk", dh);
    return kemKdf().expand(prk, "shared_secret", kemContext, kHashSize);
}

}  // namespace

HpkeContext makeHpkeContext(HpkeAead aead, ByteView sharedSecret, ByteView info) {
    const LabeledKdf kdf = hpkeKdf(aead);
    // The key schedule context is the mode byte, then the hash of the empty PSK id, then the hash
    // of info.
    SecretBytes keyScheduleContext{kModeBase};
    append(keyScheduleContext, kdf.extract({}, "psk_id_hash", {}));
    append(keyScheduleContext, kdf.extract({}, "info_hash", info));
    // The shared secret is the salt and the empty PSK is the input, since base mode has no PSK.
    const SecretBytes secret = kdf.extract(sharedSecret, "secret", {});

    HpkeContext context;
    context.aead_ = aead;
    context.key_ = kdf.expand(secret, "key", keyScheduleContext, keySize(aead));
    context.baseNonce_ = kdf.expand(secret, "base_nonce", keyScheduleContext, kNonceSize);
    context.exporterSecret_ = kdf.expand(secret, "exp", keyScheduleContext, kHashSize);
    return context;
}

SecretBytes HpkeContext::nextNonce() {
    // The maximum value is refused, so the sequence never wraps back onto a nonce already used.
    if (sequence_ == std::numeric_limits<std::uint64_t>::max()) throw CryptoError("The HPKE sequence is exhausted.");
    SecretBytes nonce = baseNonce_;
    // The sequence is XORed big-endian into the last 8 of the 12 bytes; sequence 1 flips only the
    // low bit of the last byte.
    for (std::size_t i = 0; i < 8; ++i)
        nonce[kNonceSize - 1 - i] ^= static_cast<std::uint8_t>(sequence_ >> (8 * i));
    return nonce;
}

Bytes HpkeContext::seal(ByteView plaintext, ByteView aad) {
    const SecretBytes nonce = nextNonce();
    Bytes ciphertext(plaintext.size() + kAesGcmTagSize);
    aesGcmSeal(key_, nonce, plaintext, aad, ciphertext.data());
    // The sequence advances only after success, because a failed seal throws first and leaves it
    // unchanged.
    ++sequence_;
    return ciphertext;
}

Bytes HpkeContext::open(ByteView ciphertext, ByteView aad) {
    if (ciphertext.size() < kAesGcmTagSize) throw CryptoError("The HPKE ciphertext is too short.");
    const SecretBytes nonce = nextNonce();
    Bytes plaintext(ciphertext.size() - kAesGcmTagSize);
    aesGcmOpen(key_, nonce, ciphertext, aad, plaintext.data());
    // An open that fails to authenticate throws before this line, so the next open uses the same
    // nonce again.
    ++sequence_;
    return plaintext;
}

SecretBytes HpkeContext::exportSecret(ByteView context, std::size_t length) const {
    return hpkeKdf(aead_).expand(exporterSecret_, "sec", context, length);
}

HpkeSender hpkeSetupBaseSender(const P256PublicKey& recipient, ByteView info, HpkeAead aead,
                               const P256PrivateKey& ephemeral) {
    const SecretBytes dh = p256SharedSecret(ephemeral, recipient);
    Bytes encapsulatedKey = ephemeral.publicKey().uncompressed();
    const SecretBytes sharedSecret = kemSharedSecret(dh, encapsulatedKey, recipient);
    return {std::move(encapsulatedKey), makeHpkeContext(aead, sharedSecret, info)};
}

HpkeSender hpkeSetupBaseSender(const P256PublicKey& recipient, ByteView info, HpkeAead aead) {
    // Generates a fresh ephemeral key per call; the other overload takes one supplied by the
    // caller.
    return hpkeSetupBaseSender(recipient, info, aead, P256PrivateKey::generate());
}

HpkeContext hpkeSetupBaseRecipient(ByteView encapsulatedKey, const P256PrivateKey& recipient, ByteView info,
                                   HpkeAead aead) {
    const P256PublicKey ephemeral = P256PublicKey::fromUncompressed(encapsulatedKey);
    const SecretBytes dh = p256SharedSecret(recipient, ephemeral);
    // The recipient uses its own public key where the sender used the recipient's, so both sides
    // build the same KEM context.
    const SecretBytes sharedSecret = kemSharedSecret(dh, encapsulatedKey, recipient.publicKey());
    return makeHpkeContext(aead, sharedSecret, info);
}

}  // namespace vqsync
