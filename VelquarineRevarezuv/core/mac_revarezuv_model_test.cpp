/*
 * Drives MacRevarezuvModel through its options: a QSettings file in a temporary folder, a fake
 * game launcher, a scripted capture action, a fixed clock and short live-reading and capture-file
 * intervals. Each test builds a model with makeModel and queues results or errors on the scripted
 * capture. It then calls captureNow, startLiveReading or watchCaptureFile and polls with waitUntil
 * until the asynchronous work has landed. Assertions read back the snapshot, the status and error
 * sentences, the capture file on disk and the mailbox reply. The capture-file watch is observed
 * through its captureFilePassed signal, so a test can tell when a whole pass has run after a
 * write.
 */
#include "core/mac_revarezuv_model.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QSettings>
#include <QSignalSpy>

#include <fstream>
#include <thread>

#include "account/account_coding.hpp"
#include "account/account_snapshot_error.hpp"
#include "account/equipped_stats_calculator.hpp"
#include "core/testing/core_testing.hpp"
#include "reader/reader_error.hpp"
#include "snapshot_mailbox.hpp"
#include "testing/capture_fixtures.hpp"
#include "testing/testing.hpp"

namespace vq {
namespace mac_revarezuv_model_test {

using raid::reader::ReaderError;
using testing::captureOf;
using testing::waitUntil;

constexpr const char* kFailedStatus =
    "Couldn\u2019t refresh your account. Open RAID in Plarium Play, let your account load, then try again.";

// A missing file leaves the stream failed, so the iterator range is empty and the result is an
// empty string. That lets the failure test compare the file before and after without checking that
// it exists first.
std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary ofstream is closed at the end of the full expression, so the bytes are on disk
// before the caller starts waiting for the watch to pick them up.
void writeText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

class ModelTest : public ::testing::Test {
protected:
    // The sync switch is stored before construction, so the model finds it in settings when it is
    // built. Every model writes its capture file inside the temporary folder and uses the fixed
    // capture time. It polls fast, with 20 ms between live readings and 10 ms between file passes,
    // which keeps every wait short. The shared launcher and scripted capture let a test steer the
    // model after creation.
    std::unique_ptr<MacRevarezuvModel> makeModel(bool syncEnabled = false) {
        settings.setValue(kSyncEnabledKey, syncEnabled);
        MacRevarezuvModelOptions options;
        options.preferences = &settings;
        options.gameLauncher = launcher;
        options.captureAccount = capture.action();
        options.sourceURL = folder / "app" / "account.json";
        options.now = [] { return raid::testing::kCaptureNow; };
        options.liveReadingInterval = std::chrono::milliseconds(20);
        options.captureFileInterval = std::chrono::milliseconds(10);
        return std::make_unique<MacRevarezuvModel>(std::move(options));
    }

    // Runs one capture to its end.
    static void captureOnce(MacRevarezuvModel& model) {
        // Set by the completion callback. Because ASSERT_TRUE inside a helper only returns from
        // the helper, a timeout marks the test failed, but the caller's next lines still run.
        bool finished = false;
        model.captureNow([&] { finished = true; });
        ASSERT_TRUE(waitUntil([&] { return finished; }));
    }

    // Writes the capture file and waits until the watch has passed over it twice.
    static void writeWatched(MacRevarezuvModel& model, const QSignalSpy& passes, const std::string& bytes) {
        writeText(model.sourceURL(), bytes);
        // Passes are counted before the write. A pass may already be under way when the write
        // lands, so only the second new pass is certain to have started after the file was
        // complete.
        const int seen = int(passes.count());
        ASSERT_TRUE(waitUntil([&] { return passes.count() >= seen + 2; }));
    }

