// Phone sync control of the model over the installed program's backend: the identity and the
// paired phones in a real gnome-keyring-daemon (a private D-Bus session per test, started by
// VelquarineSync's testing/keyring/run_in_keyring_session.sh), the real server on loopback and
// a phone's exchange against it.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QSettings>
#include <QTcpServer>

#include "core/mac_revarezuv_model.hpp"
#include "core/system_phone_sync.hpp"
#include "core/testing/core_testing.hpp"
#include "local_sync_client.hpp"
#include "mac_connection.hpp"
#include "sync_error.hpp"
#include "tcp_sync_connector.hpp"
#include "testing/keyring/keyring_session.hpp"
#include "testing/capture_fixtures.hpp"
#include "testing/testing.hpp"

namespace vq {
namespace system_phone_sync_keyring_test {

using namespace std::chrono_literals;
using testing::waitUntil;

constexpr auto kExchangeTimeout = 5s;

std::uint16_t freePort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::Any, 0)) return 0;
    return probe.serverPort();
}

class SystemPhoneSyncOnGnomeKeyringDaemon : public ::testing::Test {
protected:
    void SetUp() override {
        if (const auto why = vqsync::testing::keyringSessionMissing()) GTEST_SKIP() << *why;
        port = freePort();
        ASSERT_NE(port, 0);
        MacRevarezuvModelOptions options;
        options.preferences = &settings;
        options.phoneSync = std::make_shared<SystemPhoneSync>(folder / "app" / "sync-keyring.lock");
        options.gameLauncher = std::make_shared<testing::FakeGameLauncher>();
        options.captureAccount = [](const std::stop_token&) -> raid::AccountSnapshot { throw std::runtime_error("unused"); };
        options.sourceURL = folder / "app" / "account.json";
        options.hostName = [] { return std::string("localhost"); };
        options.syncPort = port;
        model = std::make_unique<MacRevarezuvModel>(std::move(options));
    }

    void enable(bool allowInteraction = false) {
        bool finished = false;
        model->enableSync(allowInteraction, [&] { finished = true; });
        ASSERT_TRUE(waitUntil([&] { return finished; }, 20000));
    }

    vqsync::MacConnection shownConnection() const { return vqsync::MacConnection::parse(model->connectionCode().value()); }

    raid::testing::TemporaryDirectory folder;
    QSettings settings{QString::fromStdString((folder / "settings.ini").string()), QSettings::IniFormat};
    std::uint16_t port = 0;
    std::unique_ptr<MacRevarezuvModel> model;
    vqsync::TcpSyncConnector connector;
};

TEST_F(SystemPhoneSyncOnGnomeKeyringDaemon, APhonePairsFetchesAndStaysPairedAcrossRestartsUntilDisconnected) {
    const raid::AccountSnapshot capture = raid::testing::smallCapture();
    model->apply(capture);
    enable();
    ASSERT_TRUE(model->connectionCode()) << model->error().value_or("no sentence");
    EXPECT_FALSE(model->error());
    const vqsync::MacConnection shown = shownConnection();
    EXPECT_EQ(shown.port, port);

    // The phone pairs with the setup token of the code and is issued a credential of its own.
    const vqsync::Uuid phone = vqsync::Uuid::random();
    const vqsync::SyncReply first = vqsync::LocalSyncClient::exchange(shown, phone, kExchangeTimeout, connector);
    ASSERT_TRUE(first.snapshot);
    EXPECT_EQ(first.snapshot->snapshot(), capture);
    ASSERT_TRUE(first.pairingCredential);
    ASSERT_TRUE(waitUntil([&] { return model->lastTransfer() && model->pairedDevices().size() == 1; }));
    EXPECT_EQ(model->pairedDevices().front().id, phone);

    // Off and at once on again: the same port binds, the identity and the paired phone come
    // back from the keyring, and the phone's own credential is still accepted.
    model->disableSync();
    enable();
    ASSERT_TRUE(model->connectionCode()) << model->error().value_or("no sentence");
    EXPECT_EQ(shownConnection().publicKey, shown.publicKey);
    ASSERT_EQ(model->pairedDevices().size(), 1u);
    const auto paired = vqsync::MacConnection::make("localhost", port, shown.publicKey, first.pairingCredential->token, false);
    const vqsync::SyncReply again = vqsync::LocalSyncClient::exchange(paired, std::nullopt, kExchangeTimeout, connector);
    ASSERT_TRUE(again.snapshot);
    EXPECT_EQ(again.snapshot->snapshot(), capture);

    // Disconnecting stores the shorter list: a restart finds no phone and the credential is refused.
    bool revoked = false;
    model->disconnectPhone(phone, [&] { revoked = true; });
    ASSERT_TRUE(waitUntil([&] { return revoked; }));
    EXPECT_FALSE(model->error());
    EXPECT_TRUE(model->pairedDevices().empty());
    model->stopSync();
    enable();
    EXPECT_TRUE(model->pairedDevices().empty());
    EXPECT_THROW(vqsync::LocalSyncClient::exchange(paired, std::nullopt, kExchangeTimeout, connector), vqsync::SyncError);

    // A new pairing: another key, and no phones of the old one.
    bool replaced = false;
    model->replacePairing([&] { replaced = true; });
    ASSERT_TRUE(waitUntil([&] { return replaced; }, 20000));
    ASSERT_TRUE(model->connectionCode()) << model->error().value_or("no sentence");
    EXPECT_NE(shownConnection().publicKey, shown.publicKey);
    EXPECT_TRUE(model->pairedDevices().empty());
    EXPECT_TRUE(vqsync::LocalSyncClient::exchange(shownConnection(), vqsync::Uuid::random(), kExchangeTimeout, connector)
                    .pairingCredential)
        << "the new code pairs";
}

