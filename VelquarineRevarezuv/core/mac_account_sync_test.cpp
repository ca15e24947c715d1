/*
 * Checks that MacAccountSync calls its reader only when persistence is on and restores valid
 * stored JSON. Codes that fail MacConnection's checks, malformed JSON and keyring exceptions must
 * each leave no connection and an error. showConnectionChanged must fire only on real changes.
 */
#include "core/mac_account_sync.hpp"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "p256.hpp"

namespace vq {
namespace mac_account_sync_test {

vqsync::SecretBytes bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// Builds a connection that passes make's checks: a fresh P-256 public key, a 32-byte token of
// sevens, a random device ID and port 47167.
vqsync::MacConnection validConnection(std::string host = "mac.local") {
    return vqsync::MacConnection::make(std::move(host), 47167, vqsync::P256PrivateKey::generate().publicKey().raw(),
                                       vqsync::SecretBytes(32, 7), false, vqsync::Uuid::random());
}

TEST(PhoneConnectionModel, RestoresOnlyWhenAskedAndOnlyAValidConnection) {
    int reads = 0;
    const MacAccountSync notRestored(false, [&]() -> std::optional<vqsync::SecretBytes> {
        ++reads;
        return std::nullopt;
    });
    // A count of zero shows the reader is never called without persistence.
    EXPECT_EQ(reads, 0);
    EXPECT_FALSE(notRestored.connection());
    EXPECT_FALSE(notRestored.error());

    const MacAccountSync noItem(true, [] { return std::optional<vqsync::SecretBytes>(); });
    EXPECT_FALSE(noItem.connection());
    EXPECT_FALSE(noItem.error());

    const auto saved = validConnection();
    const MacAccountSync restored(true, [&] { return std::optional(bytesOf(vqsync::toJson(saved))); });
    EXPECT_EQ(restored.connection(), saved);

    auto publicHost = saved;
    // A public address and a 16-byte token are each expected to be refused with the same user
    // sentence as a pasted code.
    publicHost.host = "8.8.8.8";
    auto shortToken = saved;
    shortToken.token.resize(16);
    for (const auto& bad : {publicHost, shortToken}) {
        const MacAccountSync refused(true, [&] { return std::optional(bytesOf(vqsync::toJson(bad))); });
        EXPECT_FALSE(refused.connection());
        EXPECT_EQ(refused.error(), "That connection code is invalid. Copy a new code from Velquarine.");
    }

    // A JSON array instead of an object; only the presence of an error is checked, not its
    // wording.
    const MacAccountSync garbage(true, [] { return std::optional(bytesOf("[1, 2]")); });
    EXPECT_FALSE(garbage.connection());
    EXPECT_TRUE(garbage.error());

    const MacAccountSync locked(true, []() -> std::optional<vqsync::SecretBytes> {
        // The exception's message is expected to pass through to error() unchanged.
        throw std::runtime_error("The connection could not be saved securely in Keychain (-25308).");
    });
    EXPECT_EQ(locked.error(), "The connection could not be saved securely in Keychain (-25308).");
}

TEST(PhoneConnectionModel, ShowConnectionNotifiesOnlyOnChange) {
    MacAccountSync model(false);
    QSignalSpy spy(&model, &MacAccountSync::showConnectionChanged);
    model.setShowConnection(true);
    model.setShowConnection(true);
    model.setShowConnection(false);
    // true, true, false gives two emissions, because the second true changes nothing.
    EXPECT_EQ(spy.count(), 2);
}

}  // namespace mac_account_sync_test
}  // namespace vq
