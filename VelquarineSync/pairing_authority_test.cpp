/*
 * Checks PairingAuthority against an in-memory store that records every persisted document and can
 * be made to fail. The tests cover loading and refusing stored records, the 600-second life of the
 * setup token, and registration and reissue of credentials. They also cover the 64-phone limit and
 * how revoke frees a slot, the cancel notice, rollback after failed writes, and a concurrent run
 * showing the limit holds and the last write matches memory.
 */
#include "pairing_authority.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "base64.hpp"
#include "json/json.hpp"
#include "sync_crypto.hpp"
#include "sync_error.hpp"
#include "testing/sync_error_kind.hpp"

namespace vqsync {
namespace pairing_authority_test {

using testing::syncErrorKind;
// A fixed "now" in seconds since 1970, so that expiry and pairedAt checks come out exact.
constexpr double kPairingNow = 1754000000;

// The registry as the keyring would hold it: every persisted document, and a switch to fail.
struct Store {
    // Each successfully persisted document in call order; the last one is the current registry.
    std::vector<std::string> writes;
    // When set, persist throws, which stands for a keyring that refuses the write.
    bool fail = false;
    // The lambda captures this, so the Store must outlive every authority given its callback.
    PairingAuthority::Persist persist() {
        return [this](std::string_view json) {
            // The throw happens before the append, so a refused write leaves no entry in writes.
            if (fail) throw std::runtime_error("The keyring refused the write.");
            writes.emplace_back(json);
        };
    }
};

// A pairedAt of 0 decodes to 978307200, the 2001 reference date.
std::string recordJson(const Uuid& id, const Bytes& digest) {
    return R"({"id":")" + id.text() + R"(","pairedAt":0,"tokenDigest":")" + base64Encode(digest) + "\"}";
}

// Ids are random and distinct while every digest is 32 bytes of 1; shared digests are allowed
// because only ids are checked for duplicates.
std::string records(std::size_t count) {
    std::string json = "[";
    for (std::size_t i = 0; i < count; ++i) json += (i ? "," : "") + recordJson(Uuid::random(), Bytes(32, 1));
    return json + "]";
}

TEST(PairingAuthority, LoadsStoredRecordsAndRefusesBrokenOnes) {
    Store store;
    EXPECT_TRUE(PairingAuthority(SyncCrypto::makeToken(), std::nullopt, store.persist()).pairedDevices().empty());
    EXPECT_TRUE(PairingAuthority(SyncCrypto::makeToken(), "[]", store.persist()).pairedDevices().empty());
    // Exactly 64 records sit at the limit and are still accepted.
    EXPECT_EQ(PairingAuthority(SyncCrypto::makeToken(), records(64), store.persist()).pairedDevices().size(), 64u);

    // Keys in any order, any valid escaping, dates counted from 2001.
    const Uuid id = Uuid::random();
    std::string digestText = base64Encode(Bytes(32, 0xFF));   // "//////..." : escape every slash
    std::string escaped;
    // Rewriting each slash as the JSON escape checks that the decoder unescapes strings before
    // decoding base64.
    for (char c : digestText) escaped += c == '/' ? std::string("\\/") : std::string(1, c);
    const std::string reordered =
        R"([{"tokenDigest":")" + escaped + R"(","pairedAt":1.5,"id":")" + id.text() + "\"}]";
    const auto loaded = PairingAuthority(SyncCrypto::makeToken(), reordered, store.persist()).pairedDevices();
    ASSERT_EQ(loaded.size(), 1u);
    // The stored 1.5 seconds after 2001 loads as 1.5 + 978307200 = 978307201.5.
    EXPECT_EQ(loaded[0], (PairedDevice{id, 978307201.5, Bytes(32, 0xFF)}));

    const Uuid twice = Uuid::random();
    const struct {
        const char* name;
        std::size_t tokenSize;
        std::string stored;
    } refused[] = {
        {"legacy token of 31 bytes", 31, "[]"},
        {"65 records", 32, records(65)},
        {"two records with one id", 32, "[" + recordJson(twice, Bytes(32, 1)) + "," + recordJson(twice, Bytes(32, 2)) + "]"},
        {"a digest of 31 bytes", 32, "[" + recordJson(Uuid::random(), Bytes(31, 1)) + "]"},
        {"over 32768 bytes", 32, records(1) + std::string(32768, ' ')},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        // Every case uses a 3-filled token of the given size, so only the listed flaw causes the
        // refusal.
        EXPECT_EQ(syncErrorKind([&] { PairingAuthority(SecretBytes(c.tokenSize, 3), c.stored, store.persist()); }),
                  SyncError::Kind::invalidMessage);
    }
    // A top-level object instead of an array is a decode error, not invalidMessage.
    EXPECT_THROW(PairingAuthority(SyncCrypto::makeToken(), R"({"id":1})", store.persist()), json::DecodeError);
    // A record with a non-UUID id and missing fields also fails in decoding.
    EXPECT_THROW(PairingAuthority(SyncCrypto::makeToken(), R"([{"id":"x"}])", store.persist()), json::DecodeError);
}

