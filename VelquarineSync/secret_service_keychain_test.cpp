// Against a real gnome-keyring-daemon in a private D-Bus session (ctest starts one per test
// through testing/keyring/run_in_keyring_session.sh).
#include "secret_service_keychain.hpp"

#include <libsecret/secret.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "base64.hpp"
#include "mac_pairing_identity_store.hpp"
#include "testing/keyring/keyring_session.hpp"
#include "testing/testing.hpp"

namespace vqsync {
namespace secret_service_keychain_test {

// The account under which the pairing identity item is kept; the tests read it through the
// keychain and count its items with labelsOf.
constexpr const char* kIdentity = "mac.identity.production.v2";

// Members are built in declaration order, so the temporary folder exists before the backend takes
// its lock path, and the backend before the SyncKeychain that uses it; each test gets its own
// folder and lock file.
class SecretServiceOnGnomeKeyringDaemon : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a private keyring session the test is skipped with the reason given, rather than
        // failing.
        if (const auto why = vqsync::testing::keyringSessionMissing()) GTEST_SKIP() << *why;
    }

    raid::testing::TemporaryDirectory folder;
    SecretServiceKeychain backend{folder.path() / "keyring.lock"};
    SyncKeychain keychain{backend};
};

// Builds the SecretBytes that keychain.read results are compared with, from plain text.
SecretBytes secret(std::string_view text) { return copyBytes<SecretBytes>(asBytes(text)); }

// What another Secret Service client sees: label and value of the sync service's item.
std::string lookUp(const std::string& account) {
    // The account is wrapped in single quotes so it stays one shell word, and stderr is dropped so
    // only the printed secret is compared.
    const std::string command =
        "secret-tool lookup service com.brimwellpath.velquarine.local-sync account '" + account + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char chunk[256];
    while (pipe != nullptr && fgets(chunk, sizeof chunk, pipe) != nullptr) out += chunk;
    if (pipe != nullptr) pclose(pipe);
    return out;
}

// Searches through libsecret directly on the account attribute alone, with SECRET_SEARCH_ALL so
// every matching item is returned, not just the first; the number of labels is the number of
// items, which is how tests check that exactly one exists.
std::vector<std::string> labelsOf(const std::string& account) {
    GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
    // The table has no free functions, so it borrows the key and account text; account outlives
    // the search and the table.
    g_hash_table_insert(attributes, const_cast<char*>("account"), const_cast<char*>(account.c_str()));
    GList* items = secret_service_search_sync(nullptr, nullptr, attributes, SECRET_SEARCH_ALL, nullptr, nullptr);
    std::vector<std::string> labels;
    for (GList* entry = items; entry != nullptr; entry = entry->next) {
        // The returned label is a copy that is freed here; a null label is recorded as an empty
        // string.
        gchar* label = secret_item_get_label(SECRET_ITEM(entry->data));
        labels.emplace_back(label ? label : "");
        g_free(label);
    }
    g_list_free_full(items, g_object_unref);
    g_hash_table_unref(attributes);
    return labels;
}

TEST_F(SecretServiceOnGnomeKeyringDaemon, ItemsAreReadAddedSavedAndRemoved) {
    // A missing account is no error: read gives nullopt and remove does not throw.
    EXPECT_EQ(keychain.read("a", false), std::nullopt);
    EXPECT_NO_THROW(keychain.remove("a", false));

    // The first add for an account returns true; a second add for the same account returns false
    // and leaves the first value in place.
    EXPECT_TRUE(keychain.add(asBytes("{\"first\":1}"), "a", "Label A", false));
    EXPECT_FALSE(keychain.add(asBytes("second"), "a", "Other", false));
    EXPECT_EQ(keychain.read("a", false), secret("{\"first\":1}"));
    EXPECT_EQ(lookUp("a"), "{\"first\":1}") << "a plain Secret Service item under service and account";

    // The first save creates the item and the second updates it; a nullopt label on update keeps
    // "Label B", and only one item remains.
    keychain.save(asBytes("saved"), "b", "Label B", false);
    keychain.save(asBytes("replaced"), "b", std::nullopt, false);
    EXPECT_EQ(keychain.read("b", false), secret("replaced"));
    EXPECT_EQ(labelsOf("b"), std::vector<std::string>{"Label B"});

    // Removing one account leaves the other untouched.
    keychain.remove("b", false);
    EXPECT_EQ(keychain.read("b", false), std::nullopt);
    EXPECT_EQ(keychain.read("a", false), secret("{\"first\":1}"));
}

