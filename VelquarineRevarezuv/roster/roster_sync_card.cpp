/*
 * Turns the application model into the "Local RAID account" card in three steps. rosterSyncStateOf
 * copies the model's fields into a plain RosterSyncState. rosterSyncCardContent maps that state to
 * the text and the visible and enabled flags, with no widgets involved, so tests can check each
 * case. MacRosterSyncView builds the widgets once, re-runs refresh on each model change signal,
 * and present() applies the computed content. Its buttons forward to the model or to account sync
 * only when the environment has them.
 */
#include "roster/roster_sync_card.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/mac_account_sync.hpp"
#include "core/mac_revarezuv_model.hpp"
#include "ui/brand_panels.hpp"
#include "ui/busy_indicator.hpp"
#include "ui/date_text.hpp"
#include "ui/focus_order.hpp"
#include "ui/icons.hpp"
#include "ui/qt_text.hpp"
#include "ui/raised_gold_button.hpp"
#include "ui/styles.hpp"

namespace vq {

// The last capture date is copied only when the model holds a snapshot, so capturedAt stays empty
// until a read has been accepted.
RosterSyncState rosterSyncStateOf(const MacRevarezuvModel& model, std::optional<std::string> importError) {
    RosterSyncState state;
    state.isCapturing = model.isCapturing();
    state.isRAIDRunning = model.isRAIDRunning();
    state.captureError = model.captureError();
    state.captureErrorFromFile = model.captureErrorFromFile();
    state.readerStatus = model.readerStatus();
    if (model.snapshot()) state.capturedAt = model.snapshot()->capturedAt;
    state.isLiveReading = model.isLiveReading();
    state.gameLaunchError = model.gameLaunchError();
    state.isOpeningPlariumPlay = model.isOpeningPlariumPlay();
    state.importError = std::move(importError);
    return state;
}

RosterSyncCardContent rosterSyncCardContent(const RosterSyncState& state, const QLocale& locale) {
    RosterSyncCardContent card;
    // The first matching case sets the status: capturing, then game not running, then a capture
    // error, then never read, then the last read date. For example, a capture error while the game
    // is not running still shows "RAID isn't running".
    if (state.isCapturing) {
        card.status = QStringLiteral("Reading champions and builds from your game\u2026");
    } else if (!state.isRAIDRunning) {
        card.status = QStringLiteral("RAID isn\u2019t running");
    } else if (state.captureError) {
        card.status = QStringLiteral("Sync needs attention");
    } else if (!state.capturedAt) {
        card.status = QStringLiteral("Sync champions and builds from the game on this computer.");
    } else {
        card.status = QStringLiteral("Last read ") + abbreviatedDateTime(*state.capturedAt, locale);
        if (state.isLiveReading) card.status += QStringLiteral(" \u00b7 Live sync every 15 seconds");
    }
    card.syncing = state.isCapturing;
    // The sync button works only while the game runs and no capture is under way, so a failed read
    // can still be retried.
    card.syncEnabled = !state.isCapturing && state.isRAIDRunning;
    card.notRunningRow = !state.isRAIDRunning;
    card.launcherTitle = state.isOpeningPlariumPlay ? QStringLiteral("Opening\u2026") : QStringLiteral("Open Plarium Play");
    card.launcherEnabled = !state.isOpeningPlariumPlay;
    if (state.gameLaunchError) card.launchProblem = qtext(*state.gameLaunchError);
    // A failed read says what to do next in the status sentence. A refused capture file leaves
    // that sentence at the last good read's, which must not read as success: its own refusal
    // says why instead.
    if (state.captureError && state.isRAIDRunning)
        card.readingProblem = qtext(state.captureErrorFromFile ? *state.captureError : state.readerStatus);
    if (state.importError)
        card.importProblem = QStringLiteral("Your roster couldn\u2019t be updated. ") + qtext(*state.importError);
    // The review button depends only on the errors and not on whether the game runs, so it stays
    // after the game quits following a failure.
    card.reviewButton = state.captureError || state.gameLaunchError || state.importError;
    return card;
}

namespace {

// The three problem lines share one caption style in warning colour, and each gets its own object
// name so it can be found.
QLabel* rosterSyncProblem(const char* objectName) {
    QLabel* label = makeText(QString(), style::TextStyle::caption, style::warningText());
    label->setObjectName(QLatin1String(objectName));
    return label;
}

}  // namespace

MacRosterSyncView::MacRosterSyncView(const AppEnvironment& env, QWidget* parent) : QWidget(parent), env_(env) {
    setObjectName(QStringLiteral("macRosterSyncView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    auto* symbol = new QLabel;
    symbol->setPixmap(symbolPixmap("desktopcomputer", 26, style::accentGold(), devicePixelRatioF()));
    header->addWidget(symbol);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(makeText(QStringLiteral("Local RAID account"), style::TextStyle::headline));
    status_ = makeText(QString(), style::TextStyle::caption, style::secondaryText());
    status_->setObjectName(QStringLiteral("rosterSyncStatus"));
    titles->addWidget(status_);
    header->addLayout(titles, 1);
    header->addSpacing(8);
    sync_ = new RaisedGoldButton(QStringLiteral("Sync from RAID"), "arrow.triangle.2.circlepath");
    sync_->setObjectName(QStringLiteral("syncRosterFromRAID"));
    sync_->setToolTip(QStringLiteral("Read champions and builds from RAID running on this computer."));
    sync_->setFixedWidth(180);
    // The layout inside the button puts the spinner at its left edge, 18 px in. The stretch keeps
    // the spinner there while the button's own text and symbol stay in place.
    auto* inside = new QHBoxLayout(sync_);
    inside->setContentsMargins(18, 0, 0, 0);
    spinner_ = new BusyIndicator(14);
    // The spinner passes clicks through to the button underneath.
    spinner_->setAttribute(Qt::WA_TransparentForMouseEvents);
    inside->addWidget(spinner_);
    inside->addStretch(1);
    connect(sync_, &QPushButton::clicked, this, [this] {
        if (env_.revarezuv) env_.revarezuv->captureNow();
    });
    header->addWidget(sync_);
    column->addLayout(header);

    notRunning_ = new QWidget;
    auto* notRunningRow = new QHBoxLayout(notRunning_);
    notRunningRow->setContentsMargins(0, 0, 0, 0);
    notRunningRow->setSpacing(14);
    notRunningRow->addWidget(makeText(QStringLiteral("Open RAID in Plarium Play and let your account load, then sync here."),
                                      style::TextStyle::caption, style::secondaryText()),
                             1);
    launcher_ = new QPushButton;
    launcher_->setObjectName(QStringLiteral("rosterOpenPlariumPlay"));
    markStartsOutsideWindow(launcher_);
    style::makeBordered(launcher_);
    connect(launcher_, &QPushButton::clicked, this, [this] {
        if (env_.revarezuv) env_.revarezuv->openPlariumPlay();
    });
    notRunningRow->addWidget(launcher_);
    column->addWidget(notRunning_);

    launchProblem_ = rosterSyncProblem("rosterLaunchProblem");
    readingProblem_ = rosterSyncProblem("rosterReadingProblem");
    importProblem_ = rosterSyncProblem("rosterImportProblem");
    column->addWidget(launchProblem_);
    column->addWidget(readingProblem_);
    column->addWidget(importProblem_);
    // In Qt button text a doubled ampersand shows as one "&" and does not create a shortcut, so
    // the accessible name spells it with a single "&".
    review_ = new QPushButton(QStringLiteral("Review Account && Sync"));
    review_->setObjectName(QStringLiteral("rosterReviewAccountSync"));
    review_->setAccessibleName(QStringLiteral("Review Account & Sync"));
    review_->setFont(style::font(style::TextStyle::caption));
    style::makeBordered(review_);
    connect(review_, &QPushButton::clicked, this, [this] {
        if (env_.accountSync) env_.accountSync->setShowConnection(true);
    });
    column->addWidget(review_, 0, Qt::AlignLeft);

    // Each of these signals re-runs refresh. Without a model nothing is connected, and the card
    // changes only through setImportError or present().
    if (MacRevarezuvModel* model = env_.revarezuv) {
        for (auto signal : {&MacRevarezuvModel::isCapturingChanged, &MacRevarezuvModel::isRAIDRunningChanged,
                            &MacRevarezuvModel::captureErrorChanged, &MacRevarezuvModel::readerStatusChanged,
                            &MacRevarezuvModel::snapshotChanged, &MacRevarezuvModel::isLiveReadingChanged,
                            &MacRevarezuvModel::gameLaunchErrorChanged, &MacRevarezuvModel::isOpeningPlariumPlayChanged})
            connect(model, signal, this, &MacRosterSyncView::refresh);
    }
    // Fills the card at once, so it never shows empty labels before the first signal.
    refresh();
}

void MacRosterSyncView::setImportError(std::optional<std::string> error) {
    // An unchanged error skips the redraw.
    if (error == importError_) return;
    importError_ = std::move(error);
    refresh();
}

void MacRosterSyncView::refresh() {
    RosterSyncState state;
    // Without a model the state stays default, which means not running and never read. The
    // assignment that follows keeps the page's import error in both branches.
    if (env_.revarezuv) state = rosterSyncStateOf(*env_.revarezuv, importError_);
    state.importError = importError_;
    present(state);
}

void MacRosterSyncView::present(const RosterSyncState& state) {
    // Uses the default QLocale for the date in the status line.
    const RosterSyncCardContent card = rosterSyncCardContent(state);
    status_->setText(card.status);
    sync_->setText(card.syncing ? QStringLiteral("Syncing\u2026") : QStringLiteral("Sync from RAID"));
    // The syncing button drops its arrow symbol, so the spinner is the only mark beside
    // "Syncing…".
    sync_->setSymbol(card.syncing ? std::string_view() : std::string_view("arrow.triangle.2.circlepath"));
    spinner_->setVisible(card.syncing);
    sync_->setEnabled(card.syncEnabled);
    notRunning_->setVisible(card.notRunningRow);
    launcher_->setText(card.launcherTitle);
    launcher_->setEnabled(card.launcherEnabled);
    // A problem line shows only while its text is set. Otherwise it is hidden and cleared, so an
    // old message cannot come back when it shows again.
    const auto showProblem = [](QLabel* label, const std::optional<QString>& text) {
        label->setText(text.value_or(QString()));
        label->setVisible(text.has_value());
    };
    showProblem(launchProblem_, card.launchProblem);
    showProblem(readingProblem_, card.readingProblem);
    showProblem(importProblem_, card.importProblem);
    review_->setVisible(card.reviewButton);
}

void MacRosterSyncView::paintEvent(QPaintEvent*) { paintPanel(this, 16); }

}  // namespace vq
