/*
 * Builds the account page as a Qt scroll page: a header, the account card, an import-error card,
 * the phone sync section and an explanatory disclosure. The constructor creates every widget once
 * and keeps pointers to them. refresh() then only shows, hides, relabels and enables those widgets
 * from the pure state functions, reading the model through readingStateOf. Nine model change
 * signals and setImportError drive refresh(); snapshotChanged also drives refreshCapture(), which
 * fills the summary text and rebuilds the build-details grid. Non-spontaneous show and hide events
 * switch the phone section on and off, and at most one replace confirmation exists at a time, held
 * in confirmation_.
 */
#include "shell/account_view.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/mac_revarezuv_model.hpp"
#include "shell/account_sync_status.hpp"
#include "shell/model_states.hpp"
#include "ui/brand_panels.hpp"
#include "ui/busy_indicator.hpp"
#include "ui/date_text.hpp"
#include "ui/disclosure_group.hpp"
#include "ui/focus_order.hpp"
#include "ui/icons.hpp"
#include "ui/open_link.hpp"
#include "ui/raised_gold_button.hpp"
#include "ui/store_links.hpp"
#include "ui/qt_text.hpp"

namespace vq {

namespace {

using style::TextStyle;

// Secondary-coloured text, caption style unless another style is given.
QLabel* secondary(const QString& text, TextStyle textStyle = TextStyle::caption) {
    return makeText(text, textStyle, style::secondaryText());
}

// A numbered first-run step: a gold number on a faint gold disc beside its title and detail.
QWidget* stepRow(const QString& number, const QString& title, const QString& detail) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    auto* badge = new QLabel(number);
    // A 28 px square with a 14 px radius draws a full circle.
    badge->setFixedSize(28, 28);
    badge->setAlignment(Qt::AlignCenter);
    badge->setFont(style::font(TextStyle::callout, QFont::Bold));
    QColor disc = style::accentGold();
    // The disc is accent gold at 12% opacity.
    disc.setAlphaF(0.12f);
    // HexArgb keeps the alpha in the colour name; the default QColor::name() format would drop it
    // and paint a solid disc.
    badge->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 14px;")
                             .arg(disc.name(QColor::HexArgb), style::accentGold().name()));
    // AlignTop keeps the number beside the title when the detail wraps onto more lines.
    line->addWidget(badge, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(makeText(title, TextStyle::callout, style::primaryText(), QFont::Bold));
    texts->addWidget(makeText(detail, TextStyle::callout, style::secondaryText()));
    // Stretch 1 gives the title and detail column all the width the badge doesn't use.
    line->addLayout(texts, 1);
    return row;
}

}  // namespace

