// Start-up of the main window: the application folder, the roster store, then the champion
// catalogue decoded off the GUI thread; and which screen the window shows meanwhile.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QObject>

#include "catalogue/champion_dataset.hpp"
#include "ui/roster_store.hpp"

namespace vq {

struct StartupState {
    std::shared_ptr<const raid::ChampionDataset> dataset;
    std::shared_ptr<RosterStoreContext> store;
    std::optional<std::string> storageError;
    std::optional<std::string> loadError;   // the whole failure report
};

enum class StartupScreen { launch, storeFailure, catalogueFailure, ready };

// First match: catalogue and store both present → ready; a store error → its screen; a
// catalogue error → its screen; otherwise the launch screen.
StartupScreen startupScreen(const StartupState& state);

// The report a failed catalogue load shows and mails: the product version line, a line
// feed, and the error's description.
std::string catalogueFailureReport(const std::string& versionLine, const std::string& errorDescription);

class StartupController : public QObject {
    Q_OBJECT
public:
    struct Dependencies {
        // Makes the application folder (0700) and returns it; throws with the sentence to show.
        std::function<std::filesystem::path()> applicationFolder;
        RosterStoreOpener* storeOpener = nullptr;
        // Runs on a worker thread.
        std::function<raid::ChampionDataset()> loadCatalogue;
        // "Velquarine 1.2.3 (Build 4) · Linux …", read when a failure report is made.
        std::function<std::string()> versionLine;
    };

    explicit StartupController(Dependencies dependencies, QObject* parent = nullptr);

    const StartupState& state() const { return state_; }
    StartupScreen screen() const { return startupScreen(state_); }
    bool isLoadingCatalogue() const { return loading_; }

    // Opens what is not open yet, then loads the catalogue unless it is loaded. Each step
    // already done is skipped; a store that cannot open stops before the catalogue.
    void start();
    // The store failure screen's Try Again: the start-up again. The error stays shown until
    // the store opens.
    void retryStore() { start(); }
    // The catalogue failure screen's Try Again: the launch screen, then the catalogue alone.
    void retryCatalogue();

Q_SIGNALS:
    void changed();

private:
    void loadCatalogue();

    Dependencies deps_;
    StartupState state_;
    bool loading_ = false;
};

}  // namespace vq
