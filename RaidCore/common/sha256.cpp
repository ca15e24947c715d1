#include "common/sha256.hpp"

#include <openssl/evp.h>

#include <stdexcept>

#include "common/hex_digest.hpp"

namespace raid {

Sha256Digest sha256(std::string_view bytes) {
    Sha256Digest digest{};
    unsigned int length = 0;
    // EVP_Digest is one-shot and keeps no state between calls, so any thread may call it.
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1 ||
        length != digest.size())
        throw std::runtime_error("SHA-256 is unavailable in this OpenSSL build.");
    return digest;
}

std::string sha256Hex(std::string_view bytes) {
    std::string text;
    text.reserve(64);
    for (const auto& piece : hexByteStrings(sha256(bytes))) text += piece;
    return text;
}

}  // namespace raid
