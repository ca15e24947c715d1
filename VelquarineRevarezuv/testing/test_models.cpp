/*
 * Wires the real account, sync and update models to test doubles: a fake game launcher, a scripted
 * capture, and an update loader that queues each request until the test answers it. Settings live
 * in the object's temporary folder. Capture controls go straight to the scripted capture. Teardown
 * pauses live reading and releases any held capture before the members are destroyed.
 */
#include "testing/test_models.hpp"

#include <stdexcept>

#include "core/testing/core_testing.hpp"

namespace vq::testing {

MacUpdateModel::Loader HeldUpdateLoader::loader() {
    // The loader never calls `done` itself; it keeps it, so pending() counts the checks still
    // unanswered.
    return [this](std::function<void(MacUpdateModel::LoaderResult)> done) { pending_.push_back(std::move(done)); };
}

void HeldUpdateLoader::answer(MacUpdateModel::LoaderResult result) {
    // The callback is taken out of the queue before it runs, so a callback that starts another
    // check only appends. At least one request must be pending.
    auto done = std::move(pending_.front());
    pending_.erase(pending_.begin());
    done(std::move(result));
}

namespace {

// This reads only members declared before revarezuv (settings, game, capture), which are already
// built when the constructor calls it.
MacRevarezuvModelOptions modelOptions(TestModels& models) {
    MacRevarezuvModelOptions options;
    options.preferences = &models.settings;
    options.gameLauncher = models.game;
    options.captureAccount = models.capture->action();
    options.sourceURL = models.folder / "account.json";
    options.hostName = [] { return std::string("velquarine-test.local"); };
    return options;
}

}  // namespace

TestModels::TestModels(std::string installedVersion, std::string installedBuild)
    : settings(QString::fromStdString((folder / "settings.ini").string()), QSettings::IniFormat),
      game(std::make_shared<FakeGameLauncher>()),
      capture(std::make_unique<ScriptedCapture>()),
      revarezuv(modelOptions(*this)),
      update({updates.loader(), {}, std::move(installedVersion), std::move(installedBuild)}) {}

TestModels::~TestModels() {
    // A held capture would keep the reader's thread waiting.
    revarezuv.pauseLiveReading();
    // Members are destroyed after this body, revarezuv before capture, so the model goes away
    // while the capture it calls still exists.
    capture->release();
}

void TestModels::holdCaptures() { capture->hold(); }
void TestModels::releaseCaptures() { capture->release(); }

void TestModels::failNextCapture(std::string sentence) {
    // The sentence is copied into the lambda, which throws it as a runtime_error when that capture
    // runs.
    capture->pushError([sentence] { throw std::runtime_error(sentence); });
}

raid::AccountSnapshot TestModels::captureOf(const std::string& account, const std::string& revision, double capturedAt) {
    // The namespace qualification reaches the free helper rather than this static member.
    return testing::captureOf(account, revision, capturedAt);
}

void TestModels::setGameRunning(bool running) {
    game->running = running;
    revarezuv.refreshGameState();
}

}  // namespace vq::testing