AccountView::AccountView(MacRevarezuvModel& model, AppServices services, std::function<void()> onContinue,
                         IPhoneSyncTimings timings, QWidget* parent)
    : ScrollPage(true, parent), model_(model), services_(services), onContinue_(std::move(onContinue)) {
    setObjectName(QStringLiteral("accountView"));
    auto* page = column();
    page->addWidget(new BrandHeader(QStringLiteral("Your roster. Ready to build."),
                                    QStringLiteral("Read your RAID account on this computer, then put your champions to work."),
                                    "desktopcomputer"));
    // The capture card is built first because refresh() and refreshCapture() use the pointers it
    // fills, and both run at the end of the constructor.
    page->addWidget(makeCaptureCard());

    auto* importCard = new BrandCard(QStringLiteral("Your roster needs attention"), "exclamationmark.triangle");
    importCard->setObjectName(QStringLiteral("rosterNeedsAttention"));
    importCard->content()->addWidget(makeText(QStringLiteral("The capture couldn\u2019t be added to your saved roster. "
                                                             "Your previous roster is still available."),
                                              TextStyle::body));
    importErrorText_ = makeText({}, TextStyle::callout, style::primaryText(), QFont::Normal, true);
    importErrorText_->setObjectName(QStringLiteral("importErrorText"));
    importCard->content()->addWidget(importErrorText_);
    // Kept so refresh() can show this card only while an import error is set.
    importCard_ = importCard;
    page->addWidget(importCard_);

    auto* phone = new BrandCard(QStringLiteral("Take your roster to iPhone"), "iphone");
    iphone_ = new IPhoneSyncSection(model_, services_, timings);
    // A replace request goes through confirmReplace, and replacePairing runs only after the player
    // confirms.
    connect(iphone_, &IPhoneSyncSection::replaceRequested, this, &AccountView::confirmReplace);
    phone->content()->addWidget(iphone_);
    page->addWidget(phone);

    auto* about = new DisclosureGroup(QStringLiteral("How account reading and sync work"));
    about->setObjectName(QStringLiteral("howReadingAndSyncWork"));
    about->setContentsMargins(4, 0, 4, 0);
    for (const char* text :
         {"Account captures stay on this computer. iPhone sync uses an encrypted connection on your local network; enable it "
          "when you want to pair a phone.",
          "Live reading refreshes every 15 seconds while Velquarine and RAID are open. Pausing reading keeps the last "
          "successful roster. Closing Velquarine or putting your computer to sleep stops updates to your phone.",
          "Velquarine doesn\u2019t ask for your RAID login or play battles for you."})
        about->content()->addWidget(secondary(QString::fromUtf8(text), TextStyle::callout));
    page->addWidget(about);

    // All nine pointers sit in one initializer list, so they must share one type and therefore one
    // signal signature. Any of these changes reruns the whole of refresh(), which only sets widget
    // properties.
    for (auto signal : {&MacRevarezuvModel::snapshotChanged, &MacRevarezuvModel::isRAIDRunningChanged,
                        &MacRevarezuvModel::captureErrorChanged, &MacRevarezuvModel::readerNeedsAuthorizationChanged,
                        &MacRevarezuvModel::readerStatusChanged, &MacRevarezuvModel::isLiveReadingChanged,
                        &MacRevarezuvModel::isCapturingChanged, &MacRevarezuvModel::isOpeningPlariumPlayChanged,
                        &MacRevarezuvModel::gameLaunchErrorChanged})
        connect(&model_, signal, this, &AccountView::refresh);
    // Only snapshot changes rebuild the summary and grid; the other state changes leave them as
    // they are.
    connect(&model_, &MacRevarezuvModel::snapshotChanged, this, &AccountView::refreshCapture);
    // Both run once here so the page matches the model before any signal arrives.
    refreshCapture();
    refresh();
}

