/*
 * Drives the iPhone sync part of the account page from MacRevarezuvModel. It shows one of five
 * state blocks (approval, failed, running, starting, off), a list of paired phones and the sync
 * controls. Each model change signal calls refresh, which rereads the whole state through
 * phoneSyncStateOf, shows the matching block and hides the other four. pairedDevicesChanged
 * instead rebuilds the phone rows. Operations that swap the block go through keepPlaceDuring,
 * which holds the block's height, the scroll position and the focus until the last pending
 * operation reports done. The connection code is refreshed on a timer only while the section is
 * active and the QR group is open.
 */
#include "shell/iphone_sync_section.hpp"

#include <algorithm>

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/mac_revarezuv_model.hpp"
#include "shell/model_states.hpp"
#include "shell/pairing_qr_code_view.hpp"
#include "shell/phone_sync_status.hpp"
#include "ui/brand_panels.hpp"
#include "ui/busy_indicator.hpp"
#include "ui/date_text.hpp"
#include "ui/disclosure_group.hpp"
#include "ui/focus_in_view.hpp"
#include "ui/focus_order.hpp"
#include "ui/iphone_app_link.hpp"
#include "ui/qt_text.hpp"
#include "ui/scroll_anchor.hpp"
#include "ui/scroll_reveal.hpp"

