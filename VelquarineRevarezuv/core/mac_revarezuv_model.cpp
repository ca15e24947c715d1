/*
 * A Qt model that ties four activities together on its own thread. These are live reads of the
 * game account, a periodic watch of the account capture file, opening the game's launcher, and the
 * phone-sync server. Blocking work is posted to one of three workers, and each result comes back
 * through lifeline_->post, so model state is only touched on the model's thread. Generation
 * numbers (loopCount_/liveLoop_, watch_) and identity checks on server_ and pairing_ make
 * callbacks from a stopped loop, watch or server do nothing. The reader and the watch share
 * snapshot_, captureError_ and readerStatus_, with apply as the single place a capture enters the
 * model.
 */
#include "core/mac_revarezuv_model.hpp"

#include <QSettings>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <system_error>
#include <utility>

#include "account/account_snapshot_error.hpp"
#include "common/application_folder.hpp"
#include "core/live_capture_action.hpp"
#include "core/local_host_name.hpp"
#include "core/mac_game_launcher.hpp"
#include "core/serial_worker.hpp"
#include "mac_connection.hpp"
#include "reader/cancellation.hpp"
#include "reader/reader_error.hpp"
#include "reader/readers/account_capture_file.hpp"
#include "snapshot_mailbox.hpp"
#include "sync_records.hpp"