// Every block is added once, in display order: not-running card, summary, first-run steps, status
// line, build details, error card, reading controls and roster button. refresh() decides which are
// visible.
QWidget* AccountView::makeCaptureCard() {
    auto* card = new BrandCard(QStringLiteral("RAID account"), "person.crop.rectangle.stack");
    card->setObjectName(QStringLiteral("raidAccountCard"));
    auto* content = card->content();

    // "RAID isn’t running".
    notRunning_ = new QWidget;
    notRunning_->setObjectName(QStringLiteral("raidNotRunningCard"));
    auto* notRunning = columnIn(notRunning_, 10);
    auto* title = new SymbolLabel("gamecontroller", QStringLiteral("RAID isn\u2019t running"), style::accentGold(),
                                  style::font(TextStyle::headline), style::accentGold());
    title->setObjectName(QStringLiteral("raidNotRunning"));
    notRunning->addWidget(title);
    notRunning->addWidget(makeText(QStringLiteral("Open Plarium Play, select RAID: Shadow Legends, and click Play. Wait for "
                                                  "your account to finish loading, then return here to read it."),
                                   TextStyle::callout));
    openPlarium_ = new RaisedGoldButton(QStringLiteral("Open Plarium Play"), "arrow.up.forward.app");
    openPlarium_->setObjectName(QStringLiteral("openPlariumPlay"));
    openPlarium_->setMaximumWidth(370);
    markStartsOutsideWindow(openPlarium_);
    // The click only asks the model; the button's label and enabled state change when the model's
    // opening signal reaches refresh().
    connect(openPlarium_, &QPushButton::clicked, this, [this] { model_.openPlariumPlay(); });
    notRunning->addWidget(openPlarium_);
    launchFailure_ = new QWidget;
    auto* launchFailure = columnIn(launchFailure_, 10);
    launchError_ = makeText({}, TextStyle::callout, style::warningText());
    launchError_->setObjectName(QStringLiteral("gameLaunchError"));
    launchFailure->addWidget(launchError_);
    // Selectable, so that the command can be copied.
    auto* launchAdvice = makeText(qtext(launchFailureAdvice(raid::reader::installedReaderPrograms())),
                                  TextStyle::callout, style::primaryText(), QFont::Normal, true);
    launchAdvice->setObjectName(QStringLiteral("gameLaunchAdvice"));
    launchFailure->addWidget(launchAdvice);
    notRunning->addWidget(launchFailure_);
    auto* install = new QPushButton(QStringLiteral("Install Plarium Play"));
    install->setObjectName(QStringLiteral("installPlariumPlay"));
    markStartsOutsideWindow(install);
    style::makeLink(install, TextStyle::callout);
    connect(install, &QPushButton::clicked, this, [this] {
        // The URL constant is converted with its explicit size rather than relying on a
        // terminator.
        openLink(QUrl(QString::fromUtf8(kPlariumPlayDownloadURL.data(), qsizetype(kPlariumPlayDownloadURL.size()))),
                 services_, this);
    });
    notRunning->addWidget(install, 0, Qt::AlignLeft);
    savedRosterNote_ = secondary(QStringLiteral("Your saved roster is still available. RAID only needs to be open when "
                                                "reading or refreshing your account."));
    notRunning->addWidget(savedRosterNote_);
    retryNote_ = secondary(QStringLiteral("Live reading will retry automatically every 15 seconds."));
    notRunning->addWidget(retryNote_);
    content->addWidget(notRunning_);

    // The capture's summary, or the first-run steps.
    summary_ = new QWidget;
    summary_->setObjectName(QStringLiteral("captureSummary"));
    auto* summaryRow = new QHBoxLayout(summary_);
    summaryRow->setContentsMargins(0, 0, 0, 0);
    summaryRow->setSpacing(16);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(6);
    accountName_ = makeText({}, TextStyle::title2, style::primaryText(), QFont::Bold);
    accountName_->setObjectName(QStringLiteral("capturedAccountName"));
    lines->addWidget(accountName_);
    copies_ = makeText({}, TextStyle::body, style::secondaryText());
    copies_->setObjectName(QStringLiteral("capturedCopies"));
    lines->addWidget(copies_);
    captured_ = secondary({});
    captured_->setObjectName(QStringLiteral("capturedAt"));
    lines->addWidget(captured_);
    summaryRow->addLayout(lines, 1);
    sample_ = new SymbolLabel("testtube.2", QStringLiteral("Sample account"), style::warningText(),
                              style::font(TextStyle::body), style::warningText());
    sample_->setObjectName(QStringLiteral("sampleAccount"));
    // A Maximum horizontal policy keeps the sample tag at its natural width, so the text column
    // takes the rest of the row.
    sample_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    summaryRow->addWidget(sample_, 0, Qt::AlignTop);
    content->addWidget(summary_);

    firstRun_ = new QWidget;
    firstRun_->setObjectName(QStringLiteral("firstRunSteps"));
    auto* steps = columnIn(firstRun_, 12);
    steps->addWidget(stepRow(QStringLiteral("1"), QStringLiteral("Open RAID in Plarium Play"),
                             QStringLiteral("Let your account finish loading before you begin.")));
    steps->addWidget(stepRow(QStringLiteral("2"), QStringLiteral("Read your account"),
                             QStringLiteral("Keep RAID open during capture.")));
    steps->addWidget(stepRow(QStringLiteral("3"), QStringLiteral("Explore your roster and build a team"),
                             QStringLiteral("Champions and supported builds appear here after a successful read.")));
    content->addWidget(firstRun_);

    // Status line: one element for assistive technology.
    statusLine_ = new QWidget;
    statusLine_->setObjectName(QStringLiteral("accountStatusLine"));
    auto* status = new QHBoxLayout(statusLine_);
    status->setContentsMargins(0, 0, 0, 0);
    status->setSpacing(9);
    // The spinner and the symbol share one slot; refresh() shows exactly one of them.
    spinner_ = new BusyIndicator(16);
    status->addWidget(spinner_);
    statusSymbol_ = new QLabel;
    statusSymbol_->setObjectName(QStringLiteral("accountStatusSymbol"));
    // The fixed 18 px square matches the 18 px pixmap refresh() draws into it.
    statusSymbol_->setFixedSize(18, 18);
    status->addWidget(statusSymbol_);
    statusText_ = makeText({}, TextStyle::callout);
    statusText_->setObjectName(QStringLiteral("accountStatusText"));
    status->addWidget(statusText_, 1);
    content->addWidget(statusLine_);

    buildDetails_ = new DisclosureGroup(QStringLiteral("Captured build details"));
    buildDetails_->setObjectName(QStringLiteral("capturedBuildDetails"));
    buildDetails_->toggle()->setFont(style::font(TextStyle::callout));
    auto* grid = new QWidget;
    buildGrid_ = new QGridLayout(grid);
    buildGrid_->setContentsMargins(0, 2, 0, 0);
    buildGrid_->setHorizontalSpacing(16);
    buildGrid_->setVerticalSpacing(10);
    // Column 2 holds nothing and takes all the spare width, so labels and values stay packed at
    // their natural widths on the left.
    buildGrid_->setColumnStretch(2, 1);
    buildDetails_->content()->addWidget(grid);
    buildDetails_->content()->addWidget(secondary(QStringLiteral(
        "Totals are for the main form, before area bonuses, leader auras and in-battle effects.")));
    content->addWidget(buildDetails_);

    // Capture error.
    errorCard_ = new QWidget;
    errorCard_->setObjectName(QStringLiteral("accountCaptureError"));
    auto* error = columnIn(errorCard_, 8);
    errorTitle_ = new SymbolLabel("exclamationmark.triangle", {}, style::warningText(),
                                  style::font(TextStyle::callout, QFont::Bold), style::warningText());
    errorTitle_->setObjectName(QStringLiteral("captureErrorTitle"));
    error->addWidget(errorTitle_);
    errorBody_ = makeText({}, TextStyle::callout);
    errorBody_->setObjectName(QStringLiteral("captureErrorBody"));
    error->addWidget(errorBody_);
    lastCaptureNote_ = secondary(QStringLiteral("Showing the last successful capture."));
    error->addWidget(lastCaptureNote_);
    auto* details = new DisclosureGroup(QStringLiteral("Error details"));
    details->setObjectName(QStringLiteral("captureErrorDetails"));
    errorDetails_ = makeText({}, TextStyle::caption, style::secondaryText(), QFont::Normal, true);
    details->content()->addWidget(errorDetails_);
    error->addWidget(details);
    content->addWidget(errorCard_);

    // Reading controls.
    start_ = new RaisedGoldButton({}, "arrow.down.circle");
    start_->setObjectName(QStringLiteral("startLiveReader"));
    start_->setMaximumWidth(370);
    // The three buttons map to startLiveReading, captureNow and pauseLiveReading; the live row
    // replaces Start once live reading is on.
    connect(start_, &QPushButton::clicked, this, [this] { model_.startLiveReading(); });
    content->addWidget(start_);
    liveRow_ = new QWidget;
    auto* live = new QHBoxLayout(liveRow_);
    live->setContentsMargins(0, 0, 0, 0);
    live->setSpacing(12);
    readNow_ = new RaisedGoldButton({}, "arrow.clockwise");
    readNow_->setObjectName(QStringLiteral("readNow"));
    readNow_->setMaximumWidth(280);
    connect(readNow_, &QPushButton::clicked, this, [this] { model_.captureNow(); });
    live->addWidget(readNow_, 1);
    auto* pause = new QPushButton(QStringLiteral("Pause reading"));
    pause->setObjectName(QStringLiteral("pauseReading"));
    style::makeBordered(pause);
    connect(pause, &QPushButton::clicked, this, [this] { model_.pauseLiveReading(); });
    live->addWidget(pause, 0, Qt::AlignVCenter);
    live->addStretch(1);
    content->addWidget(liveRow_);

    viewRoster_ = new QPushButton(QStringLiteral("View your roster"));
    viewRoster_->setObjectName(QStringLiteral("viewCapturedRoster"));
    style::makeBordered(viewRoster_);
    connect(viewRoster_, &QPushButton::clicked, this, [this] {
        // onContinue_ may be empty; the button is hidden in that case, because refresh() passes
        // bool(onContinue_) to captureCardBlocks.
        if (onContinue_) onContinue_();
    });
    content->addWidget(viewRoster_, 0, Qt::AlignLeft);
    return card;
}