    // Declared first, so it is destroyed last, after settings has finished with the ini file
    // inside it.
    raid::testing::TemporaryDirectory folder;
    // INI-format settings stored in the temporary folder keep every test apart from real
    // preferences and from the other tests.
    QSettings settings{QString::fromStdString((folder / "settings.ini").string()), QSettings::IniFormat};
    // Shared with each model. Setting running, openFailure or whileOpening here changes what the
    // model sees from then on.
    std::shared_ptr<testing::FakeGameLauncher> launcher = std::make_shared<testing::FakeGameLauncher>();
    // Returns the queued results and errors in order each time the model runs its capture action,
    // and calls() counts those runs. hold() makes the next capture block until release(), and
    // waiting() reports when the model is blocked there.
    testing::ScriptedCapture capture;
};

// A stored true switch is reported but sync does not start. With the game running, the first
// status invites a reading. No capture, live reading or file watch runs until one is asked for.
TEST_F(ModelTest, CreationStartsNothingAndReadsTheStoredSwitchAndTheGame) {
    launcher->running = true;
    const auto model = makeModel(true);
    EXPECT_TRUE(model->isSyncEnabled());
    EXPECT_FALSE(model->isSyncRunning());
    EXPECT_FALSE(model->connectionCode());
    EXPECT_TRUE(model->isRAIDRunning());
    EXPECT_EQ(model->readerStatus(), "Open RAID and start reading your account.");
    EXPECT_FALSE(model->isLiveReading());
    EXPECT_FALSE(model->isWatchingCaptureFile());
    EXPECT_EQ(capture.calls(), 0);
}

// Without a sourceURL option, the account file lies under XDG_DATA_HOME in a folder named after
// the program.
TEST(ModelSourceURL, IsTheAccountFileOfTheApplicationFolder) {
    raid::testing::TemporaryDirectory folder;
    QSettings settings(QString::fromStdString((folder / "s.ini").string()), QSettings::IniFormat);
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(folder.path().string()));
    MacRevarezuvModelOptions options;
    options.preferences = &settings;
    options.gameLauncher = std::make_shared<testing::FakeGameLauncher>();
    // Throws if it is ever run, which shows that resolving the path needs no capture.
    options.captureAccount = [](const std::stop_token&) -> raid::AccountSnapshot { throw std::runtime_error("unused"); };
    const MacRevarezuvModel model(std::move(options));
    // The variable is unset before sourceURL is read, so the check that follows only passes if the
    // path was fixed at construction.
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(model.sourceURL(), folder / "Velquarine Revarezuv" / "account.json");
    EXPECT_FALSE(std::filesystem::exists(folder / "Velquarine Revarezuv"));   // not made at creation
}

// One successful capture must reach three places: the model's snapshot, the account file on disk
// and the mailbox's current reply, which carries no message.
TEST_F(ModelTest, ACaptureIsWrittenAppliedAndPublished) {
    launcher->running = true;
    const auto model = makeModel();
    auto snapshot = raid::testing::smallCapture();
    capture.push(snapshot);
    captureOnce(*model);

    ASSERT_TRUE(model->snapshot());
    EXPECT_EQ(*model->snapshot(), snapshot);
    EXPECT_FALSE(model->isCapturing());
    EXPECT_FALSE(model->captureError());
    // The count in the middle of the sentence depends on the capture, so only its fixed start and
    // end are checked.
    EXPECT_THAT(model->readerStatus(), ::testing::StartsWith("Live roster and builds captured. Main-form equipped "
                                                             "totals calculated for "));
    EXPECT_THAT(model->readerStatus(), ::testing::EndsWith(
        " copies. Area bonuses, leader auras and battle effects are excluded."));
    // The file is decoded with kCaptureNow, the same time the model was given, so the round trip
    // compares equal to the pushed snapshot.
    EXPECT_EQ(raid::AccountCoding::decode(readText(model->sourceURL()), raid::testing::kCaptureNow), snapshot);
    const auto reply = model->mailbox()->currentReply();
    ASSERT_TRUE(reply.snapshot);
    EXPECT_EQ(reply.snapshot->snapshot(), snapshot);
    EXPECT_FALSE(reply.message);
}

// The count in the status covers only champion copies that keep statInputs and whose totals
// include all eight stats.
TEST_F(ModelTest, CountsOnlyCopiesWithStatInputsAndAllEightStats) {
    launcher->running = true;
    const auto model = makeModel();
    auto complete = raid::testing::smallCapture();
    complete.champions = {raid::testing::plainCalculatedCopy()};
    // Totals from the equipment-scope calculator make the single copy complete.
    complete.champions[0].stats =
        raid::EquippedStatsCalculator::calculate(complete.champions[0], raid::StatCalculationScope::equipment).totals;
    // Without inputs the totals are only what the game displayed, however complete.
    auto withoutInputs = complete;
    // A distinct revision names the case in SCOPED_TRACE and makes the second capture differ from
    // the first.
    withoutInputs.revision = "no inputs";
    withoutInputs.champions[0].statInputs.reset();
    const struct {
        const raid::AccountSnapshot* capture;
        const char* count;
    } cases[] = {{&complete, "1"}, {&withoutInputs, "0"}};
    // Both captures go through the same model in turn. The complete copy counts 1, and the same
    // copy without inputs counts 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capture->revision);
        capture.push(*c.capture);
        captureOnce(*model);
        EXPECT_EQ(model->captureError(), std::nullopt);
        EXPECT_THAT(model->readerStatus(), ::testing::HasSubstr(std::string("calculated for ") + c.count + " copies."));
    }
}

