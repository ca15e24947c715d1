/*
 * Tests SyncKeychain against a FakeKeychainBackend. The first test checks that read, add, save and
 * remove keep their promises for missing, duplicate and relabelled items. The second checks that
 * failures carry their status and that isInteractionFailure separates a locked store from an
 * unreachable one. It also checks that every user sentence mentions the keyring and contains no
 * digit.
 */
#include "sync_keychain.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "testing/fake_keychain_backend.hpp"

namespace vqsync {
namespace sync_keychain_test {

using testing::FakeKeychainBackend;

// Builds the SecretBytes a read should return for a text, so that the optional from read compares
// with operator== directly.
SecretBytes secret(std::string_view text) { return copyBytes<SecretBytes>(asBytes(text)); }

TEST(SyncKeychain, ItemOperationsKeepTheirPromises) {
    FakeKeychainBackend backend;
    SyncKeychain keychain(backend);

    EXPECT_EQ(keychain.read("absent", false), std::nullopt);
    EXPECT_NO_THROW(keychain.remove("absent", false));

    EXPECT_TRUE(keychain.add(asBytes("first"), "a", "Label A", false));
    // A second add with the same account returns false instead of throwing, and neither the bytes
    // nor the label change.
    EXPECT_FALSE(keychain.add(asBytes("second"), "a", "Other", false));
    EXPECT_EQ(keychain.read("a", false), secret("first")) << "a refused add leaves the item as it was";
    EXPECT_EQ(backend.item("a")->label, "Label A");

    keychain.save(asBytes("created"), "b", "Label B", false);
    EXPECT_EQ(keychain.read("b", false), secret("created"));
    // Item b exists by now, so save takes the updateItem path; a nullopt label leaves the stored
    // label alone.
    keychain.save(asBytes("replaced"), "b", std::nullopt, false);
    EXPECT_EQ(keychain.read("b", false), secret("replaced"));
    EXPECT_EQ(backend.item("b")->label, "Label B") << "saving without a label keeps the old one";

    keychain.remove("b", false);
    EXPECT_EQ(keychain.read("b", false), std::nullopt);
}

TEST(SyncKeychain, FailuresCarryTheirStatusAndTellApprovalFromRealFailure) {
    FakeKeychainBackend backend;
    backend.put("a", asBytes("x"));
    SyncKeychain keychain(backend);

    // The fake stays locked for both cases, one refusing interaction and one allowing it, and each
    // must surface its own status.
    backend.locked = true;
    // Each case pairs a trace name with the interaction choice and the status it must raise.
    const struct {
        const char* name;
        bool allowInteraction;
        int status;
    } locked[] = {
        {"no interaction allowed", false, KeychainStatus::interactionNotAllowed},
        {"the user cancels the unlock", true, KeychainStatus::userCanceled},
    };
    for (const auto& c : locked) {
        SCOPED_TRACE(c.name);
        try {
            keychain.read("a", c.allowInteraction);
            ADD_FAILURE() << "a locked read succeeded";
        } catch (const KeychainError& error) {
            EXPECT_EQ(error.status(), c.status);
            // Both statuses are ones that ask for approval, not real failures.
            EXPECT_TRUE(SyncKeychain::isInteractionFailure(error));
        }
    }
    backend.locked = false;

    // A store that cannot be reached is a real failure, for every operation.
    const std::function<void()> calls[] = {
        [&] { keychain.read("a", false); },
        [&] { keychain.add(asBytes("y"), "c", "L", false); },
        [&] { keychain.save(asBytes("y"), "a", std::nullopt, false); },
        [&] { keychain.remove("a", false); },
    };
    for (const auto& call : calls) {
        // Set again before every call, because each of the four operations is expected to meet
        // this failure.
        backend.failNext = KeychainStatus::notAvailable;
        try {
            call();
            ADD_FAILURE() << "no failure";
        } catch (const KeychainError& error) {
            EXPECT_EQ(error.status(), KeychainStatus::notAvailable);
            EXPECT_FALSE(SyncKeychain::isInteractionFailure(error));
        }
    }
    // After the failed read, add, save and remove, item a still holds its first bytes.
    EXPECT_EQ(keychain.read("a", false), secret("x")) << "nothing was half-written";
    // A plain runtime_error whose text speaks of a locked keyring is still not an interaction
    // failure.
    EXPECT_FALSE(SyncKeychain::isInteractionFailure(std::runtime_error("The keyring is locked.")))
        << "recognised by status, never by sentence";

    // A player reads what happened and what to do, never a status number.
    for (const int status : {KeychainStatus::userCanceled, KeychainStatus::internalComponent, KeychainStatus::notAvailable,
                             KeychainStatus::authFailed, KeychainStatus::noDefaultKeychain,
                             KeychainStatus::interactionNotAllowed, KeychainStatus::decode, -1}) {
        // -1 has no case of its own, so it checks the default sentence too. Every sentence must
        // mention the keyring and contain no digit.
        SCOPED_TRACE(status);
        EXPECT_THAT(SyncKeychain::statusError(status).what(),
                    ::testing::AllOf(::testing::Not(::testing::ContainsRegex("[0-9]")), ::testing::HasSubstr("keyring")));
    }
}

}  // namespace sync_keychain_test
}  // namespace vqsync
