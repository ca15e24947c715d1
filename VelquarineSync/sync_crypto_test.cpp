/*
 * Tests SyncCrypto with phone and Mac sides in one process: a full exchange, which keys and nonces
 * open which messages, the inclusive size limits, the credential token length and capture
 * validation on opening. Each Exchange supplies a fresh Mac key pair and a connection with that
 * public key and a new token, so two Exchanges stand for two different Macs.
 */
#include "sync_crypto.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "aes_gcm.hpp"
#include "base64.hpp"
#include "json/json.hpp"
#include "sync_error.hpp"
#include "sync_protocol.hpp"
#include "testing/capture_fixtures.hpp"
#include "testing/sync_error_kind.hpp"

namespace vqsync {
namespace sync_crypto_test {

using raid::testing::kCaptureNow;

struct Exchange {
    P256PrivateKey macKey = P256PrivateKey::generate();
    MacConnection connection =
        MacConnection::make("localhost", kSyncPort, macKey.publicKey().raw(), SyncCrypto::makeToken(), false);
};

// A reply box sealed under `key` around any plaintext.
Bytes boxAround(const std::string& plaintext, ByteView key) {
    // Lays out a box as sealResponse does, nonce then ciphertext and tag, but around any text, so
    // openResponse can be fed JSON that sealResponse would never produce.
    Bytes box(kReplyBoxMinimum + plaintext.size());
    fillRandom(std::span(box).first(kReplyNonceSize));
    aesGcmSeal(key, ByteView(box).first(kReplyNonceSize), asBytes(plaintext), {}, box.data() + kReplyNonceSize);
    return box;
}

TEST(SyncCrypto, OneExchangeEndToEnd) {
    const Exchange e;
    const Uuid registration = Uuid::random();
    const SyncCrypto::PendingRequest pending = SyncCrypto::sealRequest(e.connection, registration);
    EXPECT_EQ(pending.responseKey.size(), 32u);

    const SyncCrypto::OpenedRequest opened = SyncCrypto::openRequest(pending.data, e.macKey);
    // The opened request carries protocol version 1, the connection's token, the phone's nonce and
    // the registration ID.
    EXPECT_EQ(opened.request, (Request{1, e.connection.token, pending.nonce, registration}));
    const SecretBytes replyKey = SyncCrypto::exportReplyKey(opened);
    EXPECT_EQ(replyKey, pending.responseKey);

    SyncReply reply;
    reply.snapshot = ReplyCapture::make(raid::testing::smallCapture());
    reply.message = "Fresh capture";
    reply.pairingCredential = PairedCredential{registration, SyncCrypto::makeToken()};
    const Bytes box = SyncCrypto::sealResponse(reply, opened.request.nonce, replyKey);
    // The capture is validated as of kCaptureNow, the time the fixture capture fits.
    EXPECT_EQ(SyncCrypto::openResponse(box, pending, kCaptureNow), reply);

    // Each reply draws a fresh nonce.
    const Bytes again = SyncCrypto::sealResponse(reply, opened.request.nonce, replyKey);
    // The first 12 bytes are the random nonce, which differs between two seals of the same reply.
    EXPECT_FALSE(std::equal(box.begin(), box.begin() + 12, again.begin()));
    const SecretBytes a = SyncCrypto::makeToken(), b = SyncCrypto::makeToken();
    EXPECT_EQ(a.size(), 32u);
    EXPECT_NE(a, b);
}

TEST(SyncCrypto, RequestOpensOnlyWithItsMacsKey) {
    const Exchange e, other;
    const SyncCrypto::PendingRequest pending = SyncCrypto::sealRequest(e.connection, std::nullopt);
    // A request sealed to one Mac does not open with another Mac's key.
    EXPECT_THROW(SyncCrypto::openRequest(pending.data, other.macKey), CryptoError);

    json::Value envelope = json::parse(pending.data);
    const std::string ciphertext = json::requiredString(envelope.object(), "ciphertext");
    std::string altered = pending.data;
    // Swaps one base64 character inside the ciphertext between 'A' and 'B', so the envelope still
    // decodes and the failure comes from authentication.
    char& sealed = altered[altered.find(ciphertext) + 5];
    sealed = sealed == 'A' ? 'B' : 'A';   // still base64, another byte sealed
    EXPECT_THROW(SyncCrypto::openRequest(altered, e.macKey), CryptoError);
    EXPECT_THROW(SyncCrypto::openRequest("not json", e.macKey), json::DecodeError);
}

TEST(SyncCrypto, RequestLineLimitIsInclusive) {
    const Exchange e;
    const SyncCrypto::PendingRequest pending = SyncCrypto::sealRequest(e.connection, Uuid::random());
    // Whitespace after the envelope is still the same JSON: it brings the line to the limit.
    const std::string atLimit = pending.data + std::string(kRequestLineLimit - pending.data.size(), ' ');
    // kRequestLineLimit is 32768 bytes.
    ASSERT_EQ(atLimit.size(), 32768u);
    EXPECT_EQ(SyncCrypto::openRequest(atLimit, e.macKey).request.nonce, pending.nonce);
    // One byte past the limit is refused as invalidMessage before parsing.
    EXPECT_EQ(testing::syncErrorKind([&] { SyncCrypto::openRequest(atLimit + " ", e.macKey); }), SyncError::Kind::invalidMessage);
}

TEST(SyncCrypto, ResponseJsonLimitIsInclusive) {
    const Exchange e;
    const SyncCrypto::PendingRequest pending = SyncCrypto::sealRequest(e.connection, std::nullopt);
    const Uuid nonce = pending.nonce;
    SyncReply reply;
    reply.message = "";
    // The size of the Response with an empty message; each plain 'm' added to the message adds one
    // byte, so the padding brings the JSON to exactly 4194304 bytes.
    const std::size_t frame = toJson(Response{nonce, reply}).size();
    reply.message = std::string(kResponseJsonLimit - frame, 'm');
    ASSERT_EQ(toJson(Response{nonce, reply}).size(), 4194304u);
    // The box is the 12-byte nonce, the JSON-length ciphertext and the 16-byte tag.
    EXPECT_EQ(SyncCrypto::sealResponse(reply, nonce, pending.responseKey).size(), 12 + 4194304 + 16u);

    reply.message->push_back('m');
    EXPECT_EQ(testing::syncErrorKind([&] { SyncCrypto::sealResponse(reply, nonce, pending.responseKey); }),
              SyncError::Kind::invalidMessage);
}

TEST(SyncCrypto, ReplyOpensOnlyForItsOwnRequest) {
    const Exchange e;
    const SyncCrypto::PendingRequest pending = SyncCrypto::sealRequest(e.connection, std::nullopt);
    const SyncCrypto::PendingRequest another = SyncCrypto::sealRequest(e.connection, std::nullopt);
    SyncReply reply;
    reply.message = "m";

    // Another request's key does not authenticate; the right key for another nonce is refused.
    EXPECT_THROW(SyncCrypto::openResponse(SyncCrypto::sealResponse(reply, pending.nonce, pending.responseKey), another),
                 CryptoError);
    EXPECT_EQ(testing::syncErrorKind([&] {
                  SyncCrypto::openResponse(SyncCrypto::sealResponse(reply, another.nonce, pending.responseKey), pending);
              }),
              SyncError::Kind::invalidMessage);

    // Every byte of the box counts, the nonce included.
    const Bytes box = SyncCrypto::sealResponse(reply, pending.nonce, pending.responseKey);
    // Flipping the high bit of any one byte, in the nonce, the ciphertext or the tag, makes
    // authentication fail.
    for (std::size_t i = 0; i < box.size(); ++i) {
        Bytes altered = box;
        altered[i] ^= 0x80;
        EXPECT_THROW(SyncCrypto::openResponse(altered, pending), CryptoError) << "byte " << i;
    }
}

TEST(SyncCrypto, ReplyBoxSizesAndContents) {
    const Exchange e;
    const SyncCrypto::PendingRequest pending = SyncCrypto::sealRequest(e.connection, std::nullopt);
    const std::string nonce = "\"" + pending.nonce.text() + "\"";
    // Tokens of 32 and 31 bytes, the second one byte short of kTokenSize.
    const std::string goodToken = base64Encode(Bytes(32, 1)), shortToken = base64Encode(Bytes(31, 1));
    const std::string device = "\"" + Uuid::random().text() + "\"";
    const auto credentialReply = [&](const std::string& token) {
        return "{\"nonce\":" + nonce + ",\"reply\":{\"pairingCredential\":{\"deviceID\":" + device + ",\"token\":\"" +
               token + "\"}}}";
    };

    // 27 bytes is one short of nonce plus tag, so it fails before any decryption.
    EXPECT_THROW(SyncCrypto::openResponse(Bytes(27, 0), pending), CryptoError) << "shorter than nonce and tag";
    // A 28-byte box authenticates but opens to an empty text, which is not JSON.
    EXPECT_THROW(SyncCrypto::openResponse(boxAround("", pending.responseKey), pending), json::DecodeError)
        << "28 bytes open to an empty text";
    // One byte over kReplyLimit is refused by the size check; a box exactly at the limit passes it
    // and then fails authentication.
    EXPECT_EQ(testing::syncErrorKind([&] { SyncCrypto::openResponse(Bytes(kReplyLimit + 1, 0), pending); }),
              SyncError::Kind::invalidMessage);
    EXPECT_THROW(SyncCrypto::openResponse(Bytes(kReplyLimit, 0), pending), CryptoError) << "at the limit: opened";

    // A reply object with no members decodes to a default SyncReply.
    EXPECT_EQ(SyncCrypto::openResponse(boxAround("{\"nonce\":" + nonce + ",\"reply\":{}}", pending.responseKey), pending),
              SyncReply{});
    EXPECT_TRUE(SyncCrypto::openResponse(boxAround(credentialReply(goodToken), pending.responseKey), pending)
                    .pairingCredential);
    EXPECT_EQ(testing::syncErrorKind([&] { SyncCrypto::openResponse(boxAround(credentialReply(shortToken), pending.responseKey), pending); }),
              SyncError::Kind::invalidMessage);
}

TEST(SyncCrypto, ReplyCaptureIsValidatedOnOpening) {
    const Exchange e;
    const SyncCrypto::PendingRequest pending = SyncCrypto::sealRequest(e.connection, std::nullopt);
    raid::AccountSnapshot capture = raid::testing::smallCapture();
    // A capture 301 seconds ahead of now is refused; at kCaptureNow + 1 the lead is 300 seconds
    // and it is accepted.
    capture.capturedAt = kCaptureNow + 301;   // from the future
    SyncReply reply;
    reply.snapshot = ReplyCapture::make(capture);
    const Bytes box = SyncCrypto::sealResponse(reply, pending.nonce, pending.responseKey);
    EXPECT_THROW(SyncCrypto::openResponse(box, pending, kCaptureNow), raid::AccountSnapshotError);
    EXPECT_NO_THROW(SyncCrypto::openResponse(box, pending, kCaptureNow + 1));
}

}  // namespace sync_crypto_test
}  // namespace vqsync