// With the launcher reporting no game, captureNow finishes without running the capture action and
// sets the game-required flag.
TEST_F(ModelTest, WithoutTheGameNoCaptureRunsUntilTheGameIsSeenAgain) {
    const auto model = makeModel();
    captureOnce(*model);
    EXPECT_EQ(capture.calls(), 0);
    EXPECT_TRUE(model->captureRequiresGame());
    EXPECT_EQ(model->captureError(), "Open RAID through Plarium Play, then check again.");
    EXPECT_EQ(model->readerStatus(),
              "RAID isn\u2019t running. Open Plarium Play, select RAID: Shadow Legends and click Play.");

    launcher->running = true;
    // Once the launcher reports the game, refreshGameState clears the flag and the error and moves
    // the status on.
    model->refreshGameState();
    EXPECT_TRUE(model->isRAIDRunning());
    EXPECT_FALSE(model->captureRequiresGame());
    EXPECT_FALSE(model->captureError());
    EXPECT_EQ(model->readerStatus(), "RAID is running. Let your account finish loading, then read your account.");
}

// For each failure, a fresh model first captures successfully and then fails. The earlier snapshot
// and the file's bytes must both stay. Only the game-not-running failure flags the game as
// required and marks it as not running.
TEST_F(ModelTest, EachFailureClassSetsItsSentenceAndKeepsTheLastCapture) {
    const auto future = [] {
        // Dated 10000 s after the model's clock, so the capture action itself succeeds and only
        // the file write refuses it.
        auto s = captureOf("raid:a", "late", raid::testing::kCaptureNow + 10000);   // refused by the writer
        return s;
    }();
    const struct {
        const char* name;
        std::function<void(testing::ScriptedCapture&)> queue;
        std::string captureError;
        std::string status;
        bool gameFlagsSet;
    } cases[] = {
        {"game not running", [](auto& c) { c.pushError([] { throw ReaderError::gameNotRunning(); }); },
         "Open RAID through Plarium Play, then check again.", kFailedStatus, true},
        {"other reader error", [](auto& c) { c.pushError([] { throw ReaderError::changingAccount(); }); },
         ReaderError::changingAccount().what(), kFailedStatus, false},
        {"any other error", [](auto& c) { c.pushError([] { throw std::runtime_error("disk on fire"); }); },
         "disk on fire", kFailedStatus, false},
        {"capture file write", [&](auto& c) { c.push(future); }, "", kFailedStatus, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        launcher->running = true;
        const auto model = makeModel();
        const auto first = raid::testing::smallCapture();
        capture.push(first);
        captureOnce(*model);
        const std::string fileBefore = readText(model->sourceURL());

        c.queue(capture);
        captureOnce(*model);
        EXPECT_EQ(model->snapshot(), first);
        EXPECT_EQ(readText(model->sourceURL()), fileBefore);
        ASSERT_TRUE(model->captureError());
        // The write failure's wording is not pinned down, so an empty expected string only checks
        // that some error is set.
        if (!c.captureError.empty()) {
            EXPECT_EQ(*model->captureError(), c.captureError);
        }
        EXPECT_EQ(model->readerStatus(), c.status);
        EXPECT_EQ(model->captureRequiresGame(), c.gameFlagsSet);
        EXPECT_EQ(model->isRAIDRunning(), !c.gameFlagsSet);
        EXPECT_FALSE(model->isCapturing());
    }
}

// A process-access refusal ends the live loop and sets readerNeedsAuthorization. Spinning 80 ms,
// four live intervals, still leaves a single capture call. A later captureNow clears the flag at
// once, before its attempt finishes.
TEST_F(ModelTest, RefusedAccessPausesLiveReadingUntilTheNextAttempt) {
    launcher->running = true;
    const auto model = makeModel();
    capture.pushError([] { throw ReaderError::processAccess(1); });
    model->startLiveReading();
    ASSERT_TRUE(waitUntil([&] { return model->readerNeedsAuthorization(); }));
    EXPECT_FALSE(model->isLiveReading());
    EXPECT_EQ(model->captureError(), std::string(ReaderError::processAccess(1).what()));
    EXPECT_EQ(model->readerStatus(), "Reading paused because Linux didn\u2019t allow access to RAID. Start reading "
                                     "again when you\u2019re ready to retry.");
    testing::spin(80);   // several intervals: the loop has ended
    EXPECT_EQ(capture.calls(), 1);

    capture.push(raid::testing::smallCapture());
    bool finished = false;
    model->captureNow([&] { finished = true; });
    EXPECT_FALSE(model->readerNeedsAuthorization());   // cleared as the attempt starts
    ASSERT_TRUE(waitUntil([&] { return finished; }));
    EXPECT_TRUE(model->snapshot());
}

// The queue holds a success, a failure and a success. Reaching r3 shows the loop kept going past
// the failure, and after the pause the call count must not move.
TEST_F(ModelTest, LiveReadingCapturesAgainAfterEachIntervalAndFailuresKeepItOn) {
    launcher->running = true;
    const auto model = makeModel();
    capture.push(captureOf("raid:a", "r1", 1754000000));
    capture.pushError([] { throw ReaderError::changingAccount(); });
    capture.push(captureOf("raid:a", "r3", 1754000010));
    model->startLiveReading();
    model->startLiveReading();   // a second start changes nothing
    ASSERT_TRUE(waitUntil([&] { return model->snapshot() && model->snapshot()->revision == "r3"; }));
    EXPECT_TRUE(model->isLiveReading());
    model->pauseLiveReading();
    EXPECT_FALSE(model->isLiveReading());
    // Taken right after pausing. Any call during the spin would mean the loop outlived the pause.
    const int calls = capture.calls();
    testing::spin(80);
    EXPECT_EQ(capture.calls(), calls);
}

// hold() blocks the second capture inside the action, so the model is caught mid-capture. A second
// captureNow then changes nothing, and pausing drops r2 while keeping r1.
TEST_F(ModelTest, PausingDuringACaptureKeepsTheLastOneAndSaysSo) {
    launcher->running = true;
    const auto model = makeModel();
    const auto first = captureOf("raid:a", "r1", 1754000000);
    capture.push(first);
    captureOnce(*model);

    capture.hold();
    capture.push(captureOf("raid:a", "r2", 1754000010));
    model->startLiveReading();
    ASSERT_TRUE(waitUntil([&] { return capture.waiting(); }));
    EXPECT_TRUE(model->isCapturing());
    const std::string status = model->readerStatus();
    model->captureNow();   // in flight: nothing changes
    EXPECT_EQ(model->readerStatus(), status);

    model->pauseLiveReading();
    // The status and the kept snapshot are checked only once no capture is in flight.
    ASSERT_TRUE(waitUntil([&] { return !model->isCapturing(); }));
    EXPECT_EQ(model->readerStatus(), "Reading paused. The last successful capture was kept.");
    EXPECT_EQ(model->snapshot(), first);
    EXPECT_FALSE(model->captureError());
}

// The released capture is written to the file, but while the test polls with sleep_for no Qt
// events run, so it is never applied. Pausing then leaves the snapshot empty, and starting the
// watch later brings the written capture in from the file.
TEST_F(ModelTest, ACaptureWrittenJustBeforeAPauseComesInThroughTheWatch) {
    launcher->running = true;
    const auto model = makeModel();
    const auto written = captureOf("raid:a", "r1", 1754000000);
    capture.push(written);
    capture.hold();
    model->startLiveReading();
    ASSERT_TRUE(waitUntil([&] { return capture.waiting(); }));
    capture.release();
    // The GUI thread does not run here, so the capture is written but not yet applied.
    for (int i = 0; i < 5000 && !std::filesystem::exists(model->sourceURL()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Up to about 5 s of 1 ms sleeps. Failing here means the capture was never written.
    ASSERT_TRUE(std::filesystem::exists(model->sourceURL()));
    model->pauseLiveReading();
    ASSERT_TRUE(waitUntil([&] { return !model->isCapturing(); }));
    EXPECT_FALSE(model->snapshot());
    EXPECT_EQ(model->readerStatus(), "Reading paused. The last successful capture was kept.");

    model->watchCaptureFile();
    ASSERT_TRUE(waitUntil([&] { return model->snapshot() == written; }));
}

// The watch starts with the folder present but no file, and two passes over nothing change
// nothing. Every later write goes through writeWatched, so each check runs after a full pass.
TEST_F(ModelTest, TheWatchAppliesNewCapturesAndRefusesSampleAndOlderOnes) {
    const auto model = makeModel();
    std::filesystem::create_directories(model->sourceURL().parent_path());
    QSignalSpy applied(model.get(), &MacRevarezuvModel::snapshotChanged);
    QSignalSpy errors(model.get(), &MacRevarezuvModel::captureErrorChanged);
    QSignalSpy passes(model.get(), &MacRevarezuvModel::captureFilePassed);
    const auto write = [&](const raid::AccountSnapshot& s) { writeWatched(*model, passes, raid::AccountCoding::encode(s)); };

    model->watchCaptureFile();
    ASSERT_TRUE(waitUntil([&] { return passes.count() >= 2; }));   // no file: nothing happens
    EXPECT_FALSE(model->snapshot());
    EXPECT_FALSE(model->captureError());

    const auto current = captureOf("raid:a", "r2", 1754000050);
    write(current);
    EXPECT_EQ(model->snapshot(), current);
    EXPECT_EQ(model->readerStatus(), "Valid capture from " + current.source + ".");
    EXPECT_EQ(model->mailbox()->currentReply().snapshot->snapshot(), current);

    write(current);   // the same bytes again
    // snapshotChanged counts applications, and rewriting identical bytes must not add one.
    EXPECT_EQ(applied.count(), 1);

    // Each refusal keeps the current capture. The older and same-dated cases refuse a capture of
    // the same account dated no later than the current one. A sample is refused even though it is
    // newer (1754000090 > 1754000050).
    const struct {
        const char* name;
        raid::AccountSnapshot capture;
        const char* sentence;
    } refusals[] = {
        {"older", captureOf("raid:a", "r1", 1754000000),
         "The reader published an older capture. Keeping the last valid one."},
        {"same date", captureOf("raid:a", "r1b", 1754000050),
         "The reader published an older capture. Keeping the last valid one."},
        {"sample", [] { auto s = captureOf("raid:a", "s", 1754000090); s.isSample = true; return s; }(),
         "This file contains sample data. Read your RAID account to replace it."},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.name);
        write(r.capture);
        EXPECT_EQ(model->snapshot(), current);
        EXPECT_EQ(model->captureError(), r.sentence);
    }

    const auto otherAccount = captureOf("raid:b", "b1", 1753000000);   // older, but another account
    write(otherAccount);
    EXPECT_EQ(model->snapshot(), otherAccount);
    EXPECT_FALSE(model->captureError());

    // A broken file raises the same error at every pass. Waiting for 20 passes at 10 ms each shows
    // that captureErrorChanged fires only once.
    const int errorSignals = errors.count();
    writeText(model->sourceURL(), "{ not json");
    ASSERT_TRUE(waitUntil([&] { return passes.count() >= 20; }));
    EXPECT_TRUE(model->captureError());
    EXPECT_EQ(errors.count(), errorSignals + 1);   // the same sentence at every pass notifies once
    EXPECT_EQ(model->snapshot(), otherAccount);

    model->stopCaptureFileWatch();
    EXPECT_FALSE(model->isWatchingCaptureFile());
}

// The good file put back after a faulty one holds the capture already applied: the fault's
// sentence goes, and nothing is applied or announced again.
TEST_F(ModelTest, TheWatchClearsTheFilesFaultOnceTheFileIsGoodAgain) {
    launcher->running = true;
    const auto model = makeModel();
    std::filesystem::create_directories(model->sourceURL().parent_path());
    QSignalSpy applied(model.get(), &MacRevarezuvModel::snapshotChanged);
    QSignalSpy statuses(model.get(), &MacRevarezuvModel::readerStatusChanged);
    QSignalSpy passes(model.get(), &MacRevarezuvModel::captureFilePassed);
    const auto write = [&](const std::string& bytes) { writeWatched(*model, passes, bytes); };
    const auto good = captureOf("raid:a", "r2", 1754000050);
    const std::string goodBytes = raid::AccountCoding::encode(good);
    model->watchCaptureFile();
    write(goodBytes);
    ASSERT_EQ(model->snapshot(), good);
    // The reply taken before the faults. Finding it unchanged after each repair shows nothing was
    // published again.
    const auto reply = model->mailbox()->currentReply().snapshot;

    auto sample = captureOf("raid:a", "s", 1754000090);
    sample.isSample = true;
    const struct {
        const char* name;
        std::string bytes;
    } faults[] = {
        {"sample", raid::AccountCoding::encode(sample)},
        {"older", raid::AccountCoding::encode(captureOf("raid:a", "r1", 1754000000))},
        {"corrupt", "{ not json"},
    };
    // Each fault is followed by the good bytes. The error from the file clears, but
    // snapshotChanged stays at 1 and readerStatusChanged does not fire.
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.name);
        write(fault.bytes);
        ASSERT_TRUE(model->captureError());
        EXPECT_TRUE(model->captureErrorFromFile());
        // Taken after the fault, so only changes caused by the repair are counted.
        const int statusChanges = statuses.count();
        write(goodBytes);
        EXPECT_FALSE(model->captureError());
        EXPECT_FALSE(model->captureErrorFromFile());
        EXPECT_EQ(applied.count(), 1);
        EXPECT_EQ(statuses.count(), statusChanges);
        EXPECT_EQ(model->mailbox()->currentReply().snapshot, reply);
    }

    // A failed reading is no fault of the file: a good read of the held capture leaves it shown.
    capture.pushError([] { throw std::runtime_error("disk on fire"); });
    // A failing capture action sets an error that is not marked as coming from the file.
    captureOnce(*model);
    EXPECT_FALSE(model->captureErrorFromFile());
    // The added newline changes the bytes, so the watch reads the file again and finds the capture
    // it already holds.
    write(goodBytes + "\n");
    EXPECT_EQ(model->captureError(), "disk on fire");

    // Nor when its sentence is the one the file was refused with before.
    write(raid::AccountCoding::encode(sample));
    const std::string refusal = model->captureError().value_or("");
    ASSERT_TRUE(model->captureErrorFromFile());
    // The capture failure repeats the file's refusal word for word, so only the from-file flag,
    // not the text, tells the two apart.
    capture.pushError([&] { throw std::runtime_error(refusal); });
    captureOnce(*model);
    EXPECT_EQ(model->captureError(), refusal);
    EXPECT_FALSE(model->captureErrorFromFile());
    write(goodBytes);
    EXPECT_EQ(model->captureError(), refusal);
}

