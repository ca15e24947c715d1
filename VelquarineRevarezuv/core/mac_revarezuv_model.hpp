// The application model: everything the account screens show about reading the game account
// and about phone sync, and the objects that do that work. Lives on the GUI thread; captures
// run on the reader's thread, capture-file reads on the monitor's, file writes and keyring
// work on a third, and each result is applied only while it is still current. Operations
// never throw: a failure ends as one sentence in a text field or as a flag, and the last
// accepted capture is never discarded. Each field's signal fires only when its value changes.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include <QObject>
#include <QTimer>

#include "account/account_snapshot.hpp"
#include "core/mac_capture_file_monitor.hpp"
#include "core/phone_sync_backend.hpp"
#include "sync_protocol.hpp"

class QSettings;

namespace vqsync {
class SnapshotMailbox;
}

namespace vq {

class MacGameLaunching;
class SerialWorker;
class Lifeline;

// One capture of the account from the running game; throws ReaderError, Cancelled once
// `stop` is requested, or another error.
using CaptureAction = std::function<raid::AccountSnapshot(const std::stop_token& stop)>;

inline constexpr const char* kSyncEnabledKey = "iphoneSyncEnabled";
inline constexpr std::uint16_t kSyncPort = vqsync::kSyncPort;

struct MacRevarezuvModelOptions {
    QSettings* preferences = nullptr;                   // required; outlives the model
    std::shared_ptr<PhoneSyncBackend> phoneSync;        // none: sync starts fail with a sentence
    std::shared_ptr<MacGameLaunching> gameLauncher;     // none: MacGameLauncher
    CaptureAction captureAccount;                       // none: the model's own live reader
    std::optional<std::filesystem::path> sourceURL;     // none: the application folder's account.json
    std::function<std::string()> hostName;              // none: the machine's name phones can reach
    std::uint16_t syncPort = kSyncPort;                 // tests: a port of their own
    std::function<double()> now;                        // seconds since 1970; none: the system clock
    std::chrono::milliseconds liveReadingInterval{15000};
    std::chrono::milliseconds captureFileInterval{2000};
    std::chrono::milliseconds pairingRestartDelay{150};
};

class MacRevarezuvModel : public QObject {
    Q_OBJECT

public:
    explicit MacRevarezuvModel(MacRevarezuvModelOptions options, QObject* parent = nullptr);
    ~MacRevarezuvModel() override;

    // --- state ----------------------------------------------------------------------------
    const std::optional<std::string>& connectionCode() const { return connectionCode_; }
    const std::optional<raid::AccountSnapshot>& snapshot() const { return snapshot_; }
    std::optional<double> lastTransfer() const { return lastTransfer_; }   // seconds since 1970
    const std::optional<std::string>& error() const { return error_; }
    const std::optional<std::string>& captureError() const { return captureError_; }
    // Whether captureError is the capture file's own refusal (the watch's), not a failed read:
    // the watch leaves readerStatus at the last good read's sentence, so only the error says why.
    // Changes only together with captureError, and notifies through its signal.
    bool captureErrorFromFile() const { return captureErrorFromFile_; }
    bool readerNeedsAuthorization() const { return readerNeedsAuthorization_; }
    bool isSyncEnabled() const { return isSyncEnabled_; }
    bool isStarting() const { return isStarting_; }
    bool pairingNeedsApproval() const { return pairingNeedsApproval_; }
    bool isLiveReading() const { return isLiveReading_; }
    bool isCapturing() const { return isCapturing_; }
    bool isRAIDRunning() const { return isRAIDRunning_; }
    bool isOpeningPlariumPlay() const { return isOpeningPlariumPlay_; }
    const std::optional<std::string>& gameLaunchError() const { return gameLaunchError_; }
    bool captureRequiresGame() const { return captureRequiresGame_; }
    const std::string& readerStatus() const { return readerStatus_; }
    const std::vector<PairedPhone>& pairedDevices() const { return pairedDevices_; }
    bool isSyncRunning() const { return server_ != nullptr; }
    bool hasPairingAuthority() const { return pairing_ != nullptr; }
    bool isWatchingCaptureFile() const { return watchStop_.has_value(); }

    const std::filesystem::path& sourceURL() const { return sourceURL_; }
    const std::shared_ptr<vqsync::SnapshotMailbox>& mailbox() const { return mailbox_; }

    // --- reading (each returns at once; the work finishes later on the GUI thread) ----------
    // One capture; `done` runs when it has ended, or at once when nothing was started.
    void captureNow(std::function<void()> done = {});
    void startLiveReading();
    void pauseLiveReading();
    void refreshGameState();
    // Checks the capture file now and then every interval until stopCaptureFileWatch().
    void watchCaptureFile();
    void stopCaptureFileWatch();
    void openPlariumPlay(std::function<void()> done = {});

