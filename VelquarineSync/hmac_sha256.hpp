// HMAC-SHA256 through OpenSSL: the HKDF of HPKE and the pairing credentials.
#pragma once

#include "bytes.hpp"

namespace vqsync {

// 32 bytes. Fails with CryptoError only when OpenSSL does.
SecretBytes hmacSha256(ByteView key, ByteView message);

}  // namespace vqsync