// nullopt hides the import card on the refresh that follows.
void AccountView::setImportError(const std::optional<std::string>& importError) {
    importError_ = importError;
    refresh();
}

void AccountView::refresh() {
    // The state is read fresh from the model each time, so refresh() needs nothing from earlier
    // calls.
    const AccountReadingState state = readingStateOf(model_);
    // The import error and the host's continue action aren't part of the model state, so they are
    // passed in separately.
    const CaptureCardBlocks card = captureCardBlocks(state, importError_.has_value(), bool(onContinue_));

    notRunning_->setVisible(card.notRunningCard);
    const NotRunningCard notRunning = notRunningCard(state);
    openPlarium_->setText(qtext(notRunning.openLabel));
    openPlarium_->setEnabled(notRunning.openEnabled);
    launchFailure_->setVisible(notRunning.launchError);
    // Texts are set even on hidden widgets, so they are already current when their block appears.
    launchError_->setText(qtext(state.gameLaunchError.value_or(std::string())));
    savedRosterNote_->setVisible(notRunning.savedRosterNote);
    retryNote_->setVisible(notRunning.retryNote);

    summary_->setVisible(card.summary);
    buildDetails_->setVisible(card.summary);
    // The first-run steps show exactly when the summary doesn't.
    firstRun_->setVisible(!card.summary);

    const StatusLine line = accountStatusLine(state);
    spinner_->setVisible(line.spinner);
    statusSymbol_->setVisible(!line.spinner);
    // The pixmap is redrawn only when a symbol shows: orange for a warning, else gold, at the
    // widget's device pixel ratio for sharp high-DPI drawing.
    if (!line.spinner)
        statusSymbol_->setPixmap(symbolPixmap(line.symbol, 18, line.warning ? style::warningText() : style::accentGold(),
                                              devicePixelRatioF()));
    // symbol and warning are also stored as plain properties, and are set even while the spinner
    // shows, when symbol is empty.
    statusSymbol_->setProperty("symbol", qtext(line.symbol));
    statusSymbol_->setProperty("warning", line.warning);
    statusText_->setText(qtext(line.text));
    // The accessible name repeats the text, so assistive technology reads the whole status line as
    // one element.
    statusLine_->setAccessibleName(qtext(line.text));

    errorCard_->setVisible(card.errorCard);
    const CaptureErrorCard error = captureErrorCard(state);
    errorTitle_->setText(qtext(error.title));
    errorBody_->setText(qtext(error.body));
    lastCaptureNote_->setVisible(error.lastCaptureNote);
    // The details disclosure shows the raw captureError text, or nothing when there is none.
    errorDetails_->setText(qtext(state.captureError.value_or(std::string())));

    const ReadingControls controls = readingControls(state);
    // Start and the live row are never visible together.
    start_->setVisible(!controls.liveRow);
    start_->setText(qtext(controls.startLabel));
    start_->setEnabled(controls.startEnabled);
    liveRow_->setVisible(controls.liveRow);
    readNow_->setText(qtext(controls.readNowLabel));
    readNow_->setEnabled(controls.readNowEnabled);
    viewRoster_->setVisible(card.viewRoster);

    importCard_->setVisible(importError_.has_value());
    importErrorText_->setText(qtext(importError_.value_or(std::string())));
}