// Disconnecting a phone cancels the setup token of the code shown; the code the model holds
// the moment the disconnect has ended is the next one, and a phone pairs with it.
TEST_F(SystemPhoneSyncOnGnomeKeyringDaemon, TheCodeHeldAfterADisconnectPairs) {
    model->apply(raid::testing::smallCapture());
    enable();
    ASSERT_TRUE(model->connectionCode()) << model->error().value_or("no sentence");
    const vqsync::MacConnection before = shownConnection();
    const vqsync::Uuid phone = vqsync::Uuid::random();
    ASSERT_TRUE(vqsync::LocalSyncClient::exchange(before, phone, kExchangeTimeout, connector).pairingCredential);
    ASSERT_TRUE(waitUntil([&] { return model->pairedDevices().size() == 1; }));

    bool revoked = false;
    model->disconnectPhone(phone, [&] { revoked = true; });
    ASSERT_TRUE(waitUntil([&] { return revoked; }));
    ASSERT_FALSE(model->error()) << *model->error();
    const vqsync::MacConnection after = shownConnection();
    EXPECT_NE(after.token, before.token);
    EXPECT_THROW(vqsync::LocalSyncClient::exchange(before, vqsync::Uuid::random(), kExchangeTimeout, connector),
                 vqsync::SyncError);
    const vqsync::SyncReply paired = vqsync::LocalSyncClient::exchange(after, phone, kExchangeTimeout, connector);
    ASSERT_TRUE(paired.pairingCredential);
    EXPECT_TRUE(paired.snapshot);
}

TEST_F(SystemPhoneSyncOnGnomeKeyringDaemon, ALockedKeyringAsksForApprovalInsteadOfFailing) {
    enable();   // makes the identity while the keyring is open
    ASSERT_TRUE(model->connectionCode()) << model->error().value_or("no sentence");
    model->stopSync();

    QDBusMessage lock = QDBusMessage::createMethodCall("org.freedesktop.secrets", "/org/freedesktop/secrets",
                                                       "org.freedesktop.Secret.Service", "Lock");
    lock << QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath("/org/freedesktop/secrets/aliases/default")});
    const QDBusMessage locked = QDBusConnection::sessionBus().call(lock);
    ASSERT_EQ(locked.type(), QDBusMessage::ReplyMessage) << locked.errorMessage().toStdString();

    // Without interaction, and with it but nobody to answer the prompt (no display here).
    for (const bool allowInteraction : {false, true}) {
        SCOPED_TRACE(allowInteraction ? "interaction allowed" : "no interaction");
        enable(allowInteraction);
        EXPECT_TRUE(model->pairingNeedsApproval());
        EXPECT_FALSE(model->error());
        EXPECT_FALSE(model->connectionCode());
        EXPECT_TRUE(model->isSyncEnabled());
        EXPECT_FALSE(model->isStarting());
    }
}

}  // namespace system_phone_sync_keyring_test
}  // namespace vq