TEST(PairingAuthority, SetupTokenLivesSixHundredSeconds) {
    Store store;
    PairingAuthority authority(SyncCrypto::makeToken(), std::nullopt, store.persist());
    const SecretBytes setup = authority.enrollmentToken(kPairingNow);
    // Asked again 599 s later, the same token is returned.
    EXPECT_EQ(authority.enrollmentToken(kPairingNow + 599), setup);
    EXPECT_NO_THROW(authority.authorize(setup, Uuid::random(), kPairingNow + 599));
    // At exactly 600 s the token is no longer accepted.
    EXPECT_EQ(syncErrorKind([&] { authority.authorize(setup, Uuid::random(), kPairingNow + 600); }),
              SyncError::Kind::unauthorized);
    EXPECT_NE(authority.enrollmentToken(kPairingNow + 600), setup) << "asked for at expiry, a new one is made";
    // A random token that is neither legacy nor setup is refused even without a registration id.
    EXPECT_EQ(syncErrorKind([&] { authority.authorize(SyncCrypto::makeToken(), std::nullopt, kPairingNow); }),
              SyncError::Kind::unauthorized);
}

TEST(PairingAuthority, RegistersPhonesAndIssuesTheirCredentialsAgainWithoutWriting) {
    Store store;
    const SecretBytes legacy = SyncCrypto::makeToken();
    PairingAuthority authority(legacy, std::nullopt, store.persist());

    // The legacy token with no registration id gives a fetch and no write.
    EXPECT_FALSE(authority.authorize(legacy, std::nullopt, kPairingNow).credential) << "the Mac's token alone just fetches";
    EXPECT_TRUE(store.writes.empty());

    const Uuid phone = Uuid::random();
    // The legacy token with a new id registers the phone and writes once.
    const auto viaLegacy = authority.authorize(legacy, phone, kPairingNow);
    ASSERT_TRUE(viaLegacy.credential);
    EXPECT_EQ(viaLegacy.credential->deviceID, phone);
    EXPECT_EQ(viaLegacy.credential->token.size(), 32u);
    ASSERT_EQ(store.writes.size(), 1u);
    const auto stored = decodePairedDevices(store.writes.back());
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].id, phone);
    // pairedAt survives the round trip through the 2001 offset unchanged.
    EXPECT_EQ(stored[0].pairedAt, kPairingNow);

    // The credential itself: a fetch, never a new credential, never a write.
    EXPECT_FALSE(authority.authorize(viaLegacy.credential->token, phone, kPairingNow).credential);
    // The setup token again with the same id: the same credential, no write.
    const SecretBytes setup = authority.enrollmentToken(kPairingNow);
    // The credential is an HMAC of the id, so the setup token reissues an equal one.
    EXPECT_EQ(authority.authorize(setup, phone, kPairingNow).credential, viaLegacy.credential);
    EXPECT_EQ(store.writes.size(), 1u);

    // A new authority from the stored records (sync turned off and on) knows the phone.
    PairingAuthority reloaded(legacy, store.writes.back(), store.persist());
    EXPECT_NO_THROW(reloaded.authorize(viaLegacy.credential->token, std::nullopt, kPairingNow));
}

TEST(PairingAuthority, SixtyFourPhonesFillTheRegistryUntilOneIsRevoked) {
    Store store;
    PairingAuthority authority(SyncCrypto::makeToken(), std::nullopt, store.persist());
    const SecretBytes setup = authority.enrollmentToken(kPairingNow);
    std::vector<PairedCredential> credentials;
    // One setup token registers all 64 phones, since it stays valid at this instant.
    for (int i = 0; i < 64; ++i) credentials.push_back(*authority.authorize(setup, Uuid::random(), kPairingNow).credential);

    const Uuid sixtyFifth = Uuid::random();
    // The 65th phone gets the sentence meant for the user, carried as the error message.
    EXPECT_THAT([&] { authority.authorize(setup, sixtyFifth, kPairingNow); },
                ::testing::ThrowsMessage<SyncError>(::testing::StrEq(
                    "Remove an unused phone in Account & Sync, then connect again.")));
    EXPECT_EQ(authority.authorize(setup, credentials[10].deviceID, kPairingNow).credential, credentials[10])
        << "a registered phone is issued its credential again while the registry is full";
    // Registered phones keep fetching while the registry is full.
    EXPECT_NO_THROW(authority.authorize(credentials[63].token, std::nullopt, kPairingNow));

    authority.revoke(credentials[0].deviceID);
    EXPECT_EQ(syncErrorKind([&] { authority.authorize(credentials[0].token, std::nullopt, kPairingNow); }),
              SyncError::Kind::unauthorized)
        << "a revoked credential stops at once";
    // The revoke dropped the setup token, so the 65th phone is refused as unauthorized rather than
    // as full.
    EXPECT_EQ(syncErrorKind([&] { authority.authorize(setup, sixtyFifth, kPairingNow); }), SyncError::Kind::unauthorized)
        << "the setup token shown before the revoke is dropped";
    // A fresh setup token registers it, bringing the registry back to 64.
    EXPECT_TRUE(authority.authorize(authority.enrollmentToken(kPairingNow), sixtyFifth, kPairingNow).credential);
    EXPECT_EQ(decodePairedDevices(store.writes.back()).size(), 64u);
    // Removal keeps the other records in order, so the second phone paired is now first.
    EXPECT_EQ(authority.pairedDevices().front().id, credentials[1].deviceID) << "order of pairing kept";
}

