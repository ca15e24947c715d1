// The application model for screen tests and the gallery: the real model with a scripted
// capture, a game launcher and a phone sync backend that the caller controls, in a private
// folder with its own settings file.
#pragma once

#include <atomic>
#include <memory>

#include <QSettings>

#include "core/mac_account_sync.hpp"
#include "core/mac_revarezuv_model.hpp"
#include "core/testing/core_testing.hpp"
#include "core/testing/fake_phone_sync.hpp"
#include "testing/testing.hpp"

namespace vq::testing {

struct ModelHarness {
    // `syncEnabled`: the stored switch "iphoneSyncEnabled" as the model finds it.
    explicit ModelHarness(bool syncEnabled = false);
    ~ModelHarness();

    // Queues the capture and runs one capture to its end.
    void read(const raid::AccountSnapshot& snapshot);
    // Runs a sync start to its end.
    void enableSync(bool allowInteraction = false);
    // The game opened or closed, as the model sees it now.
    void setGameRunning(bool running);

    raid::testing::TemporaryDirectory folder;
    QSettings settings;
    std::shared_ptr<FakeGameLauncher> launcher = std::make_shared<FakeGameLauncher>();
    ScriptedCapture capture;
    std::shared_ptr<FakePhoneSync> phoneSync = std::make_shared<FakePhoneSync>();
    std::shared_ptr<std::atomic<double>> now = std::make_shared<std::atomic<double>>(1754000100);
    std::unique_ptr<MacRevarezuvModel> model;
    MacAccountSync accountSync{false};
};

}  // namespace vq::testing