namespace vq {

namespace {

using style::TextStyle;

// The name is optional here; passing null leaves the object name empty. destructiveButton below
// always sets one.
QPushButton* borderedButton(const QString& text, const char* name = nullptr) {
    auto* button = new QPushButton(text);
    if (name) button->setObjectName(QString::fromLatin1(name));
    style::makeBordered(button);
    return button;
}

QPushButton* destructiveButton(const QString& text, const char* name) {
    auto* button = new QPushButton(text);
    button->setObjectName(QString::fromLatin1(name));
    style::makeDestructive(button);
    return button;
}

}  // namespace

// Builds every widget once. Afterwards only visibility, text and enabled state change, always
// through refresh and rebuildPhones.
IPhoneSyncSection::IPhoneSyncSection(MacRevarezuvModel& model, AppServices services, IPhoneSyncTimings timings,
                                     QWidget* parent)
    : QWidget(parent), model_(model), services_(services), timings_(timings) {
    setObjectName(QStringLiteral("iphoneSyncSection"));
    auto* layout = columnIn(this, style::kCardSpacing);

    layout->addWidget(new IPhoneAppLink("mac-account", true, services));
    layout->addWidget(makeText(QStringLiteral("Optional \u00B7 both devices must be on the same local network."),
                               TextStyle::callout, style::secondaryText()));
    layout->addWidget(makeText(QStringLiteral("Sync requires an iPhone version with Roster \u2192 Connect Mac."),
                               TextStyle::caption, style::secondaryText()));

    // The state block: one of the five below at a time. The stretch takes the room of a held
    // height, so a shorter block stays at the top.
    stateBlock_ = new QWidget;
    stateBlock_->setObjectName(QStringLiteral("syncStateBlock"));
    // Zero spacing is enough because at most one child block is visible at a time, and hidden
    // widgets take no room in the layout.
    auto* blocks = columnIn(stateBlock_, 0);
    layout->addWidget(stateBlock_);

    // Approval needed.
    approval_ = new QWidget;
    approval_->setObjectName(QStringLiteral("syncApprovalBlock"));
    auto* approval = columnIn(approval_, style::kCardSpacing);
    approval->addWidget(new SymbolLabel("lock.shield", QStringLiteral("Approve your saved iPhone pairing"),
                                        style::accentGold(), style::font(TextStyle::callout, QFont::Bold),
                                        style::accentGold()));
    approval->addWidget(makeText(
        QStringLiteral("Linux needs approval to open pairing saved by an earlier build, or unlock your keyring. Choose "
                       "Approve saved pairing, then respond to the system dialog. Velquarine keeps your existing pairing "
                       "and roster."),
        TextStyle::callout, style::secondaryText()));
    // The label starts empty; refresh fills it from approveLabel, which depends on whether sync is
    // starting.
    approve_ = borderedButton({}, "approveSavedPairing");
    // Approval passes true to enableSync, while Retry and Enable pass false.
    connect(approve_, &QPushButton::clicked, this,
            [this] { keepPlaceDuring([this](auto done) { model_.enableSync(true, std::move(done)); }); });
    approval->addWidget(approve_, 0, Qt::AlignLeft);
    blocks->addWidget(approval_);

    // Failed.
    failed_ = new QWidget;
    failed_->setObjectName(QStringLiteral("syncFailedBlock"));
    auto* failed = columnIn(failed_, style::kCardSpacing);
    failed->addWidget(new SymbolLabel("exclamationmark.triangle", QStringLiteral("iPhone sync couldn\u2019t start"),
                                      style::warningText(), style::font(TextStyle::body), style::warningText()));
    failed->addWidget(makeText(QStringLiteral("Try again and approve system access if prompted. If the problem continues, "
                                              "check Help. Your roster is still available."),
                               TextStyle::callout));
    auto* details = new DisclosureGroup(QStringLiteral("Connection details"));
    details->setObjectName(QStringLiteral("syncConnectionDetails"));
    // Filled by refresh from the model's error, or set to an empty string when there is none.
    failure_ = makeText({}, TextStyle::caption, style::secondaryText(), QFont::Normal, true);
    failure_->setObjectName(QStringLiteral("syncFailureText"));
    details->content()->addWidget(failure_);
    failed->addWidget(details);
    retry_ = borderedButton(QStringLiteral("Retry connection"), "retrySyncConnection");
    connect(retry_, &QPushButton::clicked, this,
            [this] { keepPlaceDuring([this](auto done) { model_.enableSync(false, std::move(done)); }); });
    failed->addWidget(retry_, 0, Qt::AlignLeft);
    blocks->addWidget(failed_);

    // Running.
    running_ = new QWidget;
    running_->setObjectName(QStringLiteral("syncRunningBlock"));
    auto* running = columnIn(running_, style::kCardSpacing);
    runningTitle_ = new SymbolLabel("qrcode", QStringLiteral("Ready to pair"), style::accentGold(),
                                    style::font(TextStyle::body));
    runningTitle_->setObjectName(QStringLiteral("syncRunningTitle"));
    running->addWidget(runningTitle_);
    lastConnection_ = new QWidget;
    auto* lastRow = new QHBoxLayout(lastConnection_);
    lastRow->setContentsMargins(0, 0, 0, 0);
    auto* lastLabel = makeText(QStringLiteral("Last phone connection"), TextStyle::callout);
    lastLabel->setWordWrap(false);
    lastRow->addWidget(lastLabel);
    lastRow->addStretch(1);
    lastConnectionValue_ = makeText({}, TextStyle::callout, style::secondaryText());
    lastConnectionValue_->setObjectName(QStringLiteral("lastPhoneConnection"));
    lastConnectionValue_->setWordWrap(false);
    lastRow->addWidget(lastConnectionValue_);
    running->addWidget(lastConnection_);
    reviewHint_ = makeText(QStringLiteral("Your phone will show the account for review before importing."),
                           TextStyle::callout, style::secondaryText());
    running->addWidget(reviewHint_);
    pairingGroup_ = new DisclosureGroup(QStringLiteral("Show pairing QR code"));
    pairingGroup_->setObjectName(QStringLiteral("showPairingQRCode"));
    pairingGroup_->content()->setSpacing(14);
    qrCode_ = new PairingQRCodeView;
    pairingGroup_->content()->addWidget(qrCode_);
    pairingGroup_->content()->addWidget(makeText(
        QStringLiteral("This setup code refreshes every 10 minutes. Connected phones stay paired."), TextStyle::caption,
        style::secondaryText()));
    auto* codeRow = new QHBoxLayout;
    // The text is set by refresh from copyLabel, so it can switch to the copied feedback and back.
    copy_ = borderedButton({}, "copyConnectionCode");
    connect(copy_, &QPushButton::clicked, this, [this] { copyCode(); });
    codeRow->addWidget(copy_);
    codeRow->addStretch(1);
    replaceCode_ = destructiveButton(QStringLiteral("Replace connection code\u2026"), "replaceConnectionCode");
    // Both replace buttons only emit replaceRequested. The replacement itself runs when
    // replacePairing is called.
    connect(replaceCode_, &QPushButton::clicked, this, &IPhoneSyncSection::replaceRequested);
    codeRow->addWidget(replaceCode_);
    pairingGroup_->content()->addLayout(codeRow);
    // Opening or closing the group by hand goes through setShowPairing, so the code timer follows
    // the group. That method's equality guard stops its own setExpanded from looping back through
    // this signal.
    connect(pairingGroup_, &DisclosureGroup::expandedChanged, this, [this](bool expanded) { setShowPairing(expanded); });
    running->addWidget(pairingGroup_);
    blocks->addWidget(running_);

    // Starting.
    starting_ = new QWidget;
    starting_->setObjectName(QStringLiteral("syncStartingBlock"));
    auto* startingRow = new QHBoxLayout(starting_);
    startingRow->setContentsMargins(0, 0, 0, 0);
    startingRow->setSpacing(9);
    startingRow->addWidget(new BusyIndicator(16));
    startingRow->addWidget(makeText(QStringLiteral("Starting iPhone sync\u2026"), TextStyle::body), 1);
    blocks->addWidget(starting_);

    // Off.
    off_ = new QWidget;
    off_->setObjectName(QStringLiteral("syncOffBlock"));
    auto* off = columnIn(off_, style::kCardSpacing);
    off->addWidget(makeText(QStringLiteral("Enable local sync to show a QR code. Scan it from Roster \u2192 Connect Mac in "
                                           "the iPhone app."),
                            TextStyle::callout));
    auto* enable = borderedButton(QStringLiteral("Enable iPhone sync"), "enableIPhoneSync");
    // The QR group is opened first, so the code is already expanded when the running block
    // appears. If the section is active, this also starts code renewal.
    connect(enable, &QPushButton::clicked, this, [this] {
        setShowPairing(true);
        keepPlaceDuring([this](auto done) { model_.enableSync(false, std::move(done)); });
    });
    off->addWidget(enable, 0, Qt::AlignLeft);
    blocks->addWidget(off_);
    blocks->addStretch(1);

    // Paired phones.
    phones_ = new DisclosureGroup(QStringLiteral("Connected phones"));
    phones_->setObjectName(QStringLiteral("connectedPhones"));
    auto* rows = new QWidget;
    phoneRows_ = columnIn(rows, 8);
    phones_->content()->addWidget(rows);
    phones_->content()->addWidget(makeText(QStringLiteral("Earlier app versions keep their existing connection. Replace "
                                                          "the connection code to revoke all phones."),
                                           TextStyle::caption, style::secondaryText()));
    layout->addWidget(phones_);

    // Sync controls.
    controls_ = new QWidget;
    controls_->setObjectName(QStringLiteral("syncControls"));
    auto* controls = columnIn(controls_, style::kCardSpacing);
    replaceSaved_ = destructiveButton(QStringLiteral("Replace saved pairing\u2026"), "replaceSavedPairing");
    connect(replaceSaved_, &QPushButton::clicked, this, &IPhoneSyncSection::replaceRequested);
    controls->addWidget(replaceSaved_, 0, Qt::AlignLeft);
    turnOff_ = borderedButton(QStringLiteral("Turn off iPhone sync"), "turnOffIPhoneSync");
    connect(turnOff_, &QPushButton::clicked, this, [this] { model_.disableSync(); });
    controls->addWidget(turnOff_, 0, Qt::AlignLeft);
    controls->addWidget(makeText(QStringLiteral("Turning sync off stops new transfers. To invalidate an old code, replace it "
                                                "before turning sync off."),
                                 TextStyle::caption, style::secondaryText()));
    layout->addWidget(controls_);

    layout->addWidget(makeText(QStringLiteral("Keep the QR and connection code private."), TextStyle::caption,
                               style::secondaryText()));

    // The duration's tick count is used as QTimer's millisecond interval, and the same holds for
    // copyFeedback below.
    codeTimer_.setInterval(int(timings_.codeRefresh.count()));
    connect(&codeTimer_, &QTimer::timeout, this, [this] { model_.refreshConnectionCode(); });
    // Single-shot, so the copied label reverts once. copyCode restarts the timer on each copy.
    copyTimer_.setSingleShot(true);
    copyTimer_.setInterval(int(timings_.copyFeedback.count()));
    connect(&copyTimer_, &QTimer::timeout, this, [this] {
        showCopied_ = false;
        refresh();
    });

    // All seven signals feed the same refresh. Because refresh rereads the whole state, repeated
    // or reordered signals give the same result.
    for (auto signal : {&MacRevarezuvModel::pairingNeedsApprovalChanged, &MacRevarezuvModel::errorChanged,
                        &MacRevarezuvModel::connectionCodeChanged, &MacRevarezuvModel::isStartingChanged,
                        &MacRevarezuvModel::lastTransferChanged, &MacRevarezuvModel::snapshotChanged,
                        &MacRevarezuvModel::isSyncEnabledChanged})
        connect(&model_, signal, this, &IPhoneSyncSection::refresh);
    // Phone rows are kept separate from refresh because rebuilding deletes and recreates widgets.
    connect(&model_, &MacRevarezuvModel::pairedDevicesChanged, this, &IPhoneSyncSection::rebuildPhones);
    rebuildPhones();
    // Builds the initial rows and blocks so the section is correct before the model emits
    // anything.
    refresh();
}

void IPhoneSyncSection::refresh() {
    const PhoneSyncState state = phoneSyncStateOf(model_);
    const PhoneSyncBlock block = phoneSyncBlock(state);
    // The new block stands before the old one goes: a focused button that goes with it hands
    // its focus to the nearest control of the page as it now is, the new block's among them.
    const std::pair<QWidget*, PhoneSyncBlock> blocks[] = {{approval_, PhoneSyncBlock::approvalNeeded},
                                                          {failed_, PhoneSyncBlock::failed},
                                                          {running_, PhoneSyncBlock::running},
                                                          {starting_, PhoneSyncBlock::starting},
                                                          {off_, PhoneSyncBlock::off}};
    for (const auto& [widget, shownFor] : blocks)
        if (shownFor == block) widget->setVisible(true);
    for (const auto& [widget, shownFor] : blocks)
        if (shownFor != block) widget->setVisible(false);

    // While starting, Approve and Retry are disabled, so a second enableSync cannot be started
    // from them.
    approve_->setText(qtext(approveLabel(state.isStarting)));
    approve_->setEnabled(!state.isStarting);
    failure_->setText(qtext(state.error.value_or(std::string())));
    retry_->setEnabled(!state.isStarting);

    // runningBlock decides the title, the symbol, and whether the last-connection and review rows
    // appear.
    const RunningBlock runningRows = runningBlock(state);
    runningTitle_->setText(qtext(runningRows.title));
    runningTitle_->setSymbol(runningRows.symbol, style::accentGold());
    lastConnection_->setVisible(runningRows.lastConnectionRow);
    // With no transfer, the previous text is left as it is; whether the row shows comes from
    // runningRows above.
    if (const auto when = model_.lastTransfer()) lastConnectionValue_->setText(abbreviatedDateTime(*when));
    reviewHint_->setVisible(runningRows.reviewHint);
    // Without a code the running block is hidden: its QR keeps the last code rather than
    // swapping in the fallback sentence and back, which left the page laid out for the
    // sentence (a band of blank space) once the next code arrived.
    if (state.connectionCode && qtext(*state.connectionCode) != qrCode_->code())
        qrCode_->setCode(qtext(*state.connectionCode));
    // showCopied_ is true between a copy and the copy timer's timeout.
    copy_->setText(qtext(copyLabel(showCopied_)));

    // syncControls decides whether the controls show, whether Replace saved pairing appears, and
    // whether both buttons are enabled.
    const SyncControls controls = syncControls(state);
    controls_->setVisible(controls.shown);
    replaceSaved_->setVisible(controls.replaceSavedPairing);
    replaceSaved_->setEnabled(controls.enabled);
    turnOff_->setEnabled(controls.enabled);
}

void IPhoneSyncSection::rebuildPhones() {
    // A phone disconnected from the keyboard: the focus goes on to the row that takes its place,
    // by way of the group's title while the rows are replaced.
    std::optional<std::size_t> focusedRow;
    // Finds which row, if any, holds the focused widget, by checking each row as an ancestor.
    if (QWidget* focused = window()->focusWidget())
        for (int index = 0; index < phoneRows_->count(); ++index)
            if (phoneRows_->itemAt(index)->widget()->isAncestorOf(focused)) focusedRow = std::size_t(index);
    if (focusedRow) phones_->toggle()->setFocus(Qt::OtherFocusReason);
    // Later, not now: the list can change inside a row's own Disconnect click.
    while (QLayoutItem* item = phoneRows_->takeAt(0)) {
        item->widget()->hide();
        item->widget()->deleteLater();
        delete item;
    }
    const auto& phones = model_.pairedDevices();
    // The whole group is hidden when no phones remain.
    phones_->setVisible(!phones.empty());
    for (const PairedPhone& phone : phones) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("pairedPhone-") + QString::fromStdString(phone.id.text()));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(makeText(QStringLiteral("iPhone \u00B7 connected ") + abbreviatedDateTime(phone.pairedAt),
                                 TextStyle::callout),
                        1);
        auto* disconnect = destructiveButton(QStringLiteral("Disconnect"), "disconnectPhone");
        // The id is captured by value, so the handler does not refer to the device list after it
        // changes.
        connect(disconnect, &QPushButton::clicked, this, [this, id = phone.id] {
            model_.disconnectPhone(id);
        });
        line->addWidget(disconnect);
        phoneRows_->addWidget(row);
        // Focus goes to the row that took the old index. With a focus on index 1 and 2 phones
        // left, min(2, 2) = 2, so the second row gets it. With a focus on the last of 3 and 2
        // left, min(3, 2) = 2 picks the new last row. With none left, no row takes it.
        if (focusedRow && std::size_t(phoneRows_->count()) == std::min(*focusedRow + 1, phones.size())) {
            // The row is shown now, so its button can take focus straight away instead of after
            // the layout shows the new row.
            row->show();
            disconnect->setFocus(Qt::OtherFocusReason);
        }
    }
}

