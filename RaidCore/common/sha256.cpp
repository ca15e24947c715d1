#include "common/sha256.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <stdexcept>

#include "common/hex_digest.hpp"

namespace raid {

namespace {

// OpenSSL frees its per-thread state from each thread's exit and its global state from an
// atexit handler. Qt's worker and pool threads are detached: QThread::wait() returns before
// the thread's own exit handlers have run, so at the end of a program one of them could still
// be freeing its state while the atexit handler frees the same lists. Leaving the global state
// to the end of the process, as any other program memory, takes the race away. This must run
// before OpenSSL is first used, hence at static initialisation of the one file every program
// with a capture digest links.
const bool kOpenSslStateKeptUntilExit = OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr) == 1;

}  // namespace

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
