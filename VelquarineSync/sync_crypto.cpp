/*
 * Implements both sides of one sealed exchange. The phone seals its Request with sealRequest and
 * keeps the exported reply key and nonce in a PendingRequest. The Mac opens it with openRequest,
 * derives the same key through exportReplyKey and seals its reply with sealResponse. The phone's
 * openResponse checks size, authenticity, the nonce echo, the capture and the token length. Texts
 * holding a token are wiped when they go out of scope.
 */
#include "sync_crypto.hpp"

#include "aes_gcm.hpp"
#include "sync_error.hpp"
#include "sync_protocol.hpp"

namespace vqsync::SyncCrypto {

namespace {

// Wipes a text that held a token once it has been sealed or read.
struct WipeOnExit {
    // Holds a reference to the caller's string, so the wipe reaches that buffer when the guard
    // leaves scope, including when a later step throws.
    std::string& text;
    ~WipeOnExit() { wipe(text.data(), text.size()); }
};

}  // namespace

SecretBytes makeToken() {
    // kTokenSize bytes, all filled by fillRandom.
    SecretBytes token(kTokenSize);
    fillRandom(token);
    return token;
}

PendingRequest sealRequest(const MacConnection& connection, std::optional<Uuid> registrationID) {
    const P256PublicKey macKey = P256PublicKey::fromRaw(connection.publicKey);
    HpkeSender sender = hpkeSetupBaseSender(macKey, asBytes(kRequestInfo), HpkeAead::aes256gcm);

    PendingRequest pending;
    pending.nonce = Uuid::random();
    std::string plaintext = toJson(Request{kProtocolVersion, connection.token, pending.nonce, registrationID});
    // Declared after the string, so it is destroyed first and wipes the token-bearing JSON before
    // the string frees its buffer, also if sealing throws.
    const WipeOnExit wipePlaintext{plaintext};

    // The encapsulated key is moved out of the sender while its context is still used to seal and
    // then to export the reply key.
    RequestEnvelope envelope{std::move(sender.encapsulatedKey), sender.context.seal(asBytes(plaintext))};
    pending.responseKey = sender.context.exportSecret(asBytes(kReplyExportContext), kReplyKeySize);
    pending.data = toJson(envelope);
    // The limit applies to the finished envelope; an envelope over it throws instead of being
    // returned.
    if (pending.data.size() > kRequestLineLimit) throw SyncError::invalidMessage();
    return pending;
}

OpenedRequest openRequest(std::string_view line, const P256PrivateKey& macKey) {
    // Length is checked before anything is parsed; a line exactly at the limit is accepted.
    if (line.size() > kRequestLineLimit) throw SyncError::invalidMessage();
    const RequestEnvelope envelope = parseRequestEnvelope(line);
    HpkeContext recipient =
        hpkeSetupBaseRecipient(envelope.encapsulatedKey, macKey, asBytes(kRequestInfo), HpkeAead::aes256gcm);
    Bytes plaintext = recipient.open(envelope.ciphertext);
    std::string text(asText(plaintext));
    // The decrypted bytes are wiped as soon as they are copied; the copy gets its own guard below.
    wipe(plaintext.data(), plaintext.size());
    const WipeOnExit wipeText{text};
    // The recipient context is moved into the result so exportReplyKey can derive the reply key
    // from it later.
    return {parseRequest(text), std::move(recipient)};
}

SecretBytes exportReplyKey(const OpenedRequest& opened) {
    return opened.recipient.exportSecret(asBytes(kReplyExportContext), kReplyKeySize);
}

Bytes sealResponse(const SyncReply& reply, const Uuid& nonce, ByteView replyKey) {
    const std::string json = toJson(Response{nonce, reply});
    if (json.size() > kResponseJsonLimit) throw SyncError::invalidMessage();
    // Room for the nonce, the ciphertext (as long as the JSON) and the tag; e.g. a 4194304-byte
    // JSON gives a 12 + 4194304 + 16 byte box.
    Bytes box(kReplyNonceSize + json.size() + kReplyTagSize);
    fillRandom(std::span(box).first(kReplyNonceSize));
    aesGcmSeal(replyKey, ByteView(box).first(kReplyNonceSize), asBytes(json), {}, box.data() + kReplyNonceSize);
    return box;
}

SyncReply openResponse(ByteView box, const PendingRequest& pending, double now) {
    // The upper limit is checked first and throws invalidMessage; only then does a box too short
    // for nonce and tag throw CryptoError.
    if (box.size() > kReplyLimit) throw SyncError::invalidMessage();
    if (box.size() < kReplyBoxMinimum) throw CryptoError("The reply box is shorter than its nonce and tag.");
    // The plaintext is the box minus nonce and tag, so a box of exactly nonce plus tag opens to an
    // empty text.
    std::string json(box.size() - kReplyBoxMinimum, '\0');
    aesGcmOpen(pending.responseKey, box.first(kReplyNonceSize), box.subspan(kReplyNonceSize), {},
               reinterpret_cast<std::uint8_t*>(json.data()));
    const WipeOnExit wipeJson{json};   // a pairing credential's token may be in it
    Response response = parseResponse(json);
    // Checked only after the box authenticated, so a box sealed under the right key but for
    // another request's nonce is still refused.
    if (response.nonce != pending.nonce) throw SyncError::invalidMessage();
    if (response.reply.snapshot) response.reply.snapshot->snapshot().validate(now);
    if (response.reply.pairingCredential && response.reply.pairingCredential->token.size() != kTokenSize)
        throw SyncError::invalidMessage();
    return std::move(response.reply);
}

}  // namespace vqsync::SyncCrypto