void IPhoneSyncSection::copyCode() {
    const auto& code = model_.connectionCode();
    // Without a current code, copying does nothing and the label does not change.
    if (!code) return;
    if (services_.clipboard) services_.clipboard->setText(QString::fromStdString(*code));
    showCopied_ = true;
    copyTimer_.start();   // a second copy restarts the wait
    refresh();
}

void IPhoneSyncSection::replacePairing() {
    // Replacement swaps the code and may swap blocks, so it runs under the same hold as enable and
    // retry.
    keepPlaceDuring([this](auto done) { model_.replacePairing(std::move(done)); });
}

void IPhoneSyncSection::keepPlaceDuring(const std::function<void(std::function<void()> done)>& operation) {
    // Without the hold, a short block in between shrinks the page, the scroll area clamps its
    // position, and the new code arrives lower down, cut off by the window.
    if (placeHolds_++ == 0) {
        // Pins the block at its current height; the stretch below the blocks absorbs any extra
        // room.
        stateBlock_->setMinimumHeight(stateBlock_->height());
        // The blocks change long after the click, when the page would keep the last block in
        // view in place and move the part above it: what the player clicked stays where it stood
        // instead, and what the operation brings (an open QR group) opens below it.
        if (ScrollAnchor* anchor = scrollAnchorOf(stateBlock_)) anchor->hold(stateBlock_);
        codeWasAt_.reset();
        // The code's position, relative to the viewport, is recorded only when the QR is visible
        // and expanded, because only then must a new code take its place.
        if (QScrollArea* scroll = enclosingScrollArea(this); scroll && running_->isVisible() && showPairing_)
            codeWasAt_ = qrCode_->mapTo(scroll->viewport(), QPoint(0, 0)).y();
        // The pressed button hides or is disabled while the operation runs, and Qt hands its
        // focus on to whatever stands near then; once the blocks are settled, the focus comes
        // back to it, or to the control nearest to where it stood.
        forgetFocusPlace();
        // Focus is recorded only when it lies inside this section.
        if (QWidget* focused = window()->focusWidget(); focused && isAncestorOf(focused)) {
            focusWas_ = focused;
            focusStood_ = QRect(focused->mapTo(window(), QPoint(0, 0)), focused->size());
            // An application-wide filter, so input anywhere in the window can cancel the focus
            // restore.
            qApp->installEventFilter(this);
        }
    }
    // The QPointer makes a completion that arrives after the section is destroyed do nothing.
    operation([self = QPointer<IPhoneSyncSection>(this)] {
        if (!self || --self->placeHolds_ > 0) return;
        self->stateBlock_->setMinimumHeight(0);
        // Lays out the pending layouts before measuring, so positions reflect the new block.
        layOutPendingWidgets();
        // A new code in place of one shown: where the old one stood.
        if (self->codeWasAt_ && self->running_->isVisible() && self->showPairing_) self->placeCode(*self->codeWasAt_);
        if (ScrollAnchor* anchor = scrollAnchorOf(self->stateBlock_)) anchor->release();
        // Runs after the scroll is restored, so the focus choice sees the final view.
        self->settleFocus();
    });
}