// Whoever shows the setup token learns at once that a revoke dropped it, and may ask for the
// next one from the notice itself.
TEST(PairingAuthority, ARevokeThatDropsTheSetupTokenSaysSo) {
    Store store;
    const SecretBytes legacy = SyncCrypto::makeToken();
    PairingAuthority authority(legacy, std::nullopt, store.persist());
    std::vector<SecretBytes> next;
    // The listener asks for a new token; this works only because revoke calls it after releasing
    // its non-recursive mutex.
    authority.setEnrollmentCancelled([&] { next.push_back(authority.enrollmentToken(kPairingNow)); });
    const Uuid phone = Uuid::random();
    authority.authorize(legacy, phone, kPairingNow);
    // The phone is revoked while no setup token is out, so the listener must not run.
    authority.revoke(phone);
    EXPECT_TRUE(next.empty()) << "no setup token was out";

    const auto shown = authority.enrollment(kPairingNow);
    EXPECT_EQ(shown.expiresAt, kPairingNow + 600);
    store.fail = true;
    // Revoking a phone that is no longer registered still persists, so the failing store makes it
    // throw and keeps the token.
    EXPECT_THROW(authority.revoke(phone), std::runtime_error);
    EXPECT_TRUE(next.empty()) << "a failed revoke keeps the token";

    store.fail = false;
    // Once the write succeeds, the token is dropped and the listener runs exactly once.
    authority.revoke(phone);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(syncErrorKind([&] { authority.authorize(shown.token, Uuid::random(), kPairingNow); }),
              SyncError::Kind::unauthorized);
    EXPECT_TRUE(authority.authorize(next[0], Uuid::random(), kPairingNow).credential) << "the next token pairs";
}

TEST(PairingAuthority, AFailedWriteChangesNothing) {
    Store store;
    const SecretBytes legacy = SyncCrypto::makeToken();
    PairingAuthority authority(legacy, std::nullopt, store.persist());
    const Uuid phone = Uuid::random();
    const auto paired = authority.authorize(legacy, phone, kPairingNow);

    store.fail = true;
    // A failed registration write leaves no record behind.
    EXPECT_THROW(authority.authorize(legacy, Uuid::random(), kPairingNow), std::runtime_error);
    // A failed revoke write leaves the phone registered.
    EXPECT_THROW(authority.revoke(phone), std::runtime_error);
    EXPECT_EQ(authority.pairedDevices().size(), 1u);
    EXPECT_NO_THROW(authority.authorize(paired.credential->token, std::nullopt, kPairingNow)) << "the revoke did not happen";

    store.fail = false;
    EXPECT_TRUE(authority.authorize(legacy, Uuid::random(), kPairingNow).credential) << "the phone may try again";
    EXPECT_EQ(authority.pairedDevices().size(), 2u);
}

// Eight threads make 80 attempts with one setup token. Exactly 64 must succeed and 16 fail, since
// each registration checks the count and persists under the lock. Persist runs under that lock, so
// writes is never appended concurrently, and its last entry must equal the in-memory list.
TEST(PairingAuthority, ConcurrentRegistrationsNeverPassSixtyFourOrLoseARecord) {
    Store store;
    PairingAuthority authority(SyncCrypto::makeToken(), std::nullopt, store.persist());
    const SecretBytes setup = authority.enrollmentToken(kPairingNow);
    std::atomic<int> accepted = 0, full = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 10; ++i) {
                try {
                    authority.authorize(setup, Uuid::random(), kPairingNow);
                    ++accepted;
                } catch (const SyncError&) {
                    ++full;
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(accepted, 64);
    EXPECT_EQ(full, 16);
    const auto stored = decodePairedDevices(store.writes.back());
    EXPECT_EQ(stored, authority.pairedDevices());
    EXPECT_EQ(stored.size(), 64u);
}

}  // namespace pairing_authority_test
}  // namespace vqsync
