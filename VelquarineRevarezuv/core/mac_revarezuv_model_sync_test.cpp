// Phone sync control of the application model, against a backend whose calls the test holds.
#include <gtest/gtest.h>

#include <QSettings>
#include <QThread>

#include "core/mac_revarezuv_model.hpp"
#include "core/testing/core_testing.hpp"
#include "core/testing/fake_phone_sync.hpp"
#include "mac_connection.hpp"
#include "testing/testing.hpp"

namespace vq {
namespace mac_revarezuv_model_sync_test {

using testing::waitUntil;

class SyncControlTest : public ::testing::Test {
protected:
    std::unique_ptr<MacRevarezuvModel> makeModel() {
        MacRevarezuvModelOptions options;
        options.preferences = &settings;
        options.phoneSync = backend;
        options.gameLauncher = std::make_shared<testing::FakeGameLauncher>();
        options.captureAccount = [](const std::stop_token&) -> raid::AccountSnapshot { throw std::runtime_error("unused"); };
        options.sourceURL = folder / "app" / "account.json";
        options.hostName = [] { return std::string("velquarine-test.local"); };
        options.now = [this] { return now.load(); };
        options.pairingRestartDelay = std::chrono::milliseconds(5);
        return std::make_unique<MacRevarezuvModel>(std::move(options));
    }

    static void enable(MacRevarezuvModel& model, bool allowInteraction = false) {
        bool finished = false;
        model.enableSync(allowInteraction, [&] { finished = true; });
        ASSERT_TRUE(waitUntil([&] { return finished; }));
    }

    static vqsync::MacConnection connectionOf(const MacRevarezuvModel& model) {
        return vqsync::MacConnection::parse(model.connectionCode().value());
    }

