/*
 * Drives LocalSyncServer::respond end to end, with requests sealed as a phone would seal them and
 * replies opened as a phone would open them. The Mac fixture holds a key pair, a token, a mailbox
 * and a PairingAuthority whose store callback records each JSON it is asked to save. One test
 * checks refusals, on both the authority and the plain-token path, and that nothing is saved for
 * them. Another checks that replies carry the mailbox's capture and message but only a credential
 * issued to this phone. A third checks that an empty mailbox still answers with its message.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "base64.hpp"
#include "hpke.hpp"
#include "local_sync_server.hpp"
#include "sync_crypto.hpp"
#include "sync_error.hpp"
#include "sync_protocol.hpp"
#include "testing/capture_fixtures.hpp"
#include "testing/sync_error_kind.hpp"

namespace vqsync {
namespace sync_request_handling_test {

using testing::syncErrorKind;
// One fixed moment passed as now to every call, so issuing, authorizing and opening all agree on
// the time.
constexpr double kNow = 1754000000;

struct Mac {
    P256PrivateKey key = P256PrivateKey::generate();
    SecretBytes token = SyncCrypto::makeToken();
    SnapshotMailbox mailbox;
    std::vector<std::string> stored;
    // Declared after token and stored, so both exist when the authority is built; the callback
    // appends each JSON the authority stores, which lets tests see whether anything was saved.
    PairingAuthority authority{token, std::nullopt, [this](std::string_view json) { stored.emplace_back(json); }};

    // A connection code for this Mac's public key that presents `presented` as the token.
    MacConnection code(const SecretBytes& presented) const {
        return MacConnection::make("localhost", kSyncPort, key.publicKey().raw(), presented, false);
    }
    // Seals as the phone, responds as the Mac, and opens as the phone; passing false for
    // withAuthority takes the plain-token path.
    SyncReply exchange(const SecretBytes& presented, std::optional<Uuid> registration, bool withAuthority = true) {
        const auto pending = SyncCrypto::sealRequest(code(presented), registration);
        const Bytes box = LocalSyncServer::respond(pending.data, key, token, withAuthority ? &authority : nullptr,
                                                   mailbox, kNow);
        return SyncCrypto::openResponse(box, pending, kNow);
    }
};

// A request sealed as a phone would, but with any version and token.
std::string sealedRequest(const P256PublicKey& macKey, std::int64_t version, const SecretBytes& token) {
    // Builds the request by hand with HPKE so a test can use a version or token length that
    // sealRequest would not produce.
    HpkeSender sender = hpkeSetupBaseSender(macKey, asBytes(kRequestInfo), HpkeAead::aes256gcm);
    const std::string json = toJson(Request{version, token, Uuid::random(), std::nullopt});
    return toJson(RequestEnvelope{sender.encapsulatedKey, sender.context.seal(asBytes(json))});
}

TEST(SyncRequestHandling, RefusesBeforeAuthorisingOrReadingTheMailbox) {
    Mac mac;
    const P256PrivateKey other = P256PrivateKey::generate();
    const auto credentialRequest = [&](std::int64_t version, const SecretBytes& token) {
        return sealedRequest(mac.key.publicKey(), version, token);
    };
    // Sealed to a different key, the request fails to open with CryptoError before its version or
    // token is looked at.
    EXPECT_THROW(LocalSyncServer::respond(sealedRequest(other.publicKey(), 1, mac.token), mac.key, mac.token,
                                          &mac.authority, mac.mailbox, kNow),
                 CryptoError)
        << "sealed to another Mac";
    const struct {
        const char* name;
        std::string line;
    } unauthorized[] = {
        {"version 2 with the Mac's token", credentialRequest(2, mac.token)},
        {"a token of 31 bytes", credentialRequest(1, SecretBytes(mac.token.begin(), mac.token.end() - 1))},
        {"a token nobody issued", credentialRequest(1, SyncCrypto::makeToken())},
    };
    for (const auto& c : unauthorized) {
        SCOPED_TRACE(c.name);
        // Each bad request is tried both with the authority and with none, and both paths must
        // report unauthorized.
        for (PairingAuthority* authority : {&mac.authority, static_cast<PairingAuthority*>(nullptr)}) {
            EXPECT_EQ(syncErrorKind([&] {
                          LocalSyncServer::respond(c.line, mac.key, mac.token, authority, mac.mailbox, kNow);
                      }),
                      SyncError::Kind::unauthorized);
        }
    }
    // No refused request made the authority store anything.
    EXPECT_TRUE(mac.stored.empty());
}

TEST(SyncRequestHandling, AnswersWithTheMailboxAndOnlyThisPhonesCredential) {
    Mac mac;
    SyncReply published;
    published.snapshot = ReplyCapture::make(raid::testing::smallCapture());
    published.message = "Captured just now.";
    published.pairingCredential = PairedCredential{Uuid::random(), SyncCrypto::makeToken()};   // never passed on
    mac.mailbox.publish(published);

    // Without an authority, the Mac's own token still fetches the capture and message, but no
    // credential comes back even though a registration ID was sent.
    const SyncReply legacyOnly = mac.exchange(mac.token, Uuid::random(), false);
    EXPECT_FALSE(legacyOnly.pairingCredential) << "without an authority nobody is registered";
    EXPECT_EQ(legacyOnly.message, "Captured just now.");
    ASSERT_TRUE(legacyOnly.snapshot);
    EXPECT_EQ(legacyOnly.snapshot->snapshot(), published.snapshot->snapshot());
    EXPECT_FALSE(mac.exchange(mac.token, std::nullopt).pairingCredential);

    // One enrollment token lets two phones register at once from separate threads; each gets a
    // credential for its own ID, and the authority lists both.
    const SecretBytes setup = mac.authority.enrollmentToken(kNow);
    const Uuid phoneA = Uuid::random(), phoneB = Uuid::random();
    SyncReply a, b;
    std::thread first([&] { a = mac.exchange(setup, phoneA); });
    std::thread second([&] { b = mac.exchange(setup, phoneB); });
    first.join();
    second.join();
    ASSERT_TRUE(a.pairingCredential && b.pairingCredential);
    EXPECT_EQ(a.pairingCredential->deviceID, phoneA);
    EXPECT_EQ(b.pairingCredential->deviceID, phoneB);
    EXPECT_EQ(mac.authority.pairedDevices().size(), 2u);

    // The issued credential's token then authorizes a plain fetch with no registration, which
    // returns no further credential.
    const SyncReply again = mac.exchange(a.pairingCredential->token, std::nullopt);
    EXPECT_FALSE(again.pairingCredential) << "a paired phone just fetches";
    EXPECT_EQ(again.message, "Captured just now.");
}

TEST(SyncRequestHandling, EchoesTheNonceAndAnswersAnEmptyMailboxWithItsMessage) {
    Mac mac;
    const auto pending = SyncCrypto::sealRequest(mac.code(mac.token), std::nullopt);
    const Bytes box = LocalSyncServer::respond(pending.data, mac.key, mac.token, nullptr, mac.mailbox, kNow);
    const SyncReply reply = SyncCrypto::openResponse(box, pending, kNow);   // checks the nonce byte for byte
    EXPECT_FALSE(reply.snapshot);
    // With nothing published, the reply has no snapshot and carries this message.
    EXPECT_EQ(reply.message, "The computer is connected. Start reading RAID in Velquarine to publish a capture.");
}

}  // namespace sync_request_handling_test
}  // namespace vqsync