namespace vq {

namespace fs = std::filesystem;
using raid::reader::ReaderError;

namespace {

constexpr const char* kInitialStatus = "Open RAID and start reading your account.";
constexpr const char* kNotRunningStatus =
    "RAID isn\u2019t running. Open Plarium Play, select RAID: Shadow Legends and click Play.";
constexpr const char* kReadingStatus = "Reading the RAID account. Keep RAID open.";
constexpr const char* kPausedStatus = "Reading paused. The last successful capture was kept.";
constexpr const char* kRefusedStatus =
    "Reading paused because Linux didn\u2019t allow access to RAID. Start reading again when you\u2019re ready to retry.";
constexpr const char* kFailedStatus =
    "Couldn\u2019t refresh your account. Open RAID in Plarium Play, let your account load, then try again.";
constexpr const char* kRunningAgainStatus = "RAID is running. Let your account finish loading, then read your account.";
constexpr const char* kSampleStatus = "Test data only. No RAID account has been read.";
constexpr const char* kSampleFileSentence = "This file contains sample data. Read your RAID account to replace it.";
constexpr const char* kOlderCaptureSentence = "The reader published an older capture. Keeping the last valid one.";
constexpr const char* kLaunchFailedPrefix = "Plarium Play couldn\u2019t be opened. ";
constexpr const char* kNoSyncSentence = "Phone sync is not available in this build.";

std::string sentenceOf(const std::exception& error) { return error.what(); }

// When no application folder path is available, the relative folder name is used instead, so the
// file resolves against the working directory.
fs::path defaultSourceURL() {
    const auto folder = raid::applicationFolderPath();
    return (folder ? *folder : fs::path(raid::kApplicationFolderName)) / "account.json";
}

// Copies whose main-form equipped totals were calculated: stat inputs and all eight stats.
std::int64_t calculatedCopies(const raid::AccountSnapshot& snapshot) {
    // A copy that lacks stat inputs, or has fewer than all eight stat values, is not counted.
    std::int64_t count = 0;
    for (const auto& copy : snapshot.champions)
        if (copy.statInputs && copy.stats.presentValues().size() == 8) ++count;
    return count;
}

}  // namespace

// Carries one capture's result from the reader worker back to the model thread. It holds a
// snapshot on success, the cancelled flag, or a sentence. readerKind is set only for ReaderError,
// so a plain exception leaves it empty.
struct MacRevarezuvModel::CaptureOutcome {
    std::optional<raid::AccountSnapshot> snapshot;
    bool cancelled = false;
    std::optional<ReaderError::Kind> readerKind;
    std::string sentence;
};

// Setting a field to the value it already holds emits nothing, so repeated identical statuses
// never notify the view.
template <class T>
void MacRevarezuvModel::assign(T& field, T value, void (MacRevarezuvModel::*signal)()) {
    if (field == value) return;
    field = std::move(value);
    Q_EMIT(this->*signal)();
}

void MacRevarezuvModel::setCaptureError(std::optional<std::string> sentence, bool fromFile) {
    // The file flag is only kept alongside a sentence, so clearing the error always clears the
    // flag as well. The signal is emitted once when either the sentence or the flag differs.
    fromFile = fromFile && sentence;
    if (captureError_ == sentence && captureErrorFromFile_ == fromFile) return;
    captureError_ = std::move(sentence);
    captureErrorFromFile_ = fromFile;
    Q_EMIT captureErrorChanged();
}

MacRevarezuvModel::MacRevarezuvModel(MacRevarezuvModelOptions options, QObject* parent)
    : QObject(parent),
      options_(std::move(options)),
      lifeline_(std::make_shared<Lifeline>(this)),
      readerStatus_(kInitialStatus),
      mailbox_(std::make_shared<vqsync::SnapshotMailbox>()),
      readerWorker_(std::make_unique<SerialWorker>("RAID reader")),
      monitorWorker_(std::make_unique<SerialWorker>("capture file")),
      taskWorker_(std::make_unique<SerialWorker>("model tasks")) {
    // The defaults are filled in before the monitor is built at the next step, so the monitor
    // receives the same clock as the rest of the model.
    if (!options_.now) options_.now = raid::currentCaptureTime;
    if (!options_.hostName) options_.hostName = localHostName;
    captureFiles_ = std::make_shared<MacCaptureFileMonitor>(options_.now);
    captureAccount_ = options_.captureAccount ? options_.captureAccount : liveCaptureAction();
    gameLauncher_ = options_.gameLauncher ? options_.gameLauncher : std::make_shared<MacGameLauncher>();
    // The initial running state is asked of the launcher synchronously, on the constructing
    // thread.
    isRAIDRunning_ = gameLauncher_->isRAIDRunning();
    if (options_.preferences) isSyncEnabled_ = options_.preferences->value(kSyncEnabledKey, false).toBool();
    sourceURL_ = options_.sourceURL ? *options_.sourceURL : defaultSourceURL();
    codeExpiry_.setSingleShot(true);
    codeExpiry_.setTimerType(Qt::PreciseTimer);
    // When a connection code's enrollment expires, the timer rebuilds the code with a fresh token.
    connect(&codeExpiry_, &QTimer::timeout, this, &MacRevarezuvModel::refreshConnectionCode);
}

MacRevarezuvModel::~MacRevarezuvModel() {
    // Closing the lifeline first keeps results queued by workers from reaching the model while it
    // is being torn down. The stop requests then let a running capture or file read end early, so
    // the joins below do not wait for them.
    lifeline_->close();
    if (captureStop_) captureStop_->request_stop();
    if (watchStop_) watchStop_->request_stop();
    // The workers join before the server goes, so no start is still binding it.
    readerWorker_.reset();
    monitorWorker_.reset();
    taskWorker_.reset();
    if (server_) server_->stop();
}

// --- reading ---------------------------------------------------------------------------------

void MacRevarezuvModel::captureNow(std::function<void()> done) { capture(false, std::move(done)); }

void MacRevarezuvModel::capture(bool fromLoop, std::function<void()> done) {
    // A second request while a capture runs starts nothing, but its done callback still runs, so
    // callers waiting on it are never left hanging.
    if (isCapturing_) {
        if (done) done();
        return;
    }
    assign(readerNeedsAuthorization_, false, &MacRevarezuvModel::readerNeedsAuthorizationChanged);
    refreshGameState();
    // Without a running game nothing is posted: the error and status are set at once, and
    // captureRequiresGame_ lets refreshGameState clear them later.
    if (!isRAIDRunning_) {
        assign(captureRequiresGame_, true, &MacRevarezuvModel::captureRequiresGameChanged);
        setCaptureError(ReaderError::gameNotRunning().what());
        assign(readerStatus_, std::string(kNotRunningStatus), &MacRevarezuvModel::readerStatusChanged);
        if (done) done();
        return;
    }
    assign(isCapturing_, true, &MacRevarezuvModel::isCapturingChanged);
    setCaptureError(std::nullopt);
    assign(readerStatus_, std::string(kReadingStatus), &MacRevarezuvModel::readerStatusChanged);

    // A capture the loop started stops with the loop; any other only when the model goes.
    captureStop_.emplace();
    captureFromLoop_ = fromLoop;
    // The action, file path and clock are copied into the task, so the worker reads no model
    // field. `this` is only used inside the lifeline post, on the model thread.
    readerWorker_->post([this, lifeline = lifeline_, action = captureAccount_, stop = captureStop_->get_token(),
                         file = sourceURL_, now = options_.now, done = std::move(done)]() mutable {
        CaptureOutcome outcome;
        try {
            raid::AccountSnapshot snapshot = action(stop);
            // A stop that arrives while the action runs throws Cancelled here, even when the
            // action returned a snapshot, so a paused capture is never written to the file.
            raid::reader::throwIfCancelled(stop);
            // Once started the write runs to its end; the file is replaced atomically.
            raid::reader::AccountCaptureFile::write(snapshot, file, now());
            outcome.snapshot = std::move(snapshot);
        } catch (const raid::reader::Cancelled&) {
            outcome.cancelled = true;
        } catch (const ReaderError& error) {
            outcome.readerKind = error.kind();
            outcome.sentence = error.what();
        } catch (const std::exception& error) {
            outcome.sentence = sentenceOf(error);
        }
        lifeline->post([this, outcome = std::move(outcome), done = std::move(done)]() mutable {
            finishCapture(std::move(outcome), std::move(done));
        });
    });
}

void MacRevarezuvModel::finishCapture(CaptureOutcome outcome, std::function<void()> done) {
    // A pause that came after the write still keeps this capture out of the model; the watch
    // applies it from the file.
    if (outcome.snapshot && captureStop_ && captureStop_->stop_requested()) outcome.cancelled = true;
    if (outcome.cancelled) {
        assign(readerStatus_, std::string(kPausedStatus), &MacRevarezuvModel::readerStatusChanged);
    } else if (outcome.snapshot) {
        apply(*outcome.snapshot);
        assign(readerStatus_,
               "Live roster and builds captured. Main-form equipped totals calculated for " +
                   std::to_string(calculatedCopies(*outcome.snapshot)) +
                   " copies. Area bonuses, leader auras and battle effects are excluded.",
               &MacRevarezuvModel::readerStatusChanged);
    } else {
        // Marking the game as not running makes a later refreshGameState that finds it again clear
        // this error and show the running-again status.
        if (outcome.readerKind == ReaderError::Kind::gameNotRunning) {
            assign(isRAIDRunning_, false, &MacRevarezuvModel::isRAIDRunningChanged);
            assign(captureRequiresGame_, true, &MacRevarezuvModel::captureRequiresGameChanged);
        }
        setCaptureError(outcome.sentence);
        if (outcome.readerKind == ReaderError::Kind::processAccess) {
            // A refused process access stops the loop so it does not keep retrying. A manual
            // capture is not affected, since pauseLiveReading only stops loop captures.
            pauseLiveReading();
            assign(readerNeedsAuthorization_, true, &MacRevarezuvModel::readerNeedsAuthorizationChanged);
            assign(readerStatus_, std::string(kRefusedStatus), &MacRevarezuvModel::readerStatusChanged);
        } else {
            assign(readerStatus_, std::string(kFailedStatus), &MacRevarezuvModel::readerStatusChanged);
        }
    }
    // The state is cleared before done runs, so a done that starts the next capture is not refused
    // as busy.
    captureStop_.reset();
    captureFromLoop_ = false;
    assign(isCapturing_, false, &MacRevarezuvModel::isCapturingChanged);
    if (done) done();
}

void MacRevarezuvModel::startLiveReading() {
    if (liveLoop_) return;
    assign(isLiveReading_, true, &MacRevarezuvModel::isLiveReadingChanged);
    // Linux has no process activity to hold: nothing throttles a program in the background.
    const auto loop = ++loopCount_;
    liveLoop_ = loop;
    // A zero-delay timer makes the first capture run from the event loop, not inside
    // startLiveReading.
    QTimer::singleShot(0, this, [this, loop] { runLiveReading(loop); });
}

void MacRevarezuvModel::pauseLiveReading() {
    // The flag is cleared even when no loop is running, so the view always ends up showing that
    // reading is paused.
    assign(isLiveReading_, false, &MacRevarezuvModel::isLiveReadingChanged);
    if (!liveLoop_) return;
    liveLoop_.reset();
    // Only a capture the loop started is stopped. A captureNow in progress runs to its end.
    if (captureStop_ && captureFromLoop_) captureStop_->request_stop();
}

void MacRevarezuvModel::runLiveReading(std::uint64_t loop) {
    if (liveLoop_ != loop) return;
    // When a capture is already running, capture() calls done at once, so the loop still schedules
    // its next round.
    capture(true, [this, loop] {
        if (liveLoop_ != loop) return;
        // The interval runs from the end of a capture.
        QTimer::singleShot(options_.liveReadingInterval, this, [this, loop] { runLiveReading(loop); });
    });
}

void MacRevarezuvModel::refreshGameState() {
    assign(isRAIDRunning_, gameLauncher_->isRAIDRunning(), &MacRevarezuvModel::isRAIDRunningChanged);
    // Only the not-running state that a capture set is cleared. Other capture errors stay shown.
    if (isRAIDRunning_ && captureRequiresGame_) {
        assign(captureRequiresGame_, false, &MacRevarezuvModel::captureRequiresGameChanged);
        setCaptureError(std::nullopt);
        assign(readerStatus_, std::string(kRunningAgainStatus), &MacRevarezuvModel::readerStatusChanged);
    }
}

// --- the capture file ----------------------------------------------------------------------

void MacRevarezuvModel::watchCaptureFile() {
    if (watchStop_) return;
    watchStop_.emplace();
    // watch_ numbers each watch. A pass whose number is older than watch_ ends itself, which ends
    // its timer chain.
    const auto watch = ++watch_;
    runCaptureFilePass(watch);
}

void MacRevarezuvModel::stopCaptureFileWatch() {
    if (!watchStop_) return;
    watchStop_->request_stop();
    watchStop_.reset();
    // Incrementing the number makes a pass already posted, or its pending result, stale. The stop
    // request cuts short a read in progress.
    ++watch_;
}

void MacRevarezuvModel::runCaptureFilePass(std::uint64_t watch) {
    if (watch != watch_ || !watchStop_) return;
    refreshGameState();
    // The monitor is only ever reached through tasks posted to monitorWorker_. The shared pointer
    // in the task keeps it alive even if captureFiles_ is replaced.
    monitorWorker_->post([this, lifeline = lifeline_, monitor = captureFiles_, file = sourceURL_,
                          stop = watchStop_->get_token(), watch] {
        std::optional<raid::AccountSnapshot> capture;
        std::optional<std::string> failure;
        bool cancelled = false;
        try {
            capture = monitor->read(file, stop);
        } catch (const raid::reader::Cancelled&) {
            cancelled = true;
        } catch (const std::exception& error) {
            failure = sentenceOf(error);
        }
        lifeline->post([this, watch, capture = std::move(capture), failure = std::move(failure), cancelled]() mutable {
            finishCaptureFilePass(watch, std::move(capture), std::move(failure), cancelled);
        });
    });
}

void MacRevarezuvModel::finishCaptureFilePass(std::uint64_t watch, std::optional<raid::AccountSnapshot> capture,
                                              std::optional<std::string> failure, bool cancelled) {
    // A cancelled pass belongs to a watch that has been stopped, so it neither reports nor
    // reschedules.
    if (watch != watch_ || cancelled) return;
    if (capture) {
        // A capture counts as older when it is for the same account, is not newer than the held
        // one, and has a different revision. For example, holding revision B from time 100 while
        // the file holds revision A from time 90 reports a failure instead of going back. The same
        // revision is never older; it is handled by the last branch.
        const bool older = snapshot_ && !snapshot_->isSample && snapshot_->accountID == capture->accountID &&
                           capture->capturedAt <= snapshot_->capturedAt && capture->revision != snapshot_->revision;
        if (capture->isSample)
            failure = kSampleFileSentence;
        else if (older)
            failure = kOlderCaptureSentence;
        else if (!snapshot_ || snapshot_->revision != capture->revision)
            apply(*capture);
        else if (captureErrorFromFile_)
            // The file is good again and holds the capture already applied: nothing to apply,
            // but the problem it had is gone. A failed capture's sentence stays.
            setCaptureError(std::nullopt);
    }
    // Marking the error as coming from the file lets a later pass, which finds the file good again
    // with the same revision, clear it.
    if (failure) setCaptureError(failure, true);
    Q_EMIT captureFilePassed();
    // The pass reschedules after failures too, and the interval counts from the end of each pass.
    QTimer::singleShot(options_.captureFileInterval, this, [this, watch] { runCaptureFilePass(watch); });
}

void MacRevarezuvModel::apply(const raid::AccountSnapshot& snapshot) {
    // The signal fires only when the snapshot differs. The error, the authorization flag, the
    // mailbox and the status are still refreshed on every call.
    if (snapshot_ != snapshot) {
        snapshot_ = snapshot;
        Q_EMIT snapshotChanged();
    }
    setCaptureError(std::nullopt);
    assign(readerNeedsAuthorization_, false, &MacRevarezuvModel::readerNeedsAuthorizationChanged);
    // Published whether or not sync runs, so a server started later serves it at once.
    vqsync::SyncReply reply;
    reply.snapshot = vqsync::ReplyCapture::make(snapshot);
    mailbox_->publish(std::move(reply));
    // A real capture's status names its source, for example "Valid capture from " followed by
    // snapshot.source.
    assign(readerStatus_, snapshot.isSample ? std::string(kSampleStatus) : "Valid capture from " + snapshot.source + ".",
           &MacRevarezuvModel::readerStatusChanged);
}

// --- the game launcher ----------------------------------------------------------------------

void MacRevarezuvModel::openPlariumPlay(std::function<void()> done) {
    // Only one launch runs at a time. A second request just runs its done callback.
    if (isOpeningPlariumPlay_) {
        if (done) done();
        return;
    }
    assign(isOpeningPlariumPlay_, true, &MacRevarezuvModel::isOpeningPlariumPlayChanged);
    assign(gameLaunchError_, std::optional<std::string>(), &MacRevarezuvModel::gameLaunchErrorChanged);
    taskWorker_->post([this, lifeline = lifeline_, launcher = gameLauncher_, done = std::move(done)]() mutable {
        std::optional<std::string> failure;
        try {
            launcher->openPlariumPlay();
        } catch (const std::exception& error) {
            failure = kLaunchFailedPrefix + sentenceOf(error);
        }
        lifeline->post([this, failure = std::move(failure), done = std::move(done)] {
            // On success the running state is asked again. On failure the sentence keeps
            // kLaunchFailedPrefix in front of the launcher's own message.
            if (failure)
                assign(gameLaunchError_, failure, &MacRevarezuvModel::gameLaunchErrorChanged);
            else
                refreshGameState();
            assign(isOpeningPlariumPlay_, false, &MacRevarezuvModel::isOpeningPlariumPlayChanged);
            if (done) done();
        });
    });
}

// --- phone sync -----------------------------------------------------------------------------
//
// A start runs in stages: the identity and the paired phones are read and the server is bound
// on the task worker, between them the model checks on its own thread whether the user has
// switched sync off meanwhile. Stops also run on the task worker, behind any start, so a quick
// off and on binds only once the old listener has let the port go.

namespace {

// needsApproval marks an error the backend classes as needing user interaction. Its sentence is
// left empty, so pairingNeedsApproval_ is raised instead of an error message.
struct StartFailure {
    std::string sentence;
    bool needsApproval = false;
};

StartFailure failureOf(const std::exception& error, const PhoneSyncBackend* backend) {
    const bool approval = backend && backend->isInteractionFailure(error);
    return {approval ? std::string() : sentenceOf(error), approval};
}

}  // namespace

void MacRevarezuvModel::enableSync(bool allowInteraction, std::function<void()> done) {
    // The enabled flag and the preference are set before the start finishes, so a disableSync
    // during the start is seen by the checks at each later stage.
    if (server_ || isStarting_) {
        if (done) done();
        return;
    }
    assign(isSyncEnabled_, true, &MacRevarezuvModel::isSyncEnabledChanged);
    if (options_.preferences) options_.preferences->setValue(kSyncEnabledKey, true);
    assign(isStarting_, true, &MacRevarezuvModel::isStartingChanged);

    auto backend = options_.phoneSync;
    taskWorker_->post([this, lifeline = lifeline_, backend, allowInteraction, folder = sourceURL_.parent_path(),
                       done = std::move(done)]() mutable {
        std::optional<SyncIdentity> identity;
        std::optional<StartFailure> failure;
        try {
            // The folder that holds the capture file is made private before the identity is
            // loaded. Without a backend, the kNoSyncSentence error ends the start.
            raid::ensurePrivateFolder(folder);
            if (!backend) throw std::runtime_error(kNoSyncSentence);
            identity = backend->loadIdentity(allowInteraction);
        } catch (const std::exception& error) {
            failure = failureOf(error, backend.get());
        }
        lifeline->post([this, backend, identity = std::move(identity), failure = std::move(failure),
                        done = std::move(done)]() mutable {
            if (failure) {
                failSyncStart(failure->sentence, failure->needsApproval);
                if (done) done();
                return;
            }
            // Sync was switched off while the identity was loading, so the start ends quietly
            // without an error.
            if (!isSyncEnabled_) {
                assign(isStarting_, false, &MacRevarezuvModel::isStartingChanged);
                if (done) done();
                return;
            }
            assign(pairingNeedsApproval_, false, &MacRevarezuvModel::pairingNeedsApprovalChanged);
            startSyncServer(std::move(*identity), std::move(backend), std::move(done));
        });
    });
}

void MacRevarezuvModel::startSyncServer(SyncIdentity identity, std::shared_ptr<PhoneSyncBackend> backend,
                                        std::function<void()> done) {
    // The paired phones, read from the keyring off this thread.
    taskWorker_->post([this, lifeline = lifeline_, backend, identity, done = std::move(done)]() mutable {
        std::shared_ptr<SyncPairing> pairing;
        std::optional<StartFailure> failure;
        try {
            pairing = backend->makePairing(identity);
        } catch (const std::exception& error) {
            failure = failureOf(error, backend.get());
        }
        lifeline->post([this, backend, identity = std::move(identity), pairing, failure,
                        done = std::move(done)]() mutable {
            if (failure) {
                failSyncStart(failure->sentence, failure->needsApproval);
                if (done) done();
                return;
            }
            pairing_ = pairing;
            // A revoke drops the setup token the code carries: the next one is shown at once,
            // never a code that no longer pairs.
            pairing->setEnrollmentCancelled([lifeline = lifeline_, this, which = pairing.get()] {
                lifeline->post([this, which] {
                    if (pairing_.get() == which) refreshConnectionCode();
                });
            });
            assign(pairedDevices_, pairing->pairedDevices(), &MacRevarezuvModel::pairedDevicesChanged);
            bindSyncServer(std::move(identity), std::move(backend), std::move(done));
        });
    });
}

void MacRevarezuvModel::bindSyncServer(SyncIdentity identity, std::shared_ptr<PhoneSyncBackend> backend,
                                       std::function<void()> done) {
    std::shared_ptr<SyncServerHandle> server;
    try {
        // The server reaches the model only through its lifeline, so a released model is never
        // kept alive, or called, by a server.
        server = backend->makeServer(identity, mailbox_, pairing_, [lifeline = lifeline_, this] {
            lifeline->post([this] { noteTransfer(); });
        });
    } catch (const std::exception& error) {
        const auto failure = failureOf(error, backend.get());
        failSyncStart(failure.sentence, failure.needsApproval);
        if (done) done();
        return;
    }
    // server_ is set before the start, so a disable or stop during it replaces server_, and
    // finishSyncStart then sees the mismatch.
    server_ = server;
    taskWorker_->post([this, lifeline = lifeline_, server, hostName = options_.hostName, requested = options_.syncPort,
                       identity = std::move(identity), done = std::move(done)]() mutable {
        std::uint16_t port = 0;
        std::string host;
        std::optional<std::string> failure;
        try {
            // The port the server returns, not the requested one, goes into the connection code.
            port = server->start(requested);
            host = hostName();
            if (host.empty())
                throw std::runtime_error("No local network address was found. Connect this computer to your network, then try again.");
        } catch (const std::exception& error) {
            failure = sentenceOf(error);
        }
        lifeline->post([this, server, port, host, identity = std::move(identity), failure,
                        done = std::move(done)]() mutable {
            finishSyncStart(server, port, host, identity, failure);
            if (done) done();
        });
    });
}

void MacRevarezuvModel::finishSyncStart(const std::shared_ptr<SyncServerHandle>& server, std::uint16_t port,
                                        const std::string& host, const SyncIdentity& identity,
                                        const std::optional<std::string>& failure) {
    // stopServerLater queues the stop on the task worker, behind this start, so the port is
    // released in order.
    if (!isSyncEnabled_ || server_ != server) {
        // Switched off (or stopped) while the server was starting: this one never serves.
        stopServerLater(server);
        if (server_ == server) server_.reset();
        assign(isStarting_, false, &MacRevarezuvModel::isStartingChanged);
        return;
    }
    if (failure) {
        failSyncStart(*failure, false);
        return;
    }
    try {
        // The token and its expiry come from an enrollment taken at the model's current time.
        const auto enrollment = pairing_->enrollment(options_.now());
        const auto connection =
            vqsync::MacConnection::make(host, port, identity.privateKey.publicKey().raw(), enrollment.token, true);
        publishConnectionCode(connection.code(), enrollment.expiresAt);
    } catch (const std::exception& error) {
        failSyncStart(sentenceOf(error), false);
        return;
    }
    assign(error_, std::optional<std::string>(), &MacRevarezuvModel::errorChanged);
    assign(isStarting_, false, &MacRevarezuvModel::isStartingChanged);
}

void MacRevarezuvModel::failSyncStart(const std::string& sentence, bool needsApproval) {
    // std::exchange leaves server_ empty, so each server is stopped only once.
    if (server_) stopServerLater(std::exchange(server_, nullptr));
    publishConnectionCode(std::nullopt);
    assign(pairingNeedsApproval_, needsApproval, &MacRevarezuvModel::pairingNeedsApprovalChanged);
    assign(error_, needsApproval ? std::optional<std::string>() : std::optional<std::string>(sentence),
           &MacRevarezuvModel::errorChanged);
    assign(isStarting_, false, &MacRevarezuvModel::isStartingChanged);
}

void MacRevarezuvModel::stopServerLater(std::shared_ptr<SyncServerHandle> server) {
    taskWorker_->post([server = std::move(server)] { server->stop(); });
}

void MacRevarezuvModel::publishConnectionCode(std::optional<std::string> code, double expiresAt) {
    if (code) {
        // Whole milliseconds rounded up; a timer that still finds the token alive waits again.
        const double remaining = std::ceil((expiresAt - options_.now()) * 1000);
        // For example, expiresAt 100.0004 with now 100 gives 0.4 ms, which rounds up to 1. The
        // clamp also keeps an already expired code at 1 ms and a far-off expiry within int range.
        codeExpiry_.start(int(std::clamp(remaining, 1.0, double(std::numeric_limits<int>::max()))));
    } else {
        codeExpiry_.stop();
    }
    assign(connectionCode_, std::move(code), &MacRevarezuvModel::connectionCodeChanged);
}

void MacRevarezuvModel::disableSync() {
    assign(isSyncEnabled_, false, &MacRevarezuvModel::isSyncEnabledChanged);
    if (options_.preferences) options_.preferences->setValue(kSyncEnabledKey, false);
    // stopSync leaves isSyncEnabled_ alone. The flag and preference are cleared here first, so a
    // start in flight also sees that sync is off.
    stopSync();
    assign(error_, std::optional<std::string>(), &MacRevarezuvModel::errorChanged);
    assign(pairingNeedsApproval_, false, &MacRevarezuvModel::pairingNeedsApprovalChanged);
}

// Drops the server, the pairing, the listed phones, the code and the last transfer, but keeps the
// enabled state. replacePairing relies on this to restart afterwards.
void MacRevarezuvModel::stopSync() {
    if (server_) stopServerLater(std::exchange(server_, nullptr));
    pairing_.reset();
    assign(pairedDevices_, std::vector<PairedPhone>(), &MacRevarezuvModel::pairedDevicesChanged);
    publishConnectionCode(std::nullopt);
    assign(lastTransfer_, std::optional<double>(), &MacRevarezuvModel::lastTransferChanged);
}

void MacRevarezuvModel::replacePairing(std::function<void()> done) {
    taskWorker_->post([this, lifeline = lifeline_, backend = options_.phoneSync, done = std::move(done)]() mutable {
        std::optional<std::string> failure;
        try {
            if (!backend) throw std::runtime_error(kNoSyncSentence);
            // Replacing the identity runs on the worker. Only on success is sync stopped and,
            // after pairingRestartDelay, started again without user interaction.
            backend->replaceIdentity();
        } catch (const std::exception& error) {
            failure = sentenceOf(error);
        }
        lifeline->post([this, failure, done = std::move(done)]() mutable {
            if (failure) {
                assign(error_, failure, &MacRevarezuvModel::errorChanged);
                if (done) done();
                return;
            }
            stopSync();
            QTimer::singleShot(options_.pairingRestartDelay, this,
                               [this, done = std::move(done)]() mutable { enableSync(false, std::move(done)); });
        });
    });
}

void MacRevarezuvModel::refreshConnectionCode() {
    // Without a pairing or a code there is nothing to refresh.
    if (!pairing_ || !connectionCode_) return;
    std::optional<vqsync::MacConnection> current;
    try {
        // The current code supplies the host, port and public key, so only the enrollment token
        // changes. A code that fails to parse is left as it is.
        current = vqsync::MacConnection::parse(*connectionCode_);
    } catch (const std::exception&) {
        return;
    }
    std::optional<std::string> code;
    double expiresAt = 0;
    try {
        const auto enrollment = pairing_->enrollment(options_.now());
        code = vqsync::MacConnection::make(current->host, current->port, current->publicKey, enrollment.token, true)
                   .code();
        expiresAt = enrollment.expiresAt;
    } catch (const std::exception&) {
    }
    // When the enrollment fails, code stays empty, so the code is withdrawn and the expiry timer
    // stops.
    publishConnectionCode(std::move(code), expiresAt);
}

void MacRevarezuvModel::disconnectPhone(const vqsync::Uuid& id, std::function<void()> done) {
    if (!pairing_) {
        // Without a pairing, no phone can be listed, so the list is simply emptied.
        assign(pairedDevices_, std::vector<PairedPhone>(), &MacRevarezuvModel::pairedDevicesChanged);
        if (done) done();
        return;
    }
    // Revoking writes the keyring, which may block: off this thread.
    taskWorker_->post([this, lifeline = lifeline_, pairing = pairing_, id, done = std::move(done)]() mutable {
        std::optional<std::string> failure;
        try {
            pairing->revoke(id);
        } catch (const std::exception& error) {
            failure = sentenceOf(error);
        }
        lifeline->post([this, pairing, failure, done = std::move(done)] {
            if (failure)
                assign(error_, failure, &MacRevarezuvModel::errorChanged);
            else
                assign(pairedDevices_, pairing_ ? pairing_->pairedDevices() : std::vector<PairedPhone>(),
                       &MacRevarezuvModel::pairedDevicesChanged);
            if (done) done();
        });
    });
}

void MacRevarezuvModel::noteTransfer() {
    // Transfers reported after sync was switched off are ignored, so the last-transfer time stays
    // cleared.
    if (!isSyncEnabled_) return;
    assign(lastTransfer_, std::optional<double>(options_.now()), &MacRevarezuvModel::lastTransferChanged);
    assign(pairedDevices_, pairing_ ? pairing_->pairedDevices() : std::vector<PairedPhone>(),
           &MacRevarezuvModel::pairedDevicesChanged);
}

}  // namespace vq
