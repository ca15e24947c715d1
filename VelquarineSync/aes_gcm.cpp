/*
 * Seals and opens AES-GCM boxes through OpenSSL's EVP interface. Both directions start a context
 * from the key and nonce, then feed the additional data and the text in int-sized pieces. Sealing
 * finishes by writing the tag after the ciphertext; opening sets the tag before the final step,
 * which checks it.
 */
#include "aes_gcm.hpp"

#include <openssl/evp.h>

#include <algorithm>
#include <memory>

#include "sync_error.hpp"

namespace vqsync {

namespace {

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const EVP_CIPHER* cipherFor(ByteView key) {
    if (key.size() == 16) return EVP_aes_128_gcm();
    if (key.size() == 32) return EVP_aes_256_gcm();
    throw CryptoError("The AES-GCM key has the wrong size.");
}

CipherCtx begin(ByteView key, ByteView nonce, bool encrypt) {
    // 12 bytes is GCM's default IV length in OpenSSL, so no separate IV-length call is needed.
    if (nonce.size() != kAesGcmNonceSize) throw CryptoError("The AES-GCM nonce has the wrong size.");
    CipherCtx context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!context || EVP_CipherInit_ex(context.get(), cipherFor(key), nullptr, key.data(), nonce.data(), encrypt) != 1)
        throw CryptoError("AES-GCM could not start.");
    return context;
}

// OpenSSL takes int lengths: feed long inputs in pieces.
template <class Step>
void inPieces(ByteView input, Step&& step) {
    // Pieces of 1 GiB keep each length within int, and the offset writes each piece's output at
    // the same offset in out.
    constexpr std::size_t kPiece = std::size_t{1} << 30;
    for (std::size_t offset = 0; offset < input.size(); offset += kPiece)
        step(input.subspan(offset, std::min(kPiece, input.size() - offset)), offset);
}

void update(EVP_CIPHER_CTX* context, ByteView input, std::uint8_t* out) {
    inPieces(input, [&](ByteView piece, std::size_t offset) {
        int written = 0;
        // A null output pointer makes OpenSSL treat the input as additional data; the aad is fed
        // this way.
        if (EVP_CipherUpdate(context, out ? out + offset : nullptr, &written, piece.data(),
                             static_cast<int>(piece.size())) != 1)
            throw CryptoError("AES-GCM failed.");
    });
}

}  // namespace

void aesGcmSeal(ByteView key, ByteView nonce, ByteView plaintext, ByteView aad, std::uint8_t* out) {
    CipherCtx context = begin(key, nonce, true);
    update(context.get(), aad, nullptr);
    update(context.get(), plaintext, out);
    int written = 0;
    // For GCM the final step writes no bytes, so the tag that follows lands at out +
    // plaintext.size(), right after the ciphertext.
    if (EVP_EncryptFinal_ex(context.get(), out + plaintext.size(), &written) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kAesGcmTagSize, out + plaintext.size()) != 1)
        throw CryptoError("AES-GCM failed.");
}

void aesGcmOpen(ByteView key, ByteView nonce, ByteView sealed, ByteView aad, std::uint8_t* out) {
    if (sealed.size() < kAesGcmTagSize) throw CryptoError("The AES-GCM box is too short.");
    const ByteView ciphertext = sealed.first(sealed.size() - kAesGcmTagSize);
    // The tag is split off the box and handed to OpenSSL before the final step, which compares it.
    std::uint8_t tag[kAesGcmTagSize];
    std::copy(sealed.end() - kAesGcmTagSize, sealed.end(), tag);
    CipherCtx context = begin(key, nonce, false);
    update(context.get(), aad, nullptr);
    update(context.get(), ciphertext, out);
    int written = 0;
    std::uint8_t none = 0;
    if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kAesGcmTagSize, tag) != 1 ||
        EVP_DecryptFinal_ex(context.get(), out ? out + ciphertext.size() : &none, &written) != 1) {
        // On failure the plaintext already written is cleared, so nothing unauthenticated is left
        // behind; wipe skips a null out.
        wipe(out, ciphertext.size());
        throw CryptoError("The sealed data did not authenticate.");
    }
}

}  // namespace vqsync
