/*
 * Builds and uses P-256 keys with OpenSSL. Public keys are decoded, checked to be finite points of
 * the curve and wrapped as EVP_PKEY; private keys are range-checked, their public point is
 * computed as scalar times the base point, and both are kept in one shared State. p256SharedSecret
 * runs key agreement between such keys, and every failure throws CryptoError through fail.
 */
#include "p256.hpp"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/obj_mac.h>
#include <openssl/param_build.h>

#include <array>

#include "sync_error.hpp"
#include "sync_protocol.hpp"

namespace vqsync {

namespace {

// The 0x04 prefix byte plus the raw X and Y coordinates.
constexpr std::size_t kPointSize = 1 + kRawPublicKeySize;

// The order n of the P-256 base point.
constexpr std::array<std::uint8_t, 32> kOrder = {
    0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xBC, 0xE6, 0xFA, 0xAD, 0xA7, 0x17, 0x9E, 0x84, 0xF3, 0xB9, 0xCA, 0xC2, 0xFC, 0x63, 0x25, 0x51};

// Lets unique_ptr release OpenSSL objects through their own free functions; SecretBn uses
// BN_clear_free so the private scalar is wiped on release.
template <class T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using BnCtx = std::unique_ptr<BN_CTX, Deleter<BN_CTX, BN_CTX_free>>;
using Point = std::unique_ptr<EC_POINT, Deleter<EC_POINT, EC_POINT_free>>;
using SecretBn = std::unique_ptr<BIGNUM, Deleter<BIGNUM, BN_clear_free>>;
using ParamBuild = std::unique_ptr<OSSL_PARAM_BLD, Deleter<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free>>;
using Params = std::unique_ptr<OSSL_PARAM, Deleter<OSSL_PARAM, OSSL_PARAM_free>>;
using PkeyCtx = std::unique_ptr<EVP_PKEY_CTX, Deleter<EVP_PKEY_CTX, EVP_PKEY_CTX_free>>;

[[noreturn]] void fail(const char* what) { throw CryptoError(what); }

const EC_GROUP* curve() {
    // Created once on first use and shared by all later calls; if creation fails, every call
    // throws.
    static const EC_GROUP* const group = EC_GROUP_new_by_curve_name(NID_X9_62_prime256v1);
    if (group == nullptr) fail("P-256 is not available.");
    return group;
}

// 1 <= scalar < n, without branching on the scalar's bytes.
bool isValidScalar(ByteView scalar) {
    // Subtracts n from the scalar byte by byte, from the last, least significant byte; a negative
    // difference wraps as unsigned and sets bit 8, the borrow into the next byte, and a final
    // borrow of 1 means scalar < n. For the scalar 1 the last byte borrows, and each higher byte
    // is 0 minus n's byte minus 1, which borrows again, so the result is true; for n itself each
    // difference is 0 and the result is false. kOrder is indexed by the scalar's position, so
    // callers pass exactly 32 bytes.
    unsigned borrow = 0;
    std::uint8_t any = 0;
    for (std::size_t i = scalar.size(); i-- > 0;) {
        const unsigned difference = unsigned{scalar[i]} - kOrder[i] - borrow;
        borrow = (difference >> 8) & 1;
        any |= scalar[i];
    }
    // A bitwise & instead of && avoids a short-circuit branch.
    return (borrow == 1) & (any != 0);
}

// Builds an EVP_PKEY from the uncompressed point and, when privateScalar is given, from the scalar
// too; the selection switches between a public key and a full key pair to match.
std::shared_ptr<EVP_PKEY> makeKey(ByteView point, const BIGNUM* privateScalar) {
    ParamBuild build(OSSL_PARAM_BLD_new());
    if (!build || OSSL_PARAM_BLD_push_utf8_string(build.get(), OSSL_PKEY_PARAM_GROUP_NAME, SN_X9_62_prime256v1, 0) != 1 ||
        OSSL_PARAM_BLD_push_octet_string(build.get(), OSSL_PKEY_PARAM_PUB_KEY, point.data(), point.size()) != 1 ||
        (privateScalar != nullptr &&
         OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_PRIV_KEY, privateScalar) != 1))
        fail("The P-256 key could not be built.");
    Params params(OSSL_PARAM_BLD_to_param(build.get()));
    PkeyCtx context(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
    EVP_PKEY* key = nullptr;
    if (!params || !context || EVP_PKEY_fromdata_init(context.get()) != 1 ||
        EVP_PKEY_fromdata(context.get(), &key, privateScalar ? EVP_PKEY_KEYPAIR : EVP_PKEY_PUBLIC_KEY,
                          params.get()) != 1)
        fail("The P-256 key could not be built.");
    // The shared_ptr frees the key with EVP_PKEY_free when its last copy goes.
    return {key, EVP_PKEY_free};
}

}  // namespace

P256PublicKey P256PublicKey::fromUncompressed(ByteView point) {
    // Only the uncompressed form is accepted: the prefix byte, then both coordinates, each
    // below the field prime, on the curve; the point at infinity has no such encoding.
    if (point.size() != kPointSize || point[0] != 0x04) fail("The P-256 public key is not an uncompressed point.");
    BnCtx bn(BN_CTX_new());
    Point decoded(EC_POINT_new(curve()));
    // Decoding, the infinity check and the curve check must all pass.
    if (!bn || !decoded || EC_POINT_oct2point(curve(), decoded.get(), point.data(), point.size(), bn.get()) != 1 ||
        EC_POINT_is_at_infinity(curve(), decoded.get()) == 1 ||
        EC_POINT_is_on_curve(curve(), decoded.get(), bn.get()) != 1)
        fail("The P-256 public key is not a point of the curve.");
    P256PublicKey key;
    key.key_ = makeKey(point, nullptr);
    // Keeps the exact 65 input bytes, which equality and raw() read.
    key.point_.assign(point.begin(), point.end());
    return key;
}

P256PublicKey P256PublicKey::fromRaw(ByteView raw) {
    if (raw.size() != kRawPublicKeySize) fail("The P-256 public key is not 64 bytes.");
    // The first element is the prefix; the rest start at zero and are then filled with the raw
    // coordinates.
    std::array<std::uint8_t, kPointSize> point{0x04};
    std::copy(raw.begin(), raw.end(), point.begin() + 1);
    return fromUncompressed(point);
}

// Drops the prefix byte.
Bytes P256PublicKey::raw() const { return Bytes(point_.begin() + 1, point_.end()); }

Bytes P256PublicKey::uncompressed() const { return point_; }

P256PrivateKey P256PrivateKey::fromRaw(ByteView scalar) {
    if (scalar.size() != kRawPrivateKeySize || !isValidScalar(scalar))
        fail("The P-256 private key is not a scalar in range.");
    BnCtx bn(BN_CTX_new());
    // The scalar is held in OpenSSL's secure heap; BN_bin2bn reads it big-endian.
    SecretBn d(BN_secure_new());
    Point publicPoint(EC_POINT_new(curve()));
    if (!bn || !d || !publicPoint || BN_bin2bn(scalar.data(), static_cast<int>(scalar.size()), d.get()) == nullptr)
        fail("The P-256 private key could not be built.");
    // Asks OpenSSL to use its constant-time routines for this scalar in the multiplication.
    BN_set_flags(d.get(), BN_FLG_CONSTTIME);
    std::array<std::uint8_t, kPointSize> point{};
    // d times the base point, serialised uncompressed; the conversion must write all 65 bytes.
    if (EC_POINT_mul(curve(), publicPoint.get(), d.get(), nullptr, nullptr, bn.get()) != 1 ||
        EC_POINT_point2oct(curve(), publicPoint.get(), POINT_CONVERSION_UNCOMPRESSED, point.data(), point.size(),
                           bn.get()) != point.size())
        fail("The P-256 public key could not be computed.");

    P256PublicKey publicKey;
    publicKey.key_ = makeKey(point, nullptr);
    publicKey.point_.assign(point.begin(), point.end());
    // The public key and the key pair come from the same point, and the state is shared, so copies
    // of the private key share one set of keys.
    auto state = std::make_shared<State>(State{makeKey(point, d.get()), copyBytes<SecretBytes>(scalar), publicKey});
    P256PrivateKey key;
    key.state_ = std::move(state);
    return key;
}

P256PrivateKey P256PrivateKey::generate() {
    // Rejection sampling: a scalar of 32 random bytes is out of range with odds of about 2^-32.
    SecretBytes scalar(kRawPrivateKeySize);
    do {
        fillRandom(scalar);
    } while (!isValidScalar(scalar));
    return fromRaw(scalar);
}

SecretBytes p256SharedSecret(const P256PrivateKey& own, const P256PublicKey& peer) {
    // Derives through a context of the own key; the result must be exactly 32 bytes long.
    PkeyCtx context(EVP_PKEY_CTX_new_from_pkey(nullptr, own.handle(), nullptr));
    SecretBytes secret(32);
    std::size_t length = secret.size();
    // The peer was validated when its key was made.
    if (!context || EVP_PKEY_derive_init(context.get()) != 1 ||
        EVP_PKEY_derive_set_peer_ex(context.get(), peer.handle(), 0) != 1 ||
        EVP_PKEY_derive(context.get(), secret.data(), &length) != 1 || length != secret.size())
        fail("P-256 key agreement failed.");
    return secret;
}

}  // namespace vqsync
