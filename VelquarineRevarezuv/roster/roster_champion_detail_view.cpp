/*
 * Shows and edits one owned champion's roster entry in a sheet, holding every change in a draft
 * (`copies_`, `isPreferred_`, `lockedContents_`) until Save. The constructor builds the header,
 * copies stepper, readiness section, captured-build groups, preference toggle and one lock toggle
 * per game content, then subscribes to the store. Each control handler updates the draft and calls
 * `showCopies` or `showLocks`, which redraw from the draft. `saveChanges` refreshes the store,
 * checks the row is still held, writes the draft with `applyRosterDetail` and closes only if the
 * store saves. `followStore` runs on store changes and either redraws the locks or empties the
 * sheet once the row is gone.
 */
#include "roster/roster_champion_detail_view.hpp"

#include <algorithm>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "champions/champion_tile.hpp"
#include "champions/champion_vocabulary.hpp"
#include "champions/roster_changes.hpp"
#include "champions/synced_build_rows.hpp"
#include "ui/brand_panels.hpp"
#include "ui/disclosure_group.hpp"
#include "ui/focus_order.hpp"
#include "ui/qt_text.hpp"
#include "ui/styles.hpp"

namespace vq {

namespace {

// A label in secondary text with an object name, so notes and footnotes can be found by name.
QLabel* detailNote(const QString& text, style::TextStyle textStyle, const char* objectName) {
    QLabel* label = makeText(text, textStyle, style::secondaryText());
    label->setObjectName(QLatin1String(objectName));
    return label;
}

// The captured build of one present copy, made when its group is first opened.
DisclosureGroup* syncedCopyGroup(const raid::SyncedCopy& copy) {
    // The group starts empty; its rows are built on first expansion, not when the sheet opens.
    auto* group = new DisclosureGroup(qtext(syncedCopyGroupTitle(copy)));
    group->setObjectName(QStringLiteral("syncedCopy-") + QString::number(copy.copyIndex));
    // A copy of the champion's data, so the lambda owns what it shows rather than referring into
    // the row.
    const raid::AccountChampion captured = copy.champion;
    QObject::connect(group, &DisclosureGroup::expandedChanged, group, [group, captured](bool expanded) {
        // Collapsing does nothing, and a group that already has rows is not filled twice when
        // reopened.
        if (!expanded || group->content()->count() > 0) return;
        group->content()->addWidget(new SyncedProgressionRows(captured));
        group->content()->addWidget(new SyncedStatsRows(captured.stats, captured.effectiveStats()));
        if (captured.gear) {
            group->content()->addWidget(new SyncedGearRows(*captured.gear));
        } else {
            group->content()->addWidget(detailNote(QStringLiteral("Gear hasn't been captured yet."),
                                                   style::TextStyle::body, "syncedGearMissing"));
        }
    });
    return group;
}

}  // namespace

// `row_` is declared before `copies_` and `lockedContents_`, so it is already set when they read
// `*row_`. `store_` dereferences `env.store->rosterStore()` with no check;
// `openRosterChampionDetail` checks both first.
RosterChampionDetailView::RosterChampionDetailView(const raid::Champion& champion, std::shared_ptr<OwnedChampion> row,
                                                   const AppEnvironment& env, QWidget* parent)
    : ListSheet(parent, QStringLiteral("Champion details"), new QPushButton(QStringLiteral("Cancel")),
                new QPushButton(QStringLiteral("Save")), QSize(560, 540), QSize(600, 640)),
      champion_(champion),
      row_(std::move(row)),
      store_(*env.store->rosterStore()),
      copies_(RosterCopyDraft::of(*row_)),
      isPreferred_(row_->isPreferred),
      lockedContents_(storedLockedContents(*row_)) {
    setObjectName(QStringLiteral("rosterChampionDetail"));
    cancellationButton()->setObjectName(QStringLiteral("cancel"));
    style::makeBordered(cancellationButton());
    // Reject closes without touching the row or store, so Cancel discards the draft.
    connect(cancellationButton(), &QPushButton::clicked, this, &QDialog::reject);
    // Never disabled: a failed save keeps the sheet open for another try.
    confirmationButton()->setObjectName(QStringLiteral("save"));
    style::makeBordered(confirmationButton());
    connect(confirmationButton(), &QPushButton::clicked, this, &RosterChampionDetailView::saveChanges);

    // Who it is.
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("detailHeader"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 3, 0, 3);
    headerRow->setSpacing(12);
    headerRow->addWidget(new ChampionTileView(champion_, 54));
    auto* names = new QVBoxLayout;
    names->setSpacing(3);
    names->addWidget(makeText(qtext(champion_.name), style::TextStyle::headline));
    names->addWidget(makeText(qtext(championSubtitle(champion_.rarity, champion_.affinity, champion_.role)),
                              style::TextStyle::caption, style::secondaryText()));
    headerRow->addLayout(names, 1);
    addSection()->addRow(header);

    // Copies.
    ListSection* roster = addSection(QStringLiteral("Your roster"));
    auto* copiesRow = new QWidget;
    auto* copiesColumn = columnIn(copiesRow, 6);
    stepper_ = new QSpinBox;
    stepper_->setObjectName(QStringLiteral("copiesStepper"));
    stepper_->setPrefix(QStringLiteral("Copies: "));
    // The upper bound is the draft's `limit`, at least 10, which is also the size of
    // `copies_.ratings`.
    stepper_->setRange(1, int(copies_.limit));
    stepper_->setValue(int(copies_.copyCount));
    stepper_->setAccessibleName(QStringLiteral("Copies"));
    // Each stepper change goes through `setCopyCount`, which clamps the value and rebuilds the
    // readiness rows.
    connect(stepper_, &QSpinBox::valueChanged, this, [this](int value) { setCopyCount(value); });
    copiesColumn->addWidget(stepper_, 0, Qt::AlignLeft);
    copiesFootnote_ = detailNote(QString(), style::TextStyle::footnote, "copiesFootnote");
    copiesColumn->addWidget(copiesFootnote_);
    roster->addRow(copiesRow);

    readiness_ = addSection(QStringLiteral("Build readiness"));
    readiness_->setObjectName(QStringLiteral("detailReadiness"));

    // The builds captured for the copies in the latest capture.
    const auto& synced = row_->syncedBuilds().copies;
    if (synced && !synced->empty()) {
        ListSection* builds = addSection(QStringLiteral("Synced builds"));
        builds->setObjectName(QStringLiteral("detailSyncedBuilds"));
        // Only copies marked present get a group; absent entries of the capture are skipped.
        for (const raid::SyncedCopy* copy : presentSyncedCopies(*row_)) builds->addRow(syncedCopyGroup(*copy));
    }

    ListSection* preferences = addSection(QStringLiteral("Team preferences"),
                                          QStringLiteral("A soft nudge toward this champion in every mode."));
    auto* prefer = new ToggleRow(QStringLiteral("Prefer when it fits"));
    prefer->setObjectName(QStringLiteral("preferToggle"));
    prefer->setChecked(isPreferred_);
    connect(prefer, &QCheckBox::toggled, this, [this](bool on) { setPreferred(on); });
    preferences->addRow(prefer);

    ListSection* locks = addSection(QStringLiteral("Build around"),
                                    QStringLiteral("A locked champion is in every team for that mode. In Hydra, locks "
                                                   "anchor your Key 1 team."));
    locks->setObjectName(QStringLiteral("detailBuildAround"));
    // Each toggle is also kept in `lockToggles_` so `showLocks` can later set its state,
    // enablement and caption.
    for (const raid::GameContent content : raid::kAllGameContents) {
        auto* toggle = new ToggleRow(qtext(displayName(content)));
        toggle->setObjectName(QStringLiteral("lockToggle-") + qtext(raid::rawValue(content)));
        connect(toggle, &QCheckBox::toggled, this, [this, content](bool on) { setLocked(content, on); });
        lockToggles_[content] = toggle;
        locks->addRow(toggle);
    }

    // Other champions' locks, as stored, decide which contents are full.
    observation_ = store_.observe([this] { followStore(); });
    // Both need the widgets built above: `readiness_` for the copies and `lockToggles_` for the
    // locks.
    showCopies();
    showLocks();
}

RosterChampionDetailView::~RosterChampionDetailView() = default;

QComboBox* RosterChampionDetailView::ratingPicker(std::int64_t copy) const {
    // Null for negative indices and for copies beyond the rows last built by `showCopies`.
    return copy >= 0 && std::size_t(copy) < pickers_.size() ? pickers_[std::size_t(copy)] : nullptr;
}

void RosterChampionDetailView::setCopyCount(std::int64_t count) {
    // For example, 0 becomes 1 and 15 with a limit of 10 becomes 10. Ratings past the count are
    // kept, so lowering then raising the count brings earlier ratings back.
    copies_.copyCount = std::clamp<std::int64_t>(count, 1, copies_.limit);
    // Only a clamped or direct call moves the stepper. Its signal then returns here with an equal
    // value and stops, so there is no loop.
    if (stepper_->value() != copies_.copyCount) stepper_->setValue(int(copies_.copyCount));
    showCopies();
}

void RosterChampionDetailView::setRating(std::int64_t copy, BuildReadiness readiness) {
    // Ratings are only taken for copies currently shown.
    if (copy < 0 || copy >= copies_.copyCount) return;
    copies_.ratings.at(std::size_t(copy)) = readiness;
    showCopies();
}

void RosterChampionDetailView::setPreferred(bool preferred) { isPreferred_ = preferred; }

void RosterChampionDetailView::setLocked(raid::GameContent content, bool locked) {
    // Inserting an existing content or erasing an absent one leaves the set unchanged.
    if (locked)
        lockedContents_.insert(content);
    else
        lockedContents_.erase(content);
    showLocks();
}

void RosterChampionDetailView::showCopies() {
    // Every call rebuilds all readiness rows from scratch, and the pickers with them.
    copiesFootnote_->setText(qtext(rosterCopiesFootnote(copies_.copyCount)));
    // A rating chosen with the arrow keys makes the rows again: the picker's replacement keeps
    // the focus, which would otherwise move on to the next control as the old row is hidden.
    const auto focused = focusPlaceIn(readiness_);
    if (focused) readiness_->setFocus(Qt::OtherFocusReason);
    readiness_->clearRows();
    pickers_.clear();
    // One row per counted copy. With a single copy the title is just "Readiness"; otherwise copies
    // are numbered from 1.
    for (std::int64_t copy = 0; copy < copies_.copyCount; ++copy) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("readinessRow-") + QString::number(copy));
        auto* column = columnIn(row, 4);
        auto* line = new QHBoxLayout;
        const QString title =
            copies_.copyCount == 1 ? QStringLiteral("Readiness") : QStringLiteral("Copy ") + QString::number(copy + 1);
        auto* label = makeText(title, style::TextStyle::body);
        label->setObjectName(QStringLiteral("readinessTitle"));
        line->addWidget(label, 1);
        auto* picker = new QComboBox;
        picker->setObjectName(QStringLiteral("readinessPicker-") + QString::number(copy));
        picker->setAccessibleName(title);
        const auto assessment = row_->syncedAssessment(copy);
        const BuildReadiness chosen = copies_.ratings.at(std::size_t(copy));
        // The entry matching the draft's rating becomes current. `activated` below fires only on a
        // user's choice, so filling the menu does not call `setRating`.
        for (const BuildReadiness option : rosterReadinessOptions(copies_, *row_, copy)) {
            picker->addItem(qtext(rosterReadinessLabel(option, assessment)), int(option));
            if (option == chosen) picker->setCurrentIndex(picker->count() - 1);
        }
        connect(picker, &QComboBox::activated, this, [this, picker, copy](int index) {
            // Rebuilding the rows deletes this menu later, once its signal is done.
            setRating(copy, static_cast<BuildReadiness>(picker->itemData(index).toInt()));
        });
        line->addWidget(picker);
        column->addLayout(line);
        for (const RosterReadinessLine& text : rosterReadinessDescription(copies_, *row_, copy)) {
            const bool caption = text.kind == RosterReadinessLine::Kind::caption;
            column->addWidget(detailNote(qtext(text.text), caption ? style::TextStyle::caption : style::TextStyle::footnote,
                                         caption ? "readinessEstimateNote" : "readinessDescription"));
        }
        readiness_->addRow(row);
        pickers_.push_back(picker);
    }
    // Empty and hidden for fewer than two copies.
    const auto footer = rosterReadinessFooter(copies_.copyCount, row_->syncAccountID.has_value());
    readiness_->footer()->setText(footer ? qtext(*footer) : QString());
    readiness_->footer()->setVisible(footer.has_value());
    if (focused) restoreFocusPlace(readiness_, *focused);
}