// apply() puts a sample in directly. A real capture older than it (1753000000 < 1754000050) is
// still taken by the watch, because the sample's date does not hold it back.
TEST_F(ModelTest, TheWatchLetsASampleCaptureBeReplacedWhateverItsDate) {
    const auto model = makeModel();
    auto sample = captureOf("raid:a", "s1", 1754000050);
    sample.isSample = true;
    model->apply(sample);
    EXPECT_EQ(model->readerStatus(), "Test data only. No RAID account has been read.");
    std::filesystem::create_directories(model->sourceURL().parent_path());
    const auto real = captureOf("raid:a", "r0", 1753000000);
    writeText(model->sourceURL(), raid::AccountCoding::encode(real));
    model->watchCaptureFile();
    ASSERT_TRUE(waitUntil([&] { return model->snapshot() == real; }));
}

// whileOpening keeps the fake launcher's first open in progress while a second call is made, and
// only one open reaches the launcher. Setting openFailure afterwards shows how a launcher error
// becomes gameLaunchError.
TEST_F(ModelTest, OpeningPlariumPlayReportsFailuresAndStartsOneLaunchAtATime) {
    const auto model = makeModel();
    // Atomic because the launcher's wait loop reads it on another thread while this thread sets
    // it. If the loop ran on this thread, letGo would never be set.
    std::atomic<bool> letGo{false};
    launcher->whileOpening = [&] {
        while (!letGo) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    bool finished = false;
    model->openPlariumPlay([&] { finished = true; });
    model->openPlariumPlay();
    EXPECT_TRUE(model->isOpeningPlariumPlay());
    letGo = true;
    ASSERT_TRUE(waitUntil([&] { return finished; }));
    EXPECT_EQ(launcher->opens, 1);
    EXPECT_FALSE(model->isOpeningPlariumPlay());
    EXPECT_FALSE(model->gameLaunchError());

    launcher->openFailure = "no such file";
    finished = false;
    model->openPlariumPlay([&] { finished = true; });
    ASSERT_TRUE(waitUntil([&] { return finished; }));
    // The launcher's reason appears in parentheses inside the model's own sentence.
    EXPECT_EQ(model->gameLaunchError(),
              "Plarium Play couldn\u2019t be opened. Its program could not be started (no such file).");
}

}  // namespace mac_revarezuv_model_test
}  // namespace vq