    raid::testing::TemporaryDirectory folder;
    QSettings settings{QString::fromStdString((folder / "settings.ini").string()), QSettings::IniFormat};
    std::shared_ptr<testing::FakePhoneSync> backend = std::make_shared<testing::FakePhoneSync>();
    std::atomic<double> now{1754000000};
};

TEST_F(SyncControlTest, EnablingPublishesACodeForTheIdentityAndRemembersTheSwitch) {
    const PairedPhone phone{vqsync::Uuid::random(), 1753000000};
    backend->phones = {phone};
    const auto model = makeModel();
    EXPECT_FALSE(model->isSyncEnabled());
    enable(*model);

    EXPECT_TRUE(settings.value(kSyncEnabledKey).toBool());
    EXPECT_TRUE(model->isSyncEnabled());
    EXPECT_FALSE(model->isStarting());
    EXPECT_TRUE(model->isSyncRunning());
    EXPECT_FALSE(model->error());
    EXPECT_EQ(model->pairedDevices(), std::vector<PairedPhone>{phone});
    EXPECT_EQ(std::filesystem::status(folder / "app").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    const auto connection = connectionOf(*model);
    EXPECT_EQ(connection.host, "velquarine-test.local");
    EXPECT_EQ(connection.port, kSyncPort);
    EXPECT_EQ(connection.publicKey, backend->identity.privateKey.publicKey().raw());
    EXPECT_EQ(connection.enrollment, true);
    EXPECT_FALSE(connection.deviceID);

    enable(*model);   // while running: nothing
    EXPECT_EQ(backend->loads, 1);
}

TEST_F(SyncControlTest, AKeyringThatWantsApprovalAsksForItAndApprovalRetries) {
    backend->needsApproval = true;
    const auto model = makeModel();
    enable(*model);
    EXPECT_TRUE(model->pairingNeedsApproval());
    EXPECT_FALSE(model->error());
    EXPECT_FALSE(model->connectionCode());
    EXPECT_TRUE(model->isSyncEnabled());
    EXPECT_FALSE(model->isStarting());

    enable(*model, true);
    EXPECT_TRUE(backend->lastAllowInteraction);
    EXPECT_FALSE(model->pairingNeedsApproval());
    EXPECT_TRUE(model->connectionCode());
}

TEST_F(SyncControlTest, AFailedStartSaysWhyAndLeavesTheSwitchOn) {
    backend->pairingFailure = "The connection could not be saved securely in Keychain (-25291).";
    const auto model = makeModel();
    enable(*model);
    EXPECT_EQ(model->error(), *backend->pairingFailure);
    EXPECT_FALSE(model->pairingNeedsApproval());
    EXPECT_FALSE(model->isSyncRunning());
    EXPECT_TRUE(settings.value(kSyncEnabledKey).toBool());

    backend->pairingFailure.reset();
    enable(*model);
    EXPECT_FALSE(model->error());
    EXPECT_TRUE(model->connectionCode());
}

TEST_F(SyncControlTest, SwitchingOffDuringAStartWins) {
    const auto model = makeModel();
    // While the identity loads: no server is made.
    backend->identityGate.close();
    bool finished = false;
    model->enableSync(false, [&] { finished = true; });
    ASSERT_TRUE(waitUntil([&] { return backend->identityGate.hasWaiter(); }));
    model->enableSync(false);   // starting: nothing
    model->disableSync();
    backend->identityGate.open();
    ASSERT_TRUE(waitUntil([&] { return finished; }));
    EXPECT_FALSE(model->isStarting());
    EXPECT_EQ(backend->servers, 0);
    EXPECT_EQ(backend->loads, 1);

    // While the server binds: it is stopped again and no code is published.
    backend->startGate.close();
    finished = false;
    model->enableSync(false, [&] { finished = true; });
    ASSERT_TRUE(waitUntil([&] { return backend->startGate.hasWaiter(); }));
    model->disableSync();
    backend->startGate.open();
    ASSERT_TRUE(waitUntil([&] { return finished; }));
    EXPECT_FALSE(model->isStarting());
    EXPECT_FALSE(model->connectionCode());
    EXPECT_TRUE(waitUntil([&] { return !backend->bound; }));
    EXPECT_FALSE(settings.value(kSyncEnabledKey).toBool());
}

TEST_F(SyncControlTest, AQuickOffAndOnBindsAgain) {
    const auto model = makeModel();
    enable(*model);
    for (int i = 0; i < 3; ++i) {
        model->disableSync();
        enable(*model);
        EXPECT_FALSE(model->error()) << *model->error();
        EXPECT_TRUE(model->connectionCode());
    }
}

TEST_F(SyncControlTest, StoppingForgetsTheRunningStateButNotTheSwitch) {
    backend->pairingFailure = "broken";
    const auto model = makeModel();
    enable(*model);
    backend->pairingFailure.reset();
    model->stopSync();
    EXPECT_TRUE(model->isSyncEnabled());
    EXPECT_EQ(model->error(), "broken");

    enable(*model);
    backend->transfer();
    ASSERT_TRUE(waitUntil([&] { return model->lastTransfer().has_value(); }));
    EXPECT_EQ(model->lastTransfer(), now.load());
    model->stopSync();
    EXPECT_FALSE(model->lastTransfer());
    EXPECT_FALSE(model->connectionCode());
    EXPECT_TRUE(model->pairedDevices().empty());
    EXPECT_TRUE(waitUntil([&] { return !backend->bound; }));
}

TEST_F(SyncControlTest, AReplyAfterSwitchingOffLeavesTheTransferDateAlone) {
    const auto model = makeModel();
    enable(*model);
    const auto transfer = backend->transfer;
    model->disableSync();
    transfer();
    testing::spin(30);
    EXPECT_FALSE(model->lastTransfer());
}

TEST_F(SyncControlTest, TheCodeKeepsItsTokenForSixHundredSeconds) {
    const auto model = makeModel();
    enable(*model);
    const auto first = connectionOf(*model);
    now = now + 599;
    model->refreshConnectionCode();
    EXPECT_EQ(connectionOf(*model).token, first.token);
    now = now + 2;
    model->refreshConnectionCode();
    const auto renewed = connectionOf(*model);
    EXPECT_NE(renewed.token, first.token);
    EXPECT_EQ(renewed.publicKey, first.publicKey);
    EXPECT_EQ(renewed.port, first.port);
}

// The code the model holds always pairs: the moment its setup token stops being accepted, a
// revoke dropped it or it expired, the model holds the next one, without waiting for the
// screen's renewal.
TEST_F(SyncControlTest, ACodeThatStopsPairingIsReplacedAtOnce) {
    const PairedPhone phone{vqsync::Uuid::random(), 1};
    backend->phones = {phone};
    const auto model = makeModel();
    enable(*model);
    const double start = now;
    const auto first = connectionOf(*model).token;

    backend->revokeFailure = "The keyring refused the write.";
    bool finished = false;
    model->disconnectPhone(phone.id, [&] { finished = true; });
    ASSERT_TRUE(waitUntil([&] { return finished; }));
    EXPECT_EQ(connectionOf(*model).token, first) << "a failed revoke keeps the token, and the code";

    backend->revokeFailure.reset();
    finished = false;
    model->disconnectPhone(phone.id, [&] { finished = true; });
    ASSERT_TRUE(waitUntil([&] { return finished; }));
    const auto second = connectionOf(*model).token;
    EXPECT_NE(second, first);

    // 50 ms before the token expires the screen renews the code (the same token), and then the
    // clock reaches the expiry: the model replaces the code by itself.
    now = start + 599.95;
    model->refreshConnectionCode();
    ASSERT_EQ(connectionOf(*model).token, second);
    now = start + 600;
    ASSERT_TRUE(waitUntil([&] { return connectionOf(*model).token != second; }, 2000));
    EXPECT_EQ(connectionOf(*model).publicKey, backend->identity.privateKey.publicKey().raw());
}

TEST_F(SyncControlTest, ReplacingThePairingStartsAgainWithANewKeyAndNoPhones) {
    backend->phones = {PairedPhone{vqsync::Uuid::random(), 1}};
    const auto model = makeModel();
    enable(*model);
    const auto before = connectionOf(*model);
    bool finished = false;
    model->replacePairing([&] { finished = true; });
    ASSERT_TRUE(waitUntil([&] { return finished; }));
    EXPECT_TRUE(model->pairedDevices().empty());
    EXPECT_NE(connectionOf(*model).publicKey, before.publicKey);
}

TEST_F(SyncControlTest, DisconnectingAPhoneRevokesOffTheGuiThread) {
    const PairedPhone kept{vqsync::Uuid::random(), 1}, gone{vqsync::Uuid::random(), 2};
    backend->phones = {kept, gone};
    const auto model = makeModel();
    enable(*model);
    bool finished = false;
    model->disconnectPhone(gone.id, [&] { finished = true; });
    ASSERT_TRUE(waitUntil([&] { return finished; }));
    EXPECT_EQ(model->pairedDevices(), std::vector<PairedPhone>{kept});
    EXPECT_NE(backend->revokeThread.load(), std::this_thread::get_id());

    backend->revokeFailure = "The connection could not be saved securely in Keychain (-25308).";
    finished = false;
    model->disconnectPhone(kept.id, [&] { finished = true; });
    ASSERT_TRUE(waitUntil([&] { return finished; }));
    EXPECT_EQ(model->error(), *backend->revokeFailure);
    EXPECT_EQ(model->pairedDevices(), std::vector<PairedPhone>{kept});
}

TEST_F(SyncControlTest, WithoutASyncBackendAStartSaysSo) {
    backend.reset();
    const auto model = makeModel();
    enable(*model);
    EXPECT_EQ(model->error(), "Phone sync is not available in this build.");
}

}  // namespace mac_revarezuv_model_sync_test
}  // namespace vq
