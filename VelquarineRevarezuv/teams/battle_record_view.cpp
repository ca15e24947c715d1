/*
 * Builds the battle-records sheet. A history of saved attempts is read from the roster store,
 * followed by three form sections whose widgets write straight into form_ as the player edits. The
 * constructor adds the history holder before building the team, result and how-you-ran-it
 * sections. It then subscribes to the store, so each store change rebuilds the history through
 * showHistory. Each entry's expanded state lives in expandedAttempts_, keyed by evidence id, so a
 * rebuild restores it. A failed save or export puts its sentence in form_.error and shows it in
 * one reused alert.
 */
#include "teams/battle_record_view.hpp"

#include <algorithm>
#include <chrono>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "teams/form_rows.hpp"
#include "ui/brand_panels.hpp"
#include "ui/date_text.hpp"
#include "ui/focus_ring.hpp"
#include "ui/icons.hpp"
#include "ui/list_keys.hpp"
#include "ui/qt_text.hpp"
#include "ui/save_failure_alert.hpp"
#include "ui/scroll_reveal.hpp"
#include "ui/styles.hpp"

namespace vq {

namespace {

using Outcome = raid::TeamBattleEvidence::Outcome;

// Picker order for the Outcome combo box. The currentIndexChanged handler maps the combo's index
// back through this array, so the picker's titles are built from it in the same order.
constexpr Outcome kOutcomeOrder[] = {Outcome::completed, Outcome::strategyFailed, Outcome::interrupted};

// Function-local static, built once on first use and shared by every warning caption, caveat and
// unreadable-attempt line.
const QColor& battleRecordOrange() {
    static const QColor orange(255, 149, 0);
    return orange;
}

// An injected clock takes precedence over the system clock when the services hold one. The result
// is seconds since the epoch as a double; for example, 1.5 s past the epoch gives 1.5.
double secondsNow(const AppServices& services) {
    const auto now = services.clock ? services.clock->now() : std::chrono::system_clock::now();
    return std::chrono::duration<double>(now.time_since_epoch()).count();
}

// Seconds become milliseconds, with the fraction truncated toward zero: 12.3456 s becomes 12345
// ms.
QDateTime localDateTime(double secondsSince1970) {
    return QDateTime::fromMSecsSinceEpoch(qint64(secondsSince1970 * 1000.0));
}

// Titles are in kAllBattleAnswers order, so a picker's row index equals that answer's position.
// The activated handlers index kAllBattleAnswers with it.
std::vector<QString> answerTitles() {
    std::vector<QString> titles;
    for (const BattleAnswer answer : kAllBattleAnswers) titles.push_back(qtext(title(answer)));
    return titles;
}

// Relies on each BattleAnswer's integer value equalling its position in kAllBattleAnswers, which
// is the order answerTitles fills the pickers in.
int answerIndex(BattleAnswer answer) { return int(answer); }

// Null is tolerated because turnLimit_ exists only for content that shows the turn-limit answer.
// The blocker keeps this programmatic change from emitting the picker's index signals.
void showAnswer(QComboBox* picker, BattleAnswer answer) {
    if (!picker) return;
    const QSignalBlocker quiet(picker);
    picker->setCurrentIndex(answerIndex(answer));
}

QLabel* attemptLine(const QString& text, const QColor& color) {
    QLabel* line = makeText(text, style::TextStyle::caption, color);
    // Detail text can be selected with the mouse and copied.
    line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return line;
}

QColor toneColor(AttemptDetailLine::Tone tone) {
    switch (tone) {
        case AttemptDetailLine::Tone::secondary: return style::secondaryText();
        case AttemptDetailLine::Tone::warning: return battleRecordOrange();
        case AttemptDetailLine::Tone::primary: break;
    }
    // Primary is the fallback after the switch, so any tone not listed above is also drawn in
    // primary text.
    return style::primaryText();
}

// The header of a saved attempt: chevron, outcome and date, drawn by the button itself. A sheet
// lists hundreds of these, and child labels or a style sheet of its own for each would make
// opening the sheet several times slower.
class AttemptHeaderButton : public QPushButton {
public:
    // Both fonts are resolved once here and reused by sizeHint and paintEvent. The accessible name
    // joins the outcome and the date, the same two lines that are painted.
    AttemptHeaderButton(QString outcome, QString date)
        : outcome_(std::move(outcome)),
          date_(std::move(date)),
          outcomeFont_(style::font(style::TextStyle::caption, QFont::DemiBold)),
          dateFont_(style::font(style::TextStyle::caption)) {
        setFlat(true);
        // Return in the sheet's fields must not open the first attempt.
        setAutoDefault(false);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(outcome_ + QStringLiteral(", ") + date_);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    // Only stores the flag and schedules a repaint; paintEvent reads it to rotate the chevron.
    void setExpanded(bool expanded) {
        expanded_ = expanded;
        update();
    }

    // Width fits the chevron, the gap and the wider of the two lines. Height stacks both lines
    // with kLineSpacing between them; with 15 px lines that is 15 + 3 + 15 = 33.
    QSize sizeHint() const override {
        const QFontMetrics outcome(outcomeFont_), date(dateFont_);
        const int width = kChevronSize + kGap + std::max(outcome.horizontalAdvance(outcome_), date.horizontalAdvance(date_));
        return {width, outcome.height() + kLineSpacing + date.height()};
    }
    // The narrow minimum lets a layout shrink the button to the chevron alone, and paintEvent then
    // elides both lines to whatever width remains.
    QSize minimumSizeHint() const override { return {kChevronSize + kGap, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The icon set has a right chevron only; expanded, it is turned to point down.
        const QPixmap chevron = symbolPixmap("chevron.right", kChevronSize, style::secondaryText(), devicePixelRatioF());
        // Rotation pivots on the chevron's centre: translate there, rotate, then draw offset back
        // by half the size. save and restore keep this transform off the text drawn afterwards.
        painter.save();
        painter.translate(kChevronSize / 2.0, height() / 2.0);
        if (expanded_) painter.rotate(90);
        painter.drawPixmap(QPointF(-kChevronSize / 2.0, -kChevronSize / 2.0), chevron);
        painter.restore();
        const QFontMetrics outcome(outcomeFont_), date(dateFont_);
        // Text starts right of the chevron and gap. Width is clamped at 0, so a button narrower
        // than 20 px gives an empty eliding width rather than a negative rectangle.
        const int left = kChevronSize + kGap, width = std::max(0, this->width() - left);
        painter.setFont(outcomeFont_);
        painter.setPen(style::primaryText());
        painter.drawText(QRect(left, 0, width, outcome.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         outcome.elidedText(outcome_, Qt::ElideRight, width));
        painter.setFont(dateFont_);
        painter.setPen(style::secondaryText());
        // The date line starts below the outcome line's height plus kLineSpacing, the same
        // stacking sizeHint reports.
        painter.drawText(QRect(left, outcome.height() + kLineSpacing, width, date.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, date.elidedText(date_, Qt::ElideRight, width));
    }

private:
    static constexpr int kChevronSize = 12;
    static constexpr int kGap = 8;
    static constexpr int kLineSpacing = 3;
    QString outcome_;
    QString date_;
    QFont outcomeFont_;
    QFont dateFont_;
    bool expanded_ = false;
};

// One saved attempt that reads: its header opens its details.
class BattleAttemptEntry : public QWidget {
public:
    // toggle is the view's callback keyed by this evidence id. The click does not expand anything
    // itself; the view calls setExpanded back.
    BattleAttemptEntry(raid::TeamBattleEvidence evidence, std::function<void()> toggle, std::function<void()> exportIt)
        : evidence_(std::move(evidence)), exportIt_(std::move(exportIt)) {
        column_ = columnIn(this, 10);
        button_ = new AttemptHeaderButton(qtext(raid::title(evidence_.outcome)), monthDayTime(evidence_.recordedAt));
        button_->setObjectName(QStringLiteral("battleAttempt-") + qtext(evidence_.id));
        button_->setAccessibleDescription(QStringLiteral("Shows or hides the saved battle details"));
        QObject::connect(button_, &QPushButton::clicked, this, [toggle = std::move(toggle)] { toggle(); });
        column_->addWidget(button_);
    }

    // Details are built lazily on the first expansion, using the fingerprint passed at that
    // moment. After that they are only shown or hidden. A never-expanded entry never builds them,
    // and a later call's fingerprint does not rebuild existing details.
    void setExpanded(bool expanded, const std::optional<std::string>& currentFingerprint) {
        button_->setExpanded(expanded);
        button_->setProperty("accessibilityValue", expanded ? QStringLiteral("Expanded") : QStringLiteral("Collapsed"));
        if (expanded && !details_) {
            details_ = new QWidget;
            details_->setObjectName(QStringLiteral("battleAttemptDetails-") + qtext(evidence_.id));
            auto* lines = columnIn(details_, 6);
            // Indents the details to the right of the header's chevron.
            lines->setContentsMargins(18, 0, 0, 0);
            for (const AttemptDetailLine& line : attemptDetailLines(evidence_, currentFingerprint))
                lines->addWidget(attemptLine(qtext(line.text), toneColor(line.tone)));
            auto* exportButton = makeListRowButton(QStringLiteral("Export this attempt"), style::accentGold(),
                                                   "square.and.arrow.up");
            exportButton->setObjectName(QStringLiteral("exportBattleAttempt-") + qtext(evidence_.id));
            exportButton->setFont(style::font(style::TextStyle::caption, QFont::DemiBold));
            // Captures this, so the call reaches the entry's own exportIt_. The connection's
            // context is the entry, so it ends with the entry.
            QObject::connect(exportButton, &QPushButton::clicked, this, [this] { exportIt_(); });
            lines->addWidget(exportButton, 0, Qt::AlignLeft);
            column_->addWidget(details_);
        }
        // Runs on collapse and on every expand. An entry that was never expanded has no details to
        // hide.
        if (details_) details_->setVisible(expanded);
    }

private:
    raid::TeamBattleEvidence evidence_;
    std::function<void()> exportIt_;
    QVBoxLayout* column_;
    AttemptHeaderButton* button_;
    QWidget* details_ = nullptr;
};

}  // namespace

// setup is moved into the form, and recordedAt starts at the current time from secondsNow. store_
// is a reference held for the sheet's lifetime, and observation_ calls back into showHistory while
// it is held.
TeamBattleRecordView::TeamBattleRecordView(QWidget* parent, const AppEnvironment& environment,
                                           raid::TeamBattleSetup setup)
    : ListSheet(parent, QStringLiteral("Battle records"), new QPushButton(QStringLiteral("Close")),
                new QPushButton(QStringLiteral("Save attempt")), QSize(580, 600), QSize(680, 760)),
      store_(*environment.store->rosterStore()),
      services_(environment.services),
      form_(BattleRecordForm::make(std::move(setup), secondsNow(environment.services))) {
    setObjectName(QStringLiteral("battleRecord"));
    cancellationButton()->setObjectName(QStringLiteral("closeBattleRecord"));
    style::makeBordered(cancellationButton());
    // Close only rejects the dialog; nothing in form_ is written to the store.
    connect(cancellationButton(), &QPushButton::clicked, this, &QDialog::reject);
    confirmationButton()->setObjectName(QStringLiteral("saveBattleAttempt"));
    style::makeProminent(confirmationButton());
    connect(confirmationButton(), &QPushButton::clicked, this, &TeamBattleRecordView::saveAttempt);

    // Caught so that a setup whose fingerprint throws still opens the sheet, with
    // currentFingerprint_ left empty.
    try {
        currentFingerprint_ = form_.setup.fingerprint();
    } catch (const std::exception&) {
        // Every saved attempt then reads as recorded with a different team.
    }

    // The history holder is added before the form sections. showHistory rebuilds only its layout,
    // so the form's widgets are never touched by a store change.
    historyHolder_ = new QWidget;
    historyHolder_->setObjectName(QStringLiteral("battleRecordHistory"));
    historySections_ = columnIn(historyHolder_, 22);
    addContent(historyHolder_);
    buildTeamSection();
    buildResultSection();
    buildHowSection();
    showHistory();
    // The first fill happens above; from here, every store change re-runs showHistory for as long
    // as observation_ is held.
    observation_ = store_.observe([this] { showHistory(); });
}

void TeamBattleRecordView::buildTeamSection() {
    ListSection* section =
        addSection(QStringLiteral("Team you ran \u00b7 ") + qtext(raid::title(form_.setup.content)));
    // One row per member. An unsynced member shows only its warning caption in orange; any other
    // member shows its copy and stats captions.
    for (const BattleMemberLines& member : battleMemberLines(form_.setup)) {
        auto* row = new QWidget;
        auto* stack = columnIn(row, 3);
        stack->addWidget(makeText(qtext(member.title), style::TextStyle::subheadline, style::primaryText(), QFont::DemiBold));
        if (member.notSynced) {
            stack->addWidget(makeFormCaption(qtext(*member.notSynced), battleRecordOrange()));
        } else {
            stack->addWidget(makeFormCaption(qtext(member.copyLine)));
            stack->addWidget(makeFormCaption(qtext(member.statsLine)));
        }
        section->addRow(row);
    }
    auto* notes = new QWidget;
    auto* lines = columnIn(notes, 4);
    const std::string summary = setupSummary(form_.setup);
    lines->addWidget(makeFormCaption(qtext(summary)));
    // The summary caption is always added and then hidden when empty, so it is always item 0 of
    // this column.
    lines->itemAt(0)->widget()->setVisible(!summary.empty());
    for (const std::string& caveat : form_.setup.caveats())
        lines->addWidget(makeFormCaption(qtext(caveat), battleRecordOrange()));
    lines->addWidget(makeFormCaption(QStringLiteral("Saved with the gear and skill levels the app has for these champions. "
                                                    "Make sure the battle used these builds.")));
    section->addRow(notes);
}

void TeamBattleRecordView::buildResultSection() {
    ListSection* section = addSection(QStringLiteral("Battle result"));
    // The editor starts at form_.recordedAt. Each change converts milliseconds back to seconds:
    // 12345 ms becomes 12.345.
    resultTime_ = new QDateTimeEdit(localDateTime(form_.recordedAt));
    resultTime_->setObjectName(QStringLiteral("battleResultTime"));
    resultTime_->setCalendarPopup(true);
    resultTime_->setDisplayFormat(shortDateTimeFormat());
    connect(resultTime_, &QDateTimeEdit::dateTimeChanged, this,
            [this](const QDateTime& at) { form_.recordedAt = double(at.toMSecsSinceEpoch()) / 1000.0; });
    section->addRow(labelledFormRow(QStringLiteral("Result time"), resultTime_));

    auto* goal = new GrowingTextField(QStringLiteral("Goal, e.g. most damage (required)"), QStringLiteral("battleGoal"));
    // The text fields write through on every change, so form_ holds what is on screen whenever
    // Save is pressed.
    connect(goal, &QPlainTextEdit::textChanged, this, [this, goal] { form_.goal = goal->text().toStdString(); });
    section->addRow(stackedFormRow(QStringLiteral("Goal, e.g. most damage (required)"), goal));

    std::vector<QString> outcomes;
    for (const Outcome outcome : kOutcomeOrder) outcomes.push_back(qtext(raid::title(outcome)));
    outcome_ = makeFormPicker(QStringLiteral("Outcome"), outcomes, QStringLiteral("battleOutcome"));
    // currentIndexChanged also fires on programmatic changes. An index of -1 (no selection) is
    // ignored; any other index picks from kOutcomeOrder, then the dependent pickers and the reason
    // label are refreshed.
    connect(outcome_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0) return;
        form_.setOutcome(kOutcomeOrder[index]);
        showOutcome();
    });
    section->addRow(labelledFormRow(QStringLiteral("Outcome"), outcome_));

    goalMet_ = makeFormPicker(QStringLiteral("Goal met"), answerTitles(), QStringLiteral("battleGoalMet"));
    // activated fires only for a choice the user makes, so showAnswer's programmatic updates never
    // write back into form_.
    connect(goalMet_, &QComboBox::activated, this, [this](int index) { form_.goalMet = kAllBattleAnswers[index]; });
    section->addRow(labelledFormRow(QStringLiteral("Goal met"), goalMet_));

    std::vector<QLineEdit*> numberFields;
    // A member pointer lets one helper write damage, duration or bossTurns. textEdited is not
    // emitted for programmatic text changes. The captured references are used only while this
    // function runs.
    const auto numberField = [&](const QString& label, const QString& name, std::string BattleRecordForm::*text) {
        QLineEdit* field = makeFormField(label, name);
        connect(field, &QLineEdit::textEdited, this,
                [this, text](const QString& typed) { form_.*text = typed.toStdString(); });
        section->addRow(labelledFormRow(label, field));
        numberFields.push_back(field);
    };
    numberField(QStringLiteral("Total damage in millions, e.g. 31.5 (optional)"), QStringLiteral("battleDamage"),
                &BattleRecordForm::damage);
    numberField(QStringLiteral("Duration in seconds (optional)"), QStringLiteral("battleDuration"),
                &BattleRecordForm::duration);
    // Boss turns appear only for content that shows them. matchFormFieldWidths then aligns
    // whichever two or three fields were made.
    if (showsBossTurns(form_.setup.content))
        numberField(QStringLiteral("Boss turns (optional)"), QStringLiteral("battleBossTurns"), &BattleRecordForm::bossTurns);
    matchFormFieldWidths(numberFields);
    // turnLimit_ stays null when the content has no turn-limit answer. showAnswer and showOutcome
    // both check for that.
    if (showsTurnLimitAnswer(form_.setup.content)) {
        turnLimit_ = makeFormPicker(QStringLiteral("Reached the turn limit"), answerTitles(), QStringLiteral("battleTurnLimit"));
        connect(turnLimit_, &QComboBox::activated, this,
                [this](int index) { form_.reachedTurnLimit = kAllBattleAnswers[index]; });
        section->addRow(labelledFormRow(QStringLiteral("Reached the turn limit"), turnLimit_));
    }

    failureReason_ = new GrowingTextField(qtext(form_.failureReasonLabel()), QStringLiteral("battleFailureReason"));
    connect(failureReason_, &QPlainTextEdit::textChanged, this,
            [this] { form_.failureReason = failureReason_->text().toStdString(); });
    QWidget* reasonRow = stackedFormRow(qtext(form_.failureReasonLabel()), failureReason_);
    // A QLabel found in the row is kept so that showOutcome can relabel the row when the outcome
    // changes.
    failureReasonLabel_ = reasonRow->findChild<QLabel*>();
    section->addRow(reasonRow);
    section->addRow(makeFormCaption(QStringLiteral(
        "Completed means the battle ran to its end, even if the team was defeated, as it is in Clan Boss. Choose "
        "Strategy failed early when the plan broke down, and Interrupted when something outside the battle cut it "
        "short.")));
    // Called once here because no index change has fired yet. It sets the answer pickers, their
    // enabled state and the reason label for the form's starting outcome.
    showOutcome();
}

void TeamBattleRecordView::buildHowSection() {
    ListSection* section = addSection(QStringLiteral("How you ran it"));
    // Unlike numberField, this seeds the field from form_ first, so an existing note appears.
    // textChanged then writes every edit back.
    const auto noteField = [&](const QString& label, const QString& name, std::string BattleRecordForm::*text) {
        auto* field = new GrowingTextField(label, name);
        field->setText(qtext(form_.*text));
        connect(field, &QPlainTextEdit::textChanged, this,
                [this, field, text] { form_.*text = field->text().toStdString(); });
        section->addRow(stackedFormRow(label, field));
    };
    noteField(QStringLiteral("Stage, rotation or boss HP phase (optional)"), QStringLiteral("battleEncounter"),
              &BattleRecordForm::encounterNote);
    fullAuto_ = makeFormPicker(QStringLiteral("Full Auto throughout"), answerTitles(), QStringLiteral("battleFullAuto"));
    connect(fullAuto_, &QComboBox::activated, this, [this](int index) { form_.fullAuto = kAllBattleAnswers[index]; });
    section->addRow(labelledFormRow(QStringLiteral("Full Auto throughout"), fullAuto_));
    noteField(QStringLiteral("Presets, openers, disabled skills, targeting (optional)"), QStringLiteral("battlePresets"),
              &BattleRecordForm::presetNote);
    noteField(QStringLiteral("Where the numbers came from, e.g. result screen"), QStringLiteral("battleSource"),
              &BattleRecordForm::source);
    QCheckBox* confirmed = makeFormToggle(QStringLiteral("This battle used the team, builds, leader and settings shown above"),
                                          QStringLiteral("battleConfirmedSetup"));
    connect(confirmed, &QCheckBox::toggled, this, [this](bool on) { form_.confirmedSetup = on; });
    section->addRow(confirmed);
    section->addRow(makeFormCaption(QStringLiteral(
        "You can save a partial record; anything left blank is shown as unknown. Once you record damage for two or "
        "more teams, the highest one leads this setup's recommendations.")));
}

void TeamBattleRecordView::showOutcome() {
    // Interrupted disables the goal-met and turn-limit pickers. Both pickers are re-shown from
    // form_ after setOutcome, so they always display what the form holds.
    const bool interrupted = form_.outcome == Outcome::interrupted;
    showAnswer(goalMet_, form_.goalMet);
    showAnswer(turnLimit_, form_.reachedTurnLimit);
    goalMet_->setEnabled(!interrupted);
    if (turnLimit_) turnLimit_->setEnabled(!interrupted);
    const QString label = qtext(form_.failureReasonLabel());
    // The row's visible label and the field's own label both receive the outcome-specific text.
    failureReasonLabel_->setText(label);
    failureReason_->setLabel(label);
}

void TeamBattleRecordView::showHistory() {
    // Re-reads every TeamFeedback from the store, newest first, and narrows it to this setup. The
    // sections are then rebuilt from scratch.
    history_ = battleRecordHistory(newestFirst(store_.fetch<TeamFeedback>()), form_.setup);
    // Empties the layout. deleteLater defers each widget's destruction to the event loop, so a
    // widget whose own signal led here is not destroyed during that call.
    while (QLayoutItem* item = historySections_->takeAt(0)) {
        if (QWidget* section = item->widget()) section->deleteLater();
        delete item;
    }
    if (!history_.attempts.empty()) {
        auto* section = new ListSection(qtext(savedAttemptsHeader(history_.attempts.size())), {});
        section->setObjectName(QStringLiteral("savedAttempts"));
        // The position i names unreadable entries, which have no evidence id to name them by.
        for (std::size_t i = 0; i < history_.attempts.size(); ++i) section->addRow(attemptEntry(history_.attempts[i], i));
        // A list of its own: each attempt is a row, its header (or, for one that cannot be read,
        // its export) the control the list keys go to.
        new WidgetRowList(section, [section] {
            std::vector<QWidget*> rows;
            for (QPushButton* button : section->findChildren<QPushButton*>())
                if (button->objectName().startsWith(QLatin1String("battleAttempt-")) ||
                    button->objectName().startsWith(QLatin1String("exportUnreadableAttempt-")))
                    rows.push_back(button);
            return rows;
        });
        historySections_->addWidget(section);
    }
    if (history_.olderRatings > 0) {
        auto* section = new ListSection(QStringLiteral("Older feedback"), {});
        section->setObjectName(QStringLiteral("olderFeedback"));
        section->addRow(makeFormCaption(qtext(olderRatingsText(history_.olderRatings))));
        historySections_->addWidget(section);
    }
    // The holder is hidden when there are neither saved attempts nor older ratings.
    historyHolder_->setVisible(historySections_->count() > 0);
}

QWidget* TeamBattleRecordView::attemptEntry(const std::shared_ptr<TeamFeedback>& record, std::size_t position) {
    // The callback holds a weak reference, so an export requested after a rebuild has released the
    // record does nothing.
    const std::weak_ptr<TeamFeedback> held = record;
    const auto exportIt = [this, held] {
        if (const auto record = held.lock()) exportAttempt(*record);
    };
    auto evidence = record->battleEvidence();
    // A record whose evidence cannot be read gets an export-only entry, so its stored data can
    // still be saved to a file.
    if (!evidence) {
        auto* entry = new QWidget;
        entry->setObjectName(QStringLiteral("unreadableAttempt-%1").arg(position));
        auto* lines = columnIn(entry, 6);
        lines->addWidget(makeText(qtext(kUnreadableAttemptText), style::TextStyle::caption, battleRecordOrange()));
        auto* exportButton = makeListRowButton(QStringLiteral("Export the original data"), style::accentGold(),
                                               "square.and.arrow.up");
        exportButton->setObjectName(QStringLiteral("exportUnreadableAttempt-%1").arg(position));
        exportButton->setFont(style::font(style::TextStyle::caption, QFont::DemiBold));
        connect(exportButton, &QPushButton::clicked, entry, exportIt);
        lines->addWidget(exportButton, 0, Qt::AlignLeft);
        return entry;
    }
    const std::string id = evidence->id;
    // The toggle captures only the id, because showHistory can replace entries. Expansion survives
    // a rebuild through expandedAttempts_.
    auto* entry = new BattleAttemptEntry(std::move(*evidence), [this, id] { toggleAttempt(id); }, exportIt);
    entry->setObjectName(QStringLiteral("battleAttemptEntry-") + qtext(id));
    entry->setExpanded(expandedAttempts_.contains(id), currentFingerprint_);
    return entry;
}

void TeamBattleRecordView::toggleAttempt(const std::string& evidenceID) {
    // insert's second member is true when the id was absent, so this toggle expands. Otherwise the
    // id is erased and the entry collapses.
    const bool expanded = expandedAttempts_.insert(evidenceID).second;
    if (!expanded) expandedAttempts_.erase(evidenceID);
    auto* entry = historyHolder_->findChild<QWidget*>(QStringLiteral("battleAttemptEntry-") + qtext(evidenceID));
    // The set is updated even when no entry carries this name; only the widget update is skipped.
    if (!entry) return;
    // The static_cast relies on the battleAttemptEntry- name being set only on BattleAttemptEntry
    // widgets, in attemptEntry.
    static_cast<BattleAttemptEntry*>(entry)->setExpanded(expanded, currentFingerprint_);
    // Laid out now, while the press that asked for it is still being answered: the page opens
    // downwards from the header pressed rather than pushing it up out of view, and a header
    // pressed from the keys stays shown whole with its ring.
    layOutPendingWidgets();
    // Scrolling happens only when focus sits inside this entry and arrived by keyboard. The
    // focused widget is then revealed with room for its focus ring.
    QWidget* focused = QApplication::focusWidget();
    if (focused && entry->isAncestorOf(focused) && focused->window()->testAttribute(Qt::WA_KeyboardFocusChange))
        revealInScrollAreas(focused, focused->rect(), style::kFocusRingMargin);
}

void TeamBattleRecordView::exportAttempt(const TeamFeedback& record) {
    // A record without battle evidence data has nothing to export.
    if (!record.battleEvidenceData) return;
    // Taken now: the store may change while the dialog is open. A record too large to be read
    // with the list is streamed from the store once the file is chosen.
    const RosterStore::StoredBytes bytes = store_.attemptBytes(record);
    const auto path = services_.files->saveFile(this, QStringLiteral("Export Battle Record"),
                                                qtext(kBattleRecordFileName) + QStringLiteral(".json"),
                                                QStringLiteral("JSON (*.json)"));
    // A cancelled dialog yields no path and returns quietly.
    if (!path) return;
    // A failure sentence goes into form_.error and is shown through the same alert as a failed
    // save.
    if (auto failure = exportBattleRecord(bytes, path->toStdString())) {
        form_.error = std::move(failure);
        showAlert();
    }
}

void TeamBattleRecordView::saveAttempt() {
    // The sheet closes with accept only when the form reports a successful save. Otherwise the
    // sheet stays open with every entry kept.
    if (form_.saveAttempt(store_)) {
        accept();
        return;
    }
    showAlert();
}

void TeamBattleRecordView::showAlert() {
    // The alert is window-modal, so a second failure can only come from outside the sheet.
    if (alert_) {
        alert_->setText(qtext(form_.error.value_or("Please try again.")));
        return;
    }
    // Closing the alert clears alert_ and form_.error, so the next failure opens a fresh alert.
    alert_ = openSaveFailureAlert(this, QStringLiteral("Couldn't save battle record"), form_.error.value_or(""), [this] {
        alert_ = nullptr;
        form_.error.reset();
    });
    alert_->setObjectName(QStringLiteral("battleRecordAlert"));
}

TeamBattleRecordView* openBattleRecordSheet(QWidget* parent, const AppEnvironment& environment,
                                            raid::TeamBattleSetup setup) {
    auto* sheet = new TeamBattleRecordView(parent, environment, std::move(setup));
    // open() shows the sheet without blocking, and WA_DeleteOnClose frees it on close. The
    // returned pointer is therefore not valid after the sheet closes.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

}  // namespace vq