void IPhoneSyncSection::forgetFocusPlace() {
    // Clearing focusWas_ and removing the filter go together, since the filter is installed only
    // when a focus was recorded.
    if (!focusWas_) return;
    focusWas_ = nullptr;
    qApp->removeEventFilter(this);
}

bool IPhoneSyncSection::eventFilter(QObject* watched, QEvent* event) {
    // The player works the window meanwhile: the focus is theirs, wherever it went.
    const QEvent::Type type = event->type();
    // Only a key or mouse press inside this window cancels; input to other windows is ignored. The
    // event always continues to the base filter and is never consumed here.
    if (focusWas_ && (type == QEvent::KeyPress || type == QEvent::MouseButtonPress)) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == window()) forgetFocusPlace();
    }
    return QWidget::eventFilter(watched, event);
}

void IPhoneSyncSection::settleFocus() {
    // Copies are taken first, because forgetFocusPlace clears the recorded widget.
    QPointer<QWidget> was = focusWas_;
    const QRect stood = focusStood_;
    forgetFocusPlace();
    // Nothing is done if the widget was destroyed or the section is hidden.
    if (!was || !isVisible()) return;
    layOutPendingWidgets();
    // The old widget keeps focus when it can still take focus and is fully in view. Otherwise
    // focus goes to the visible control nearest to the rectangle where it stood.
    QWidget* heir = canTakeFocus(was) && isWhollyInView(was) ? was.data() : nearestControlInView(was, stood, window());
    if (heir && heir != window()->focusWidget()) heir->setFocus(Qt::OtherFocusReason);
}

