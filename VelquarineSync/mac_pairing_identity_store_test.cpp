/*
 * Tests MacPairingIdentityStore against a fake keyring backend that counts writes and can be
 * locked, made to fail its next call, or changed just before an add. The cases cover first
 * creation, migration from legacy names, refusal to touch unusable saved identities, the race to
 * create the item, keyring errors passing through, replacement, and the paired-phones account
 * name.
 */
#include "mac_pairing_identity_store.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base64.hpp"
#include "mac_connection.hpp"
#include "sync_crypto.hpp"
#include "sync_error.hpp"
#include "testing/fake_keychain_backend.hpp"

namespace vqsync {
namespace mac_pairing_identity_store_test {

using testing::FakeKeychainBackend;

constexpr const char* kCurrent = "mac.identity.production.v2";

// Members are built in declaration order and each wraps the one before it, so that order must
// stay.
struct Fixture {
    FakeKeychainBackend backend;
    SyncKeychain keychain{backend};
    MacSystemPairingKeychain pairingKeychain{keychain};
    // Only the keychain is set; name, legacy names and label keep their defaults, which the tests
    // read back.
    MacPairingIdentityStore store{.keychain = &pairingKeychain};
};

// Compares the raw scalar and the token, the two values that encode writes.
bool sameIdentity(const MacPairingIdentity& a, const MacPairingIdentity& b) {
    return a.privateKey.raw() == b.privateKey.raw() && a.token == b.token;
}

TEST(MacPairingIdentityStore, CreatesOnceThenLoadsTheSameIdentity) {
    Fixture f;
    const MacPairingIdentity first = f.store.load(false);
    ASSERT_EQ(f.backend.itemCount(), 1u);
    EXPECT_EQ(f.backend.item(kCurrent)->label, "Velquarine iPhone pairing");
    EXPECT_EQ(first.token.size(), 32u);
    // The second load finds the item, so the write count stays at one.
    EXPECT_TRUE(sameIdentity(f.store.load(false), first));
    EXPECT_EQ(f.backend.writes(), 1);
}

TEST(MacPairingIdentityStore, MigratesTheFirstLegacyItemAndKeepsIt) {
    // Two distinct identities, so the result shows which legacy item was migrated.
    const MacPairingIdentity signedV1 = MacPairingIdentity::make(), plain = MacPairingIdentity::make();
    const struct {
        const char* name;
        bool withSigned, withPlain;
        const MacPairingIdentity& expected;
    } cases[] = {
        {"only mac.identity", false, true, plain},
        {"both legacy items", true, true, signedV1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        if (c.withSigned) f.backend.put("mac.identity.signed.v1", signedV1.encode());
        if (c.withPlain) f.backend.put("mac.identity", plain.encode());
        // With both legacy items present, mac.identity.signed.v1 wins because it comes first in
        // legacyNames.
        EXPECT_TRUE(sameIdentity(f.store.load(false), c.expected));
        EXPECT_TRUE(sameIdentity(MacPairingIdentity::decode(f.backend.item(kCurrent)->data), c.expected));
        if (c.withPlain) {
            EXPECT_TRUE(f.backend.item("mac.identity")) << "legacy items are never removed";
        }
        EXPECT_TRUE(sameIdentity(f.store.load(false), c.expected)) << "later loads read the current name";
    }
}

TEST(MacPairingIdentityStore, AnUnusableSavedIdentityStopsTheLoadAndStaysUntouched) {
    const MacPairingIdentity good = MacPairingIdentity::make();
    const std::string key = base64Encode(good.privateKey.raw());
    const std::string shortToken = base64Encode(SecretBytes(31, 7));
    const struct {
        const char* name;
        const char* account;
        std::string json;
    } cases[] = {
        {"token of 31 bytes", kCurrent, R"({"privateKey":")" + key + R"(","token":")" + shortToken + "\"}"},
        {"key not a scalar", kCurrent, R"({"privateKey":")" + base64Encode(SecretBytes(32, 0xFF)) + R"(","token":")" +
                                           base64Encode(good.token) + "\"}"},
        {"token missing", kCurrent, R"({"privateKey":")" + key + "\"}"},
        {"not JSON", kCurrent, "garbage"},
        // A bad legacy item stops the load although the next legacy name holds a good identity.
        {"bad first legacy item", "mac.identity.signed.v1", "{}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        // Each case pairs one unusable item with a good identity under mac.identity, so a load
        // that fell back to it would succeed and fail the test.
        f.backend.put(c.account, asBytes(c.json));
        f.backend.put("mac.identity", good.encode());
        try {
            f.store.load(false);
            ADD_FAILURE() << "loaded";
        } catch (const IdentityError& error) {
            EXPECT_EQ(error.kind(), IdentityError::Kind::invalidSavedIdentity);
            EXPECT_STREQ(error.what(),
                         "Saved iPhone pairing could not be opened. It has been kept unchanged. Contact support or "
                         "explicitly replace the connection code to pair again.");
        }
        // Both the write count and the stored bytes show that the bad item was left as it was.
        EXPECT_EQ(f.backend.writes(), 0) << "nothing is created or replaced";
        EXPECT_EQ(std::string(asText(f.backend.item(c.account)->data)), c.json);
    }
}

TEST(MacPairingIdentityStore, LosingTheCreationRaceReturnsTheWinnersIdentity) {
    Fixture f;
    const MacPairingIdentity winner = MacPairingIdentity::make();
    // The hook stores a winner just before the add, so the add finds the name taken and load must
    // return the winner.
    f.backend.beforeAdd = [&](FakeKeychainBackend& backend) { backend.put(kCurrent, winner.encode()); };
    EXPECT_TRUE(sameIdentity(f.store.load(false), winner));

    Fixture vanished;
    // The add reports a duplicate although nothing is stored, so the read-back finds no item and
    // load fails with missingConcurrentIdentity.
    vanished.backend.beforeAdd = [](FakeKeychainBackend& backend) {
        backend.failNext = KeychainStatus::duplicateItem;   // the winner's item is gone again at once
    };
    try {
        vanished.store.load(false);
        ADD_FAILURE() << "loaded";
    } catch (const IdentityError& error) {
        EXPECT_EQ(error.kind(), IdentityError::Kind::missingConcurrentIdentity);
    }
}

TEST(MacPairingIdentityStore, KeyringErrorsPassThroughWithoutFallingBack) {
    Fixture f;
    f.backend.put("mac.identity", MacPairingIdentity::make().encode());
    // A locked keyring makes the first read throw; the KeychainError must reach the caller without
    // starting migration or creation.
    f.backend.locked = true;
    try {
        f.store.load(false);
        ADD_FAILURE() << "loaded";
    } catch (const KeychainError& error) {
        EXPECT_TRUE(SyncKeychain::isInteractionFailure(error));
    }
    f.backend.locked = false;
    EXPECT_FALSE(f.backend.item(kCurrent)) << "the legacy item was not migrated past the failed read";
}

TEST(MacPairingIdentityStore, ReplacementTakesEffectAndOldCodesStopOpening) {
    Fixture f;
    const MacPairingIdentity before = f.store.load(false);
    const MacConnection oldCode = MacConnection::make("localhost", 47167, before.privateKey.publicKey().raw(), before.token, false);
    // A request sealed to the old public key before replacement.
    const std::string line = SyncCrypto::sealRequest(oldCode, std::nullopt).data;

    // Allows interaction for the write; the next load must return the new identity.
    f.store.replace(true);
    const MacPairingIdentity after = f.store.load(false);
    EXPECT_FALSE(sameIdentity(after, before));
    EXPECT_NE(after.token, before.token);
    // The old private key still opens the request but the new one refuses it, so codes made before
    // replacement stop working.
    EXPECT_NO_THROW(SyncCrypto::openRequest(line, before.privateKey));
    EXPECT_THROW(SyncCrypto::openRequest(line, after.privateKey), CryptoError);
}

TEST(MacPairingIdentityStore, PairedPhonesAccountDerivesFromThePrivateKey) {
    SecretBytes scalarOne(32, 0);
    // A fixed scalar of 1 makes the hash, and so the account name, the same on every run.
    scalarOne.back() = 1;
    const MacPairingIdentity identity{P256PrivateKey::fromRaw(scalarOne), SyncCrypto::makeToken()};
    // The first 8 bytes of SHA-256 over the 32-byte scalar 0...01.
    EXPECT_EQ(pairedPhonesAccount(kCurrent, identity), "mac.identity.production.v2.phones.ec4916dd28fc4c10");
}

}  // namespace mac_pairing_identity_store_test
}  // namespace vqsync