void RosterChampionDetailView::showLocks() {
    // Counts come from other champions' stored rows, not from this sheet's draft.
    const auto counts = otherLockCounts(store_.fetch<OwnedChampion>(), champion_.id);
    for (const raid::GameContent content : raid::kAllGameContents) {
        const RosterLockRow lock = rosterLockRow(content, lockedContents_, counts, *row_);
        ToggleRow* toggle = lockToggles_.at(content);
        // Blocks `toggled` while the state is set, or `setChecked` would call `setLocked` and
        // re-enter `showLocks`.
        const QSignalBlocker quiet(toggle);
        toggle->setChecked(lock.isOn);
        toggle->setEnabled(lock.isEnabled);
        toggle->setCaption(lock.caption ? qtext(*lock.caption) : QString());
    }
}

bool RosterChampionDetailView::holdsRow() const {
    const auto rows = store_.fetch<OwnedChampion>();
    // Matches the same shared object, not an equal champion id.
    return std::find(rows.begin(), rows.end(), row_) != rows.end();
}

void RosterChampionDetailView::followStore() {
    // Once the sheet has been emptied it stays empty; later store changes are ignored.
    if (rowGone_) return;
    if (holdsRow()) return showLocks();
    // Everything here is of the row: without it there is nothing to show, nor to save. The sheet
    // is left for the user to close.
    rowGone_ = true;
    showNoContent();
}