void IPhoneSyncSection::placeCode(int codeWasAt) {
    QScrollArea* scroll = enclosingScrollArea(this);
    if (!scroll) return;
    // The blocks just swapped: lay the page out now, so positions and the scroll range are current.
    layOutPendingWidgets();
    const QWidget* page = scroll->widget();
    const int top = qrCode_->mapTo(page, QPoint(0, 0)).y();
    const int bottom = copy_->mapTo(page, QPoint(0, copy_->height())).y();
    QScrollBar* bar = scroll->verticalScrollBar();
    // Scrolls back so the new code sits where the old one was, clamped to the bar's range. If the
    // code was at 120 and its top is now 700, back is 580; with a maximum of 500, the value is
    // 500.
    const int back = std::clamp(top - codeWasAt, bar->minimum(), bar->maximum());
    constexpr int kMargin = style::kCardSpacing;
    // The QR-to-copy-row span, padded by kCardSpacing on each side, is passed to scrollRevealing
    // along with the viewport height.
    bar->setValue(scrollRevealing(back, scroll->viewport()->height(), top - kMargin, bottom + kMargin));
}

void IPhoneSyncSection::setShowPairing(bool show) {
    // The guard stops the loop through expandedChanged and avoids restarting renewal needlessly.
    if (show == showPairing_) return;
    showPairing_ = show;
    pairingGroup_->setExpanded(show);
    updateCodeRenewal();
}

void IPhoneSyncSection::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    // When the section becomes inactive, the pending focus restore, the copied feedback and the
    // open QR group are all dropped. showPairing_ is cleared before setExpanded, so the
    // expandedChanged handler sees no change.
    if (!active) {
        forgetFocusPlace();
        copyTimer_.stop();
        showCopied_ = false;
        showPairing_ = false;
        pairingGroup_->setExpanded(false);
        refresh();
    }
    // Called on both transitions: it stops the timer when leaving and may start it again when
    // returning with the group open.
    updateCodeRenewal();
}

void IPhoneSyncSection::updateCodeRenewal() {
    // The code renews only while the section is active and the QR group is open.
    const bool renew = active_ && showPairing_;
    // If the timer already matches, nothing happens, so a repeated call does not fetch an extra
    // code.
    if (renew == codeTimer_.isActive()) return;
    if (renew) {
        model_.refreshConnectionCode();   // at once, then every interval
        codeTimer_.start();
    } else {
        codeTimer_.stop();
    }
}

}  // namespace vq