    // --- phone sync --------------------------------------------------------------------------
    void enableSync(bool allowInteraction, std::function<void()> done = {});
    void disableSync();
    void stopSync();
    void replacePairing(std::function<void()> done = {});
    // Re-issues the code with the setup token valid now. The model also does so by itself the
    // moment the token shown stops being accepted (it expired, or a revoke dropped it), so the
    // code it holds always pairs.
    void refreshConnectionCode();
    void disconnectPhone(const vqsync::Uuid& id, std::function<void()> done = {});

    // Makes the capture the model's snapshot and publishes it to the mailbox.
    void apply(const raid::AccountSnapshot& snapshot);

Q_SIGNALS:
    void connectionCodeChanged();
    void snapshotChanged();
    void lastTransferChanged();
    void errorChanged();
    void captureErrorChanged();
    void readerNeedsAuthorizationChanged();
    void isSyncEnabledChanged();
    void isStartingChanged();
    void pairingNeedsApprovalChanged();
    void isLiveReadingChanged();
    void isCapturingChanged();
    void isRAIDRunningChanged();
    void isOpeningPlariumPlayChanged();
    void gameLaunchErrorChanged();
    void captureRequiresGameChanged();
    void readerStatusChanged();
    void pairedDevicesChanged();
    // A pass of the capture-file watch has ended: every interval while the watch runs. The
    // import link checks the roster store for other programs' saves on it.
    void captureFilePassed();

private:
    struct CaptureOutcome;
    void capture(bool fromLoop, std::function<void()> done);
    void runLiveReading(std::uint64_t loop);
    void finishCapture(CaptureOutcome outcome, std::function<void()> done);
    void runCaptureFilePass(std::uint64_t watch);
    void finishCaptureFilePass(std::uint64_t watch, std::optional<raid::AccountSnapshot> capture,
                               std::optional<std::string> failure, bool cancelled);
    void startSyncServer(SyncIdentity identity, std::shared_ptr<PhoneSyncBackend> backend, std::function<void()> done);
    void bindSyncServer(SyncIdentity identity, std::shared_ptr<PhoneSyncBackend> backend, std::function<void()> done);
    void finishSyncStart(const std::shared_ptr<SyncServerHandle>& server, std::uint16_t port, const std::string& host,
                         const SyncIdentity& identity, const std::optional<std::string>& failure);
    void failSyncStart(const std::string& sentence, bool needsApproval);
    void stopServerLater(std::shared_ptr<SyncServerHandle> server);
    // `expiresAt`: when the code's setup token stops being accepted (seconds since 1970).
    void publishConnectionCode(std::optional<std::string> code, double expiresAt = 0);
    void noteTransfer();

    template <class T>
    void assign(T& field, T value, void (MacRevarezuvModel::*signal)());
    // captureError and where it came from, one change notified once.
    void setCaptureError(std::optional<std::string> sentence, bool fromFile = false);

    MacRevarezuvModelOptions options_;
    std::shared_ptr<Lifeline> lifeline_;

    std::optional<std::string> connectionCode_;
    std::optional<raid::AccountSnapshot> snapshot_;
    std::optional<double> lastTransfer_;
    std::optional<std::string> error_;
    std::optional<std::string> captureError_;
    // captureError is a fault of the file, which a good read of the file mends even when it holds
    // the capture already applied.
    bool captureErrorFromFile_ = false;
    bool readerNeedsAuthorization_ = false;
    bool isSyncEnabled_ = false;
    bool isStarting_ = false;
    bool pairingNeedsApproval_ = false;
    bool isLiveReading_ = false;
    bool isCapturing_ = false;
    bool isRAIDRunning_ = false;
    bool isOpeningPlariumPlay_ = false;
    std::optional<std::string> gameLaunchError_;
    bool captureRequiresGame_ = false;
    std::string readerStatus_;
    std::vector<PairedPhone> pairedDevices_;

    std::filesystem::path sourceURL_;
    std::shared_ptr<vqsync::SnapshotMailbox> mailbox_;
    std::shared_ptr<MacGameLaunching> gameLauncher_;
    CaptureAction captureAccount_;
    std::shared_ptr<MacCaptureFileMonitor> captureFiles_;

    // The capture in flight, and whether the live-reading loop started it.
    std::optional<std::stop_source> captureStop_;
    bool captureFromLoop_ = false;
    // Live reading: the running loop's number; a pause or a new start leaves an old loop's
    // timers with nothing to do.
    std::optional<std::uint64_t> liveLoop_;
    std::uint64_t loopCount_ = 0;
    // The capture-file watch, likewise.
    std::uint64_t watch_ = 0;
    std::optional<std::stop_source> watchStop_;

    // Phone sync while it runs (the server also while it starts).
    std::shared_ptr<SyncServerHandle> server_;
    std::shared_ptr<SyncPairing> pairing_;
    // Fires when the published code's setup token expires.
    QTimer codeExpiry_;

    // Declared last: destroyed first, so no job outlives what it touches.
    std::unique_ptr<SerialWorker> readerWorker_;
    std::unique_ptr<SerialWorker> monitorWorker_;
    std::unique_ptr<SerialWorker> taskWorker_;
};

}  // namespace vq