TEST_F(SecretServiceOnGnomeKeyringDaemon, ProcessesRacingTheFirstLoadShareOneIdentity) {
    // All probes wait for the same wall-clock instant, two seconds ahead, so their first loads
    // race each other through the shared lock file.
    const auto startAt = std::chrono::duration_cast<std::chrono::milliseconds>(
        (std::chrono::system_clock::now() + std::chrono::seconds(2)).time_since_epoch());
    const std::string command = std::string(VQ_KEYRING_PROBE) + " '" + (folder.path() / "keyring.lock").string() +
                                "' " + std::to_string(startAt.count());
    std::vector<FILE*> probes;
    // Eight probe processes run at once, each given the lock path and the start time in
    // milliseconds since the epoch.
    for (int i = 0; i < 8; ++i) probes.push_back(popen(command.c_str(), "r"));
    std::set<std::string> identities;
    for (FILE* probe : probes) {
        ASSERT_NE(probe, nullptr);
        std::string out;
        char chunk[512];
        while (fgets(chunk, sizeof chunk, probe) != nullptr) out += chunk;
        // pclose returns the exit status, which must be zero for every probe; each probe's output
        // goes into a set, so a single entry means all printed the same identity.
        EXPECT_EQ(pclose(probe), 0) << out;
        identities.insert(out);
    }
    EXPECT_EQ(identities.size(), 1u) << "every process ends up with the winner's identity";
    EXPECT_EQ(labelsOf(kIdentity), std::vector<std::string>{"Velquarine iPhone pairing"}) << "exactly one item";

    MacSystemPairingKeychain pairing(keychain);
    const MacPairingIdentityStore store{.keychain = &pairing};
    // Loading again in this process must give the identity the probes printed, in the same form:
    // base64 public key, a space, base64 token and a newline.
    const MacPairingIdentity identity = store.load(false);
    EXPECT_EQ(identities.count(base64Encode(identity.privateKey.publicKey().raw()) + " " + base64Encode(identity.token) + "\n"),
              1u);
}

// A desktop session started without D-Bus: no bus address and no bus in the runtime folder.
// GDBus then starts dbus-launch for the display, which fails whether or not it is installed
// (with DISPLAY unset it gives up before). Needs no keyring, so it runs where the daemon is
// missing too.
TEST(SecretServiceWithoutASessionBus, SaysThatNoKeyringServiceAnswered) {
    raid::testing::TemporaryDirectory folder;
    // Runs once with DISPLAY set to empty and once with DISPLAY removed from the environment.
    for (const char* display : {"DISPLAY=", "-u DISPLAY"}) {
        SCOPED_TRACE(display);
        // XDG_RUNTIME_DIR points at the empty temporary folder, so no bus socket is found there
        // either; the start time 0 lets the probe begin at once.
        const std::string command = std::string("env -u DBUS_SESSION_BUS_ADDRESS -u WAYLAND_DISPLAY ") + display +
                                    " XDG_RUNTIME_DIR='" + folder.path().string() + "' " + VQ_KEYRING_PROBE + " '" +
                                    (folder.path() / "keyring.lock").string() + "' 0 2>/dev/null";
        FILE* probe = popen(command.c_str(), "r");
        ASSERT_NE(probe, nullptr);
        std::string out;
        char chunk[512];
        while (fgets(chunk, sizeof chunk, probe) != nullptr) out += chunk;
        // The probe must exit nonzero and print only the notAvailable message.
        EXPECT_NE(pclose(probe), 0) << out;
        EXPECT_EQ(out, std::string(KeychainError(KeychainStatus::notAvailable).what()) + "\n");
    }
}

TEST_F(SecretServiceOnGnomeKeyringDaemon, ALockedKeyringAsksForApprovalInsteadOfFailing) {
    MacSystemPairingKeychain pairing(keychain);
    const MacPairingIdentityStore store{.keychain = &pairing};
    // One load while unlocked makes sure the identity item exists before the collection is locked.
    store.load(false);

    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, nullptr);
    ASSERT_NE(service, nullptr);
    SecretCollection* login =
        secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, nullptr);
    ASSERT_NE(login, nullptr);
    // A one-element list built on the stack, holding only the default collection; the lock call
    // returns how many objects it locked.
    GList objects{login, nullptr, nullptr};
    ASSERT_EQ(secret_service_lock_sync(service, &objects, nullptr, nullptr, nullptr), 1);
    g_object_unref(login);
    g_object_unref(service);

    // Every call, with or without interaction allowed, must throw a KeychainError classed as an
    // interaction failure instead of returning.
    const std::function<void()> calls[] = {
        [&] { store.load(false); },
        [&] { keychain.read(kIdentity, false); },
        [&] { keychain.add(asBytes("x"), "new", "New", false); },
        [&] { keychain.save(asBytes("x"), kIdentity, std::nullopt, false); },
        // The user may be asked, but nobody can answer here: the prompt is dismissed.
        [&] { keychain.read(kIdentity, true); },
    };
    for (const auto& call : calls) {
        try {
            call();
            ADD_FAILURE() << "a locked keyring answered";
        } catch (const KeychainError& error) {
            EXPECT_TRUE(SyncKeychain::isInteractionFailure(error)) << error.what();
        }
    }
}

}  // namespace secret_service_keychain_test
}  // namespace vqsync
