// The application's models as screen tests and the gallery use them: a game the test starts
// and stops, captures it scripts, an update check it answers, settings in a private folder.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QSettings>

#include "core/mac_account_sync.hpp"
#include "core/mac_revarezuv_model.hpp"
#include "core/mac_update_model.hpp"
#include "testing/testing.hpp"
#include "ui/app_environment.hpp"

namespace vq::testing {

class FakeGameLauncher;
class ScriptedCapture;

// Keeps each update request until the test answers it.
class HeldUpdateLoader {
public:
    MacUpdateModel::Loader loader();
    int pending() const { return int(pending_.size()); }
    // Answers the oldest request.
    void answer(MacUpdateModel::LoaderResult result);

private:
    std::vector<std::function<void(MacUpdateModel::LoaderResult)>> pending_;
};

class TestModels {
public:
    // The update check compares against this installed version and build.
    explicit TestModels(std::string installedVersion = "1.0.0", std::string installedBuild = "100");
    ~TestModels();

    AppModelRefs refs() { return {&revarezuv, &accountSync, &update}; }
    // Starts or stops the game and lets the model see it.
    void setGameRunning(bool running);
    // Captures wait (the model reads as capturing) until released or stopped.
    void holdCaptures();
    void releaseCaptures();
    // The next capture fails with this sentence.
    void failNextCapture(std::string sentence);
    // A small valid capture of this account, revision and date (seconds since 1970).
    static raid::AccountSnapshot captureOf(const std::string& account, const std::string& revision, double capturedAt);

    raid::testing::TemporaryDirectory folder;
    QSettings settings;
    std::shared_ptr<FakeGameLauncher> game;
    std::unique_ptr<ScriptedCapture> capture;
    HeldUpdateLoader updates;
    MacRevarezuvModel revarezuv;
    MacAccountSync accountSync{false};
    MacUpdateModel update;
};

}  // namespace vq::testing
