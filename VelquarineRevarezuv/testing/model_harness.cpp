/*
 * Builds the real application model over a scripted capture, a fake game launcher and a fake phone
 * sync, with its settings in an INI file in the harness's own folder. It turns the model's
 * asynchronous capture and sync start into calls that return once the model's completion callback
 * has run. Each wait spins the event loop through waitUntil for up to twenty seconds.
 */
#include "testing/model_harness.hpp"

#include <chrono>

#include "testing/widget_testing.hpp"

namespace vq::testing {

namespace {
// Spins the event loop until `done` returns true, giving up after twenty seconds; the callers here
// do not look at the result.
bool settle(const std::function<bool()>& done) { return waitUntil(done, std::chrono::milliseconds(20000)); }
}  // namespace

ModelHarness::ModelHarness(bool syncEnabled)
    : settings(QString::fromStdString((folder / "settings.ini").string()), QSettings::IniFormat) {
    // Stored before the model is constructed below, so the value is already there whenever the
    // model reads its preferences.
    settings.setValue(kSyncEnabledKey, syncEnabled);
    MacRevarezuvModelOptions options;
    options.preferences = &settings;
    options.phoneSync = phoneSync;
    options.gameLauncher = launcher;
    options.captureAccount = capture.action();
    options.sourceURL = folder / "app" / "account.json";
    options.hostName = [] { return std::string("velquarine-test.local"); };
    // The lambda shares the atomic with the harness, so a test that stores a new value into `now`
    // moves the model's clock.
    options.now = [clock = now] { return clock->load(); };
    options.liveReadingInterval = std::chrono::milliseconds(60000);   // one capture per start in tests
    options.captureFileInterval = std::chrono::milliseconds(50);
    options.pairingRestartDelay = std::chrono::milliseconds(5);
    model = std::make_unique<MacRevarezuvModel>(std::move(options));
}

// Frees any held capture and opens both phone-sync gates before the model is reset, so none of the
// model's work is left blocked on them while it shuts down.
ModelHarness::~ModelHarness() {
    capture.release();
    phoneSync->identityGate.open();
    phoneSync->startGate.open();
    model.reset();
}

void ModelHarness::read(const raid::AccountSnapshot& snapshot) {
    capture.push(snapshot);
    bool finished = false;
    // The callback sets a flag on this stack frame, which settle polls while it runs the event
    // loop.
    model->captureNow([&] { finished = true; });
    settle([&] { return finished; });
}

void ModelHarness::enableSync(bool allowInteraction) {
    bool finished = false;
    model->enableSync(allowInteraction, [&] { finished = true; });
    settle([&] { return finished; });
}

// The fake launcher only holds the flag; refreshGameState makes the model look at it now.
void ModelHarness::setGameRunning(bool running) {
    launcher->running = running;
    model->refreshGameState();
}

}  // namespace vq::testing