void RosterChampionDetailView::saveChanges() {
    // What other programs saved first: a row they removed must not look saved.
    try {
        // Takes in changes other programs saved, which may include removing this row.
        store_.refresh();
    } catch (const std::exception&) {
        // The save below meets the same trouble and says so.
    }
    if (!holdsRow()) {
        // Taking the removal in has emptied the sheet; the press that found it says so.
        followStore();
        showRosterSaveAlert(this, kCouldNotUpdateRoster, kRosterRowGoneSentence);
        return;
    }
    // Only now does the draft reach the live row. Everything earlier changed only the sheet's own
    // state.
    applyRosterDetail(*row_, copies_, isPreferred_, lockedContents_);
    // A failed save rolls the row back; the sheet keeps what the user chose, to try again.
    if (saveRosterChanges(store_, this, kCouldNotUpdateRoster)) accept();
}

QDialog* openRosterChampionDetail(QWidget* parent, const AppEnvironment& env, const raid::Champion& champion,
                                  std::shared_ptr<OwnedChampion> row) {
    // Opens nothing and returns null without a row or a roster store.
    if (!row || !env.store || !env.store->rosterStore()) return nullptr;
    auto* sheet = new RosterChampionDetailView(champion, std::move(row), env, parent);
    // `open()` shows the sheet window-modal and returns at once; the sheet deletes itself when
    // closed.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

}  // namespace vq
