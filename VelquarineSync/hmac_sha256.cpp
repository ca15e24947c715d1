/*
 * Computes HMAC-SHA256 with OpenSSL's one-shot HMAC call into wiping storage.
 */
#include "hmac_sha256.hpp"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "sync_error.hpp"

namespace vqsync {

SecretBytes hmacSha256(ByteView key, ByteView message) {
    constexpr std::size_t kHashSize = 32;
    SecretBytes mac(kHashSize);
    unsigned length = 0;
    static const std::uint8_t kEmpty = 0;   // an empty key must still be a pointer
    // An empty key is padded with zeros like any short key, so it acts as 32 zero bytes, which is
    // the HKDF default salt.
    if (HMAC(EVP_sha256(), key.empty() ? &kEmpty : key.data(), static_cast<int>(key.size()), message.data(),
             message.size(), mac.data(), &length) == nullptr ||
        length != kHashSize)
        throw CryptoError("HMAC-SHA256 failed.");
    return mac;
}

}  // namespace vqsync
