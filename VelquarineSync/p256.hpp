// P-256 key-agreement keys. A public key exists only as a validated point of the curve; a
// private key only as a scalar in 1..n-1. Both are immutable and cheap to copy.
#pragma once

#include <memory>

#include "bytes.hpp"

struct evp_pkey_st;

namespace vqsync {

class P256PublicKey {
public:
    // 64 bytes: X and Y big-endian, no prefix. Fails with CryptoError unless on the curve.
    static P256PublicKey fromRaw(ByteView raw);
    // 65 bytes: 0x04, X, Y (the HPKE serialisation). Fails with CryptoError unless on the curve.
    static P256PublicKey fromUncompressed(ByteView point);

    Bytes raw() const;            // 64 bytes
    Bytes uncompressed() const;   // 65 bytes

    evp_pkey_st* handle() const { return key_.get(); }
    friend bool operator==(const P256PublicKey& a, const P256PublicKey& b) { return a.point_ == b.point_; }

private:
    P256PublicKey() = default;
    friend class P256PrivateKey;
    std::shared_ptr<evp_pkey_st> key_;
    Bytes point_;   // uncompressed
};

class P256PrivateKey {
public:
    static P256PrivateKey generate();
    // 32 bytes big-endian. Fails with CryptoError unless 1 <= scalar < n.
    static P256PrivateKey fromRaw(ByteView scalar);

    const SecretBytes& raw() const { return state_->scalar; }
    const P256PublicKey& publicKey() const { return state_->publicKey; }

    evp_pkey_st* handle() const { return state_->key.get(); }

private:
    P256PrivateKey() = default;
    struct State {
        std::shared_ptr<evp_pkey_st> key;
        SecretBytes scalar;
        P256PublicKey publicKey;
    };
    std::shared_ptr<const State> state_;
};

// The x-coordinate of own · peer, 32 bytes.
SecretBytes p256SharedSecret(const P256PrivateKey& own, const P256PublicKey& peer);

}  // namespace vqsync