void AccountView::refreshCapture() {
    // takeAt(0) until it returns null empties the grid; each row's widget is deleted together with
    // its layout item.
    while (QLayoutItem* item = buildGrid_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto& snapshot = model_.snapshot();
    // Without a snapshot the grid stays empty, while the name, copies and date labels keep their
    // previous text.
    if (!snapshot) return;
    accountName_->setText(qtext(snapshot->accountName));
    copies_->setText(qtext(capturedCopiesText(*snapshot)));
    captured_->setText(QStringLiteral("Last captured ") + abbreviatedDateTime(snapshot->capturedAt));
    sample_->setVisible(snapshot->isSample);
    int row = 0;
    for (const BuildDetailRow& detail : capturedBuildDetails(*snapshot)) {
        auto* label = makeText(qtext(detail.label), TextStyle::callout);
        label->setWordWrap(false);
        auto* value = new QLabel(QString::number(detail.value));
        // Each value is named after its row, for example "buildDetail-Equipped items".
        value->setObjectName(QStringLiteral("buildDetail-") + qtext(detail.label));
        value->setFont(style::monospaceFont(TextStyle::callout));
        style::setTextColor(value, style::primaryText());
        buildGrid_->addWidget(label, row, 0);
        buildGrid_->addWidget(value, row, 1);
        ++row;
    }
}

void AccountView::confirmReplace() {
    // A request that arrives while a confirmation is open is ignored.
    if (confirmation_) return;
    confirmation_ = new DestructiveConfirmation(
        QStringLiteral("Replace the iPhone connection code?"),
        QStringLiteral("Previously paired phones will need to scan the new code. Their saved rosters will be kept."),
        QStringLiteral("Revoke and create new code"), this);
    confirmation_->setObjectName(QStringLiteral("replaceCodeConfirmation"));
    confirmation_->actionButton()->setObjectName(QStringLiteral("revokeAndCreateNewCode"));
    // finished fires whether the player confirms or cancels.
    connect(confirmation_, &QMessageBox::finished, this, [this] {
        // The answer is read before deleteLater. deleteLater is used because this handler runs
        // inside the dialog's own signal.
        const bool replace = confirmation_->confirmed();
        confirmation_->deleteLater();
        // confirmation_ is cleared before replacePairing, so a new request can open a fresh
        // dialog.
        confirmation_ = nullptr;
        if (replace) iphone_->replacePairing();
    });
    // open() shows the dialog window-modal and returns at once; the answer arrives through the
    // finished handler.
    confirmation_->open();
}

void AccountView::showEvent(QShowEvent* event) {
    ScrollPage::showEvent(event);
    // Only shows the application triggers turn the phone section on; spontaneous ones, such as the
    // window coming back from the window system, change nothing.
    if (!event->spontaneous()) iphone_->setActive(true);
}

void AccountView::hideEvent(QHideEvent* event) {
    ScrollPage::hideEvent(event);
    // A spontaneous hide, such as the window being minimised, leaves the phone section running and
    // the dialog open.
    if (event->spontaneous()) return;
    // Removed from view: the timed work stops and the screen's own state starts over next time.
    iphone_->setActive(false);
    // Rejecting closes the dialog through the same finished handler, which clears confirmation_.
    if (confirmation_) confirmation_->reject();
    // Every disclosure group, including build details and error details, starts collapsed on the
    // next show.
    for (DisclosureGroup* group : findChildren<DisclosureGroup*>()) group->setExpanded(false);
}

}  // namespace vq
