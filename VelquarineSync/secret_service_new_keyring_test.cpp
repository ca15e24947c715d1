// A desktop whose Secret Service has no default collection yet, against a real
// gnome-keyring-daemon in a private D-Bus session without any keyring (ctest starts one per
// test through testing/keyring/run_in_keyring_session.sh with VQ_KEYRING_LOGIN=none). The
// daemon's password prompt is answered by gcr's mock prompter, which the session's D-Bus
// hands to the daemon when it starts it.
#include "secret_service_keychain.hpp"

#define GCR_API_SUBJECT_TO_CHANGE 1
#include <gcr/gcr-base.h>
#include <libsecret/secret.h>

#include <gtest/gtest.h>

#include "mac_pairing_identity_store.hpp"
#include "testing/keyring/keyring_session.hpp"
#include "testing/testing.hpp"

// libsecret 0.20 keeps two 8-byte blocks of every prompt it shows until the process ends; the
// leak checker of the sanitizer build is told so, and only of that. Seeing the prompt's frame
// under GLib, built without frame pointers, takes the slow unwinder.
extern "C" const char* __lsan_default_suppressions() { return "leak:_secret_prompt_instance\n"; }
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

namespace vqsync {
namespace secret_service_new_keyring_test {

constexpr const char* kIdentity = "mac.identity.production.v2";

class SecretServiceWithoutAKeyring : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (vqsync::testing::keyringSessionMissing()) return;
        // Before anything calls the Secret Service: the daemon reads its prompter's name from
        // the environment D-Bus starts it with.
        const gchar* prompter = gcr_mock_prompter_start();
        GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        GVariantBuilder environment;
        g_variant_builder_init(&environment, G_VARIANT_TYPE("a{ss}"));
        g_variant_builder_add(&environment, "{ss}", "GNOME_KEYRING_TEST_PROMPTER", prompter);
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_sync(
            bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "UpdateActivationEnvironment",
            g_variant_new("(a{ss})", &environment), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
        if (error != nullptr) {
            gActivationFailure = error->message;
            g_error_free(error);
        }
        if (reply != nullptr) g_variant_unref(reply);
        g_object_unref(bus);
        gPrompterRunning = true;
    }
    static void TearDownTestSuite() {
        if (gPrompterRunning) gcr_mock_prompter_stop();
        gPrompterRunning = false;
    }

    void SetUp() override {
        if (const auto why = vqsync::testing::keyringSessionMissing()) GTEST_SKIP() << *why;
        ASSERT_TRUE(gActivationFailure.empty()) << gActivationFailure;
    }

    // The collection behind the "default" alias, its label and whether it holds the account.
    static std::optional<std::pair<std::string, bool>> defaultCollection(const std::string& account) {
        SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, nullptr);
        if (service == nullptr) return std::nullopt;
        SecretCollection* collection = secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT,
                                                                        SECRET_COLLECTION_LOAD_ITEMS, nullptr, nullptr);
        g_object_unref(service);
        if (collection == nullptr) return std::nullopt;
        gchar* label = secret_collection_get_label(collection);
        std::pair<std::string, bool> found{label ? label : "", false};
        g_free(label);
        GList* items = secret_collection_get_items(collection);
        for (GList* entry = items; entry != nullptr; entry = entry->next) {
            GHashTable* attributes = secret_item_get_attributes(SECRET_ITEM(entry->data));
            const auto* value = static_cast<const char*>(g_hash_table_lookup(attributes, "account"));
            if (value != nullptr && account == value) found.second = true;
            g_hash_table_unref(attributes);
        }
        g_list_free_full(items, g_object_unref);
        g_object_unref(collection);
        return found;
    }

    static inline bool gPrompterRunning = false;
    static inline std::string gActivationFailure;

    raid::testing::TemporaryDirectory folder;
    SecretServiceKeychain backend{folder.path() / "keyring.lock"};
    SyncKeychain keychain{backend};
    MacSystemPairingKeychain pairing{keychain};
    const MacPairingIdentityStore store{.keychain = &pairing};
};

// The first start of phone sync, which may not ask to unlock anything, still makes the
// keyring: the player chooses its password in the service's own prompt.
TEST_F(SecretServiceWithoutAKeyring, TheFirstPairingMakesTheDefaultKeyringWithThePlayersPassword) {
    ASSERT_EQ(defaultCollection(kIdentity), std::nullopt) << "the session starts without a default keyring";
    gcr_mock_prompter_expect_password_ok("chosen by the player", nullptr);

    const MacPairingIdentity identity = store.load(false);

    EXPECT_FALSE(gcr_mock_prompter_is_expecting()) << "the service asked for the new keyring's password";
    const auto made = defaultCollection(kIdentity);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->first, "Default keyring");
    EXPECT_TRUE(made->second) << "the identity is kept in the new keyring";
    EXPECT_EQ(store.load(false).token, identity.token) << "and found there again, with no further prompt";
}

// Closing the prompt is no locked keyring to approve: the player reads what to do, and trying
// again asks again.
TEST_F(SecretServiceWithoutAKeyring, ADismissedPromptSaysWhatToDoAndTheNextTryAsksAgain) {
    gcr_mock_prompter_expect_password_cancel();
    try {
        store.load(false);
        ADD_FAILURE() << "an identity without a keyring";
    } catch (const KeychainError& error) {
        EXPECT_EQ(error.status(), KeychainStatus::noDefaultKeychain);
        EXPECT_FALSE(SyncKeychain::isInteractionFailure(error));
        EXPECT_STREQ(error.what(),
                     "Your keyring has no default collection to keep the iPhone connection in, and none was created. "
                     "Try again and choose a password for the new keyring when your desktop asks.");
    }
    EXPECT_EQ(defaultCollection(kIdentity), std::nullopt);

    gcr_mock_prompter_expect_password_ok("second try", nullptr);
    EXPECT_NO_THROW(store.load(false));
    EXPECT_TRUE(defaultCollection(kIdentity).value_or(std::pair{std::string(), false}).second);
}

}  // namespace secret_service_new_keyring_test
}  // namespace vqsync
