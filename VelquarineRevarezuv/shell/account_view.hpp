// The Account & Sync page: start, pause and repeat the live reading of the game account, see
// whether the game runs and what the last capture holds, learn why a capture failed, open the
// game's launcher, and connect an iPhone. Owns no data: everything shown is read from the
// application model, and every button calls one of its operations.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "shell/iphone_sync_section.hpp"
#include "ui/app_background.hpp"
#include "ui/destructive_confirmation.hpp"

class QGridLayout;
class QLabel;
class QPushButton;

namespace vq {

class BusyIndicator;
class DisclosureGroup;
class RaisedGoldButton;
class SymbolLabel;

class AccountView : public ScrollPage {
    Q_OBJECT
public:
    // `onContinue` (none in the sheet) makes "View your roster" available.
    AccountView(MacRevarezuvModel& model, AppServices services, std::function<void()> onContinue = {},
                IPhoneSyncTimings timings = {}, QWidget* parent = nullptr);

    // The host's sentence for the last capture that was not added to the roster.
    void setImportError(const std::optional<std::string>& importError);
    IPhoneSyncSection* iphoneSync() const { return iphone_; }
    // "Replace the iPhone connection code?" while it is shown.
    QMessageBox* replaceConfirmation() const { return confirmation_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* makeCaptureCard();
    void refresh();
    void refreshCapture();
    void confirmReplace();

    MacRevarezuvModel& model_;
    AppServices services_;
    std::function<void()> onContinue_;
    std::optional<std::string> importError_;

    // "RAID isn’t running".
    QWidget* notRunning_;
    RaisedGoldButton* openPlarium_;
    QWidget* launchFailure_;
    QLabel* launchError_;
    QLabel* savedRosterNote_;
    QLabel* retryNote_;
    // The capture.
    QWidget* summary_;
    QLabel* accountName_;
    QLabel* copies_;
    QLabel* captured_;
    QWidget* sample_;
    QWidget* firstRun_;
    BusyIndicator* spinner_;
    QLabel* statusSymbol_;
    QLabel* statusText_;
    QWidget* statusLine_;
    DisclosureGroup* buildDetails_;
    QGridLayout* buildGrid_;
    // Capture error.
    QWidget* errorCard_;
    SymbolLabel* errorTitle_;
    QLabel* errorBody_;
    QLabel* lastCaptureNote_;
    QLabel* errorDetails_;
    // Reading controls.
    RaisedGoldButton* start_;
    QWidget* liveRow_;
    RaisedGoldButton* readNow_;
    QPushButton* viewRoster_;
    // "Your roster needs attention".
    QWidget* importCard_;
    QLabel* importErrorText_;

    IPhoneSyncSection* iphone_;
    DestructiveConfirmation* confirmation_ = nullptr;
};

}  // namespace vq
