// AES-GCM with a 16- or 32-byte key, a 12-byte nonce and a 16-byte tag after the ciphertext.
#pragma once

#include <cstdint>

#include "bytes.hpp"

namespace vqsync {

inline constexpr std::size_t kAesGcmNonceSize = 12;
inline constexpr std::size_t kAesGcmTagSize = 16;

// Writes plaintext.size() + 16 bytes (ciphertext, then tag) to `out`.
void aesGcmSeal(ByteView key, ByteView nonce, ByteView plaintext, ByteView aad, std::uint8_t* out);

// Writes sealed.size() - 16 bytes of plaintext to `out`. Fails with CryptoError when the tag
// does not authenticate or `sealed` is shorter than a tag; `out` then holds nothing usable.
void aesGcmOpen(ByteView key, ByteView nonce, ByteView sealed, ByteView aad, std::uint8_t* out);

}  // namespace vqsync
