/*
 * Thin wrappers over OpenSSL for wiping memory, comparing bytes in constant time and drawing
 * random bytes.
 */
#include "bytes.hpp"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include "sync_error.hpp"

namespace vqsync {

void wipe(void* data, std::size_t size) {
    if (data != nullptr && size != 0) OPENSSL_cleanse(data, size);
}

bool constantTimeEquals(ByteView a, ByteView b) {
    if (a.size() != b.size()) return false;
    // Empty inputs return before CRYPTO_memcmp is called, since their pointers may then be null.
    return a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

void fillRandom(std::span<std::uint8_t> out) {
    if (out.empty()) return;
    if (RAND_bytes(out.data(), static_cast<int>(out.size())) != 1)
        throw CryptoError("The system random generator failed.");
}

}  // namespace vqsync
