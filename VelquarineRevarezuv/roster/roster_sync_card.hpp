// The "Local RAID account" card above the roster: whether the game can be read now, when the
// account was last read, and what went wrong, with "Sync from RAID", "Open Plarium Play" and a
// way to Account & Sync when something needs attention. It keeps no state: everything follows
// from the application model and the roster's last import error.
#pragma once

#include <optional>
#include <string>

#include <QLocale>
#include <QString>
#include <QWidget>

#include "ui/app_environment.hpp"

class QLabel;
class QPushButton;

namespace vq {

class BusyIndicator;
class RaisedGoldButton;

// The model's fields the card reads, and the page's import error.
struct RosterSyncState {
    bool isCapturing = false;
    bool isRAIDRunning = false;
    std::optional<std::string> captureError;
    bool captureErrorFromFile = false;   // the capture file was refused, no read failed
    std::string readerStatus;
    std::optional<double> capturedAt;    // the last accepted capture's date, seconds since 1970
    bool isLiveReading = false;
    std::optional<std::string> gameLaunchError;
    bool isOpeningPlariumPlay = false;
    std::optional<std::string> importError;
};
RosterSyncState rosterSyncStateOf(const MacRevarezuvModel& model, std::optional<std::string> importError);

// What the card shows; rows other than the header show only while set.
struct RosterSyncCardContent {
    QString status;                          // the header's status line
    bool syncing = false;                    // spinner and "Syncing…" in the sync button
    bool syncEnabled = false;
    bool notRunningRow = false;              // "Open RAID in Plarium Play …" with the launcher button
    QString launcherTitle;                   // "Open Plarium Play" / "Opening…"
    bool launcherEnabled = true;
    std::optional<QString> launchProblem;    // orange rows, in this order
    std::optional<QString> readingProblem;
    std::optional<QString> importProblem;
    bool reviewButton = false;               // "Review Account & Sync"
};
RosterSyncCardContent rosterSyncCardContent(const RosterSyncState& state, const QLocale& locale = QLocale());

class MacRosterSyncView : public QWidget {
    Q_OBJECT
public:
    // Follows the environment's model; without one it shows what present() is given.
    explicit MacRosterSyncView(const AppEnvironment& env, QWidget* parent = nullptr);

    void setImportError(std::optional<std::string> error);
    // Lays out the card for a state (the model's, on every change).
    void present(const RosterSyncState& state);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    const AppEnvironment& env_;
    std::optional<std::string> importError_;
    QLabel* status_;
    RaisedGoldButton* sync_;
    BusyIndicator* spinner_;
    QWidget* notRunning_;
    QPushButton* launcher_;
    QLabel* launchProblem_;
    QLabel* readingProblem_;
    QLabel* importProblem_;
    QPushButton* review_;
};

}  // namespace vq
