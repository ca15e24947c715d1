/*
 * Shows a scanned roster import for review before anything in the roster changes, and lets the
 * user settle it and apply it. Every change to the review state or to the roster store lays the
 * whole list out again through rebuild. Card rows are made lazily by RosterReviewCardList, through
 * a factory that reads the current state_ by card id. The review's controls route to
 * toggleSelection, setAllNewSelected, openIdentification and setKeepSeparate. These change state_
 * and then either rebuild or only refresh the selection views. applyImport writes to the store and
 * switches the stack to a result page, and undoImport takes the import out again and returns to
 * the review page; a widget whose own signal triggers its removal is hidden and handed to
 * deleteLater rather than deleted.
 */
#include "import/roster_import_review_view.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QTimer>
#include <QVBoxLayout>

#include "champions/list_sheet.hpp"
#include "champions/roster_changes.hpp"
#include "import/roster_card_identify_view.hpp"
#include "import/roster_import_result_view.hpp"
#include "import/roster_import_toolbar.hpp"
#include "import/roster_review_rows.hpp"
#include "import/roster_review_text.hpp"
#include "import/roster_import_capture.hpp"
#include "ui/app_background.hpp"
#include "ui/brand_panels.hpp"
#include "ui/disclosure_group.hpp"
#include "ui/styles.hpp"

namespace vq {

namespace {

// "Screenshots" with its value at the trailing side.
QWidget* reviewLabelledValue(const QString& label, std::int64_t value, const char* objectName) {
    auto* row = new QWidget;
    row->setObjectName(QString::fromLatin1(objectName));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(makeText(label, style::TextStyle::body), 1);
    auto* number = makeText(QString::number(value), style::TextStyle::body, style::secondaryText());
    // Every summary row names its value label "reviewValue", so a lookup has to start from the
    // row's own object name and search inside that row.
    number->setObjectName(QStringLiteral("reviewValue"));
    line->addWidget(number);
    return row;
}

QWidget* reviewWarningLine(std::string_view symbol, const QString& text, const char* objectName) {
    // The symbol and the text are both drawn in the warning colour, in the footnote font.
    auto* label = new SymbolLabel(symbol, text, style::warningText(), style::font(style::TextStyle::footnote),
                                  style::warningText());
    label->setObjectName(QString::fromLatin1(objectName));
    return label;
}

}  // namespace

// state_ is initialised from scan_.data, which works only because scan_ is declared before state_
// and so has already been moved into.
RosterImportReviewView::RosterImportReviewView(RosterImportScanResult scan, const AppEnvironment& env,
                                               std::function<void()> onApplied, QWidget* parent)
    : Sheet(parent, QSize(560, 540), QSize(640, 760)),
      scan_(std::move(scan)),
      env_(env),
      store_(env.store ? env.store->rosterStore() : nullptr),
      onApplied_(std::move(onApplied)),
      state_(scan_.data) {
    setObjectName(QStringLiteral("rosterImportReview"));
    setWindowTitle(QStringLiteral("Review import"));
    auto* background = new AppBackground(false);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(background);
    stack_ = new QStackedWidget;
    columnIn(background, 0)->addWidget(stack_);
    reviewPage_ = makeReviewPage();
    stack_->addWidget(reviewPage_);
    // With no store there is no observation, and updateSelectionViews keeps Add disabled;
    // otherwise every store change calls rebuild, and the handle is held in observation_.
    if (store_) observation_ = store_->observe([this] { rebuild(); });
    // This must come after makeReviewPage, because rebuild reads scroll_ and list_ and swaps out
    // the list_ placeholder.
    rebuild();
}

RosterImportReviewView::~RosterImportReviewView() = default;

QWidget* RosterImportReviewView::makeReviewPage() {
    auto* page = new QWidget;
    auto* column = columnIn(page, 0);
    auto* back = new QPushButton(QStringLiteral("Back"));
    back->setObjectName(QStringLiteral("reviewBack"));
    back->setAutoDefault(false);
    style::makeBordered(back);
    // This calls QDialog::reject directly, so Back always closes the sheet, whereas this class's
    // reject override becomes Done on the result page.
    connect(back, &QPushButton::clicked, this, [this] { QDialog::reject(); });
    add_ = new QPushButton;
    add_->setObjectName(QStringLiteral("reviewAdd"));
    add_->setAutoDefault(false);
    style::makeProminent(add_);
    // The text and enabled state of add_ are set by updateSelectionViews, not here.
    connect(add_, &QPushButton::clicked, this, [this] { applyImport(); });
    column->addLayout(rosterImportToolbar(back, QStringLiteral("Review import"), add_));

    auto* content = new QWidget;
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(20, 8, 20, 20);
    // The label stays hidden until undoImport gives it a non-empty sentence.
    undoKept_ = makeText({}, style::TextStyle::footnote, style::secondaryText());
    undoKept_->setObjectName(QStringLiteral("importUndoKept"));
    undoKept_->hide();
    contentColumn->addWidget(undoKept_);
    // An empty placeholder that the first rebuild replaces with the real list.
    list_ = new QWidget;
    contentColumn->addWidget(list_);
    contentColumn->addStretch(1);
    scroll_ = backdropScrollArea(content);
    scroll_->setObjectName(QStringLiteral("reviewList"));
    column->addWidget(scroll_, 1);
    return page;
}

OwnedCopyCounts RosterImportReviewView::ownedCounts() const {
    // Without a store the counts are empty, so every card is treated as not yet on the roster.
    return store_ ? ownedCopyCounts(store_->fetch<OwnedChampion>()) : OwnedCopyCounts{};
}

RosterCardIdentifyView* RosterImportReviewView::identification() const { return identify_.data(); }

RosterReviewCardRow* RosterImportReviewView::cardRow(std::int64_t cardID) const {
    // Lists already destroyed read as null and are passed over; a row a list has not made yet also
    // gives null.
    for (const QPointer<RosterReviewCardList>& list : cardLists_)
        if (RosterReviewCardRow* row = list ? list->row(cardID) : nullptr) return row;
    return nullptr;
}

RosterReviewCardList* RosterImportReviewView::makeCardList(const std::vector<const raid::RosterScanCard*>& cards,
                                                           const OwnedCopyCounts& owned, bool asSectionRows) {
    // The dataset is dereferenced without a check, so env must carry a champion dataset.
    const raid::ChampionDataset& catalogue = *env_.championDataset;
    std::vector<RosterReviewCardRowModel> models;
    models.reserve(cards.size());
    // These models capture the state at the moment the list is created.
    for (const raid::RosterScanCard* card : cards) models.push_back(reviewCardRow(*card, state_, catalogue, owned));
    auto* list = new RosterReviewCardList(asSectionRows, 10);
    // A card made later shows the state of then: its selection may have changed meanwhile.
    list->setCards(models, [this, owned](std::int64_t id) -> RosterReviewCardRow* {
        const raid::RosterScanCard* card = state_.card(id);
        RosterReviewCardRowModel model;
        if (card) model = reviewCardRow(*card, state_, *env_.championDataset, owned);
        // cardID is set even when the card has left the state, so the row still carries its id,
        // with an empty model and no image.
        model.cardID = id;
        return new RosterReviewCardRow(model, card ? scan_.rowCrop(*card) : QImage(), [this, id] { openIdentification(id); },
                                       [this, id] { toggleSelection(id); });
    });
    // Registering the list lets updateSelectionViews and cardRow reach its rows; rebuild clears
    // this registry each time.
    cardLists_.emplace_back(list);
    return list;
}

void RosterImportReviewView::rebuild() {
    // The scroll position is saved before the content is replaced and restored at the end.
    const int scrolled = scroll_->verticalScrollBar()->value();
    // These point into the list being replaced, so they are reset first; a section that is not
    // rebuilt then leaves its accessor returning null.
    cardLists_.clear();
    selectAllNew_ = nullptr;
    ownedGroup_ = emptyGroup_ = nullptr;
    auto* fresh = new QWidget;
    auto* column = new QVBoxLayout(fresh);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(22);

    // The counts are computed once and shared by every list made in this pass.
    const OwnedCopyCounts owned = ownedCounts();
    const RosterReviewLists lists = state_.lists(owned);
    const raid::RosterImportReviewData& data = state_.data();

    // 1. The scan.
    auto* summary = new ListSection(QStringLiteral("Scan"), {});
    summary->setObjectName(QStringLiteral("reviewScanSummary"));
    summary->addRow(reviewLabelledValue(QStringLiteral("Screenshots"), data.screenshotCount, "reviewScreenshots"));
    summary->addRow(reviewLabelledValue(QStringLiteral("Cards found"), lists.cardsFound, "reviewCardsFound"));
    if (lists.ownedCardCount >= 1)
        summary->addRow(reviewLabelledValue(QStringLiteral("Already on your roster"), lists.ownedCardCount,
                                            "reviewOwnedCards"));
    if (data.skippedScreenshots >= 1)
        summary->addRow(reviewWarningLine("exclamationmark.triangle.fill", skippedScreenshotsLine(data.skippedScreenshots),
                                          "reviewSkipped"));
    // Each join with no confidence at all gets its own warning, which names the two screenshots by
    // number.
    for (const raid::RosterScreenshotJoin& join : data.joins)
        if (join.confidence == raid::RosterScreenshotJoinConfidence::none)
            summary->addRow(reviewWarningLine("rectangle.on.rectangle.slash",
                                              noOverlapLine(data.screenshotNumber(join.previousPageIndex),
                                                            data.screenshotNumber(join.nextPageIndex)),
                                              "reviewNoOverlap"));
    column->addWidget(summary);

    // 2. Where screenshots meet by one row.
    if (const auto joins = state_.joinsToCheck(); !joins.empty()) {
        auto* section = new ListSection(
            QStringLiteral("Where screenshots meet (%1)").arg(joins.size()),
            QStringLiteral("The scan matched one row between these screenshots and counted it once. If you scrolled past "
                           "that row, they\u2019re two different rows that look alike, and both should count."));
        section->setObjectName(QStringLiteral("reviewJoins"));
        for (const raid::RosterScreenshotJoin& join : joins) {
            const std::int64_t next = join.nextPageIndex;
            // A join is identified by its nextPageIndex; the check row starts as "separate" when
            // that index is already in separatedJoins.
            section->addRow(new RosterJoinCheckRow(scan_, join, state_.separatedJoins().contains(next),
                                                   [this, next](bool separate) {
                                                       // After this signal returns: the row is rebuilt.
                                                       QTimer::singleShot(0, this, [this, separate, next] {
                                                           // separate and next are copied into the deferred
                                                           // call, because the emitting row is replaced by the
                                                           // rebuild that setKeepSeparate triggers.
                                                           setKeepSeparate(separate, next);
                                                       });
                                                   }));
        }
        column->addWidget(section);
    }

    // 3. Needs a look.
    if (!lists.needsALook.empty()) {
        auto* section = new ListSection(QStringLiteral("Needs a look (%1)").arg(lists.needsALook.size()),
                                        QStringLiteral("Tap a card to compare it with its closest matches or search all champions."));
        section->setObjectName(QStringLiteral("reviewNeedsALook"));
        section->addRow(makeCardList(lists.needsALook, owned, true));
        column->addWidget(section);
    }

    // 4. New to the roster, with "Select all".
    if (!lists.newCards.empty()) {
        auto* section = new ListSection(QStringLiteral("New to your roster (%1)").arg(lists.newCards.size()), {});
        section->setObjectName(QStringLiteral("reviewNewCards"));
        auto* header = new QHBoxLayout;
        header->setContentsMargins(0, 0, 12, 0);
        // The section's header is moved out of its own layout into a row beside the select-all
        // link, and that row is inserted at the top.
        section->layout()->removeWidget(section->header());
        header->addWidget(section->header(), 1);
        // Its text, "Select all" or "Deselect all", is set by updateSelectionViews.
        selectAllNew_ = new QPushButton;
        selectAllNew_->setObjectName(QStringLiteral("reviewSelectAllNew"));
        style::makeLink(selectAllNew_, style::TextStyle::subheadline);
        selectAllNew_->setFont(style::font(style::TextStyle::subheadline, QFont::DemiBold));
        connect(selectAllNew_, &QPushButton::clicked, this, [this] { setAllNewSelected(); });
        header->addWidget(selectAllNew_);
        // The cast assumes a ListSection lays itself out in a QVBoxLayout.
        static_cast<QVBoxLayout*>(section->layout())->insertLayout(0, header);
        section->addRow(makeCardList(lists.newCards, owned, true));
        column->addWidget(section);
    }

    // 5 and 6. The groups, collapsed at first; their rows are made when first shown.
    auto addGroup = [&](const QString& title, const QString& footer, const char* objectName,
                        const std::vector<const raid::RosterScanCard*>& cards, bool& expanded) -> DisclosureGroup* {
        // An empty list gets no group, so ownedGroup or emptySlotGroup returns null.
        if (cards.empty()) return nullptr;
        auto* section = new ListSection({}, footer);
        auto* group = new DisclosureGroup(title.arg(cards.size()));
        group->setObjectName(QString::fromLatin1(objectName));
        group->toggle()->setObjectName(QString::fromLatin1(objectName) + QStringLiteral("Toggle"));
        // Ids are kept rather than card pointers: fill looks each id up in state_ when it runs and
        // drops any card that is no longer there.
        std::vector<std::int64_t> ids;
        for (const raid::RosterScanCard* card : cards) ids.push_back(card->id);
        auto fill = [this, group, ids] {
            std::vector<const raid::RosterScanCard*> shown;
            for (const std::int64_t id : ids)
                if (const raid::RosterScanCard* card = state_.card(id)) shown.push_back(card);
            // Owned counts are read again here, because fill may run long after this rebuild.
            group->content()->addWidget(makeCardList(shown, ownedCounts(), false));
        };
        // expanded refers to showOwned_ or showEmptySlots_, so an opened group stays open, and
        // filled, across rebuilds.
        if (expanded) fill();
        connect(group, &DisclosureGroup::expandedChanged, this, [this, group, fill, &expanded](bool on) {
            expanded = on;
            // Rows are made only on the first opening; the content count guards against filling
            // twice when setExpanded below re-emits the signal.
            if (on && group->content()->count() == 0) {
                fill();
                // Refreshes the selection marks, the select-all title and Add once the new rows
                // exist.
                updateSelectionViews();
            }
        });
        group->setExpanded(expanded);
        section->addRow(group);
        column->addWidget(section);
        return group;
    };
    ownedGroup_ = addGroup(QStringLiteral("Already on your roster (%1)"),
                           QStringLiteral("Nothing to add for these. Tap a card if it was read as the wrong champion."),
                           "reviewOwnedGroup", lists.alreadyOwned, showOwned_);
    emptyGroup_ = addGroup(QStringLiteral("Probably empty slots (%1)"),
                           QStringLiteral("These look like empty roster slots and won\u2019t be added unless you identify "
                                          "a champion."),
                           "reviewEmptySlotsGroup", lists.emptySlots, showEmptySlots_);

    // 7. Before you apply.
    auto* notes = new ListSection(QStringLiteral("Before you apply"), {});
    notes->setObjectName(QStringLiteral("reviewNotes"));
    for (const auto& [symbol, text] :
         {std::pair{"square.on.square", "Each card you select adds one copy. Raid shows duplicates as separate cards, so "
                                        "select both cards if you own two."},
          std::pair{"hammer", "Screenshots don\u2019t show gear or how well a champion is built. New champions are added "
                              "as Not rated; you can rate them after importing."},
          std::pair{"lock.shield", "Nothing is removed from your roster, and copy counts only go up."}})
        notes->addRow(new SymbolLabel(symbol, QString::fromUtf8(text), style::secondaryText(),
                                      style::font(style::TextStyle::footnote), style::secondaryText()));
    column->addWidget(notes);

    // The old list goes once the event that rebuilt it is over (it may be one of its buttons).
    auto* contentColumn = static_cast<QVBoxLayout*>(list_->parentWidget()->layout());
    // replaceWidget hands back the layout item that held the old list; deleting that item frees
    // the item, not the widget.
    delete contentColumn->replaceWidget(list_, fresh);
    list_->hide();
    list_->deleteLater();
    list_ = fresh;
    fresh->show();   // at once, not on the next turn of the event loop
    // New rows, the select-all title and the Add button are synced to state_.
    updateSelectionViews();
    // The restore waits one turn so the new content has updated the scroll range; set at once, the
    // value would be clamped to the old range. Using scroll_ as the context drops the call if the
    // area is gone.
    QTimer::singleShot(0, scroll_, [scroll = scroll_, scrolled] { scroll->verticalScrollBar()->setValue(scrolled); });
}

void RosterImportReviewView::updateSelectionViews() {
    // Only rows already made are touched; rows made later take their selection from the factory's
    // model.
    for (const QPointer<RosterReviewCardList>& list : cardLists_)
        if (list)
            for (const auto& [id, row] : list->madeCards()) row->setSelected(state_.isSelected(id));
    const OwnedCopyCounts owned = ownedCounts();
    if (selectAllNew_) {
        // The link exists only when the last rebuild had new cards, so this list is expected to be
        // non-empty here.
        const auto cards = state_.lists(owned).newCards;
        const bool all = std::all_of(cards.begin(), cards.end(), [&](const auto* card) { return state_.isSelected(card->id); });
        selectAllNew_->setText(selectAllNewTitle(all));
    }
    const std::int64_t pending = state_.pendingChanges(owned);
    add_->setText(reviewAddTitle(pending));
    // Enabled only when something would change and there is a store to write to.
    add_->setEnabled(pending > 0 && store_);
}

void RosterImportReviewView::toggleSelection(std::int64_t cardID) {
    // When the state refuses the toggle, for example an unrecognized card or an empty slot, the
    // identification sheet opens instead.
    if (!state_.toggleSelection(cardID)) return openIdentification(cardID);
    updateSelectionViews();
}

void RosterImportReviewView::setAllNewSelected() {
    const OwnedCopyCounts owned = ownedCounts();
    const auto cards = state_.lists(owned).newCards;
    // If every new card is selected the click deselects them all; otherwise it selects them all.
    const bool all = std::all_of(cards.begin(), cards.end(), [&](const auto* card) { return state_.isSelected(card->id); });
    state_.setAllNewSelected(!all, owned);
    updateSelectionViews();
}

void RosterImportReviewView::openIdentification(std::int64_t cardID) {
    const raid::RosterScanCard* card = state_.card(cardID);
    // An unknown id, or a sheet that is already open, does nothing; identify_ is cleared when the
    // open sheet deletes itself.
    if (!card || identify_) return;
    const raid::RgbaImage* crop = state_.data().cardImage(*card);
    identify_ = new RosterCardIdentifyView(
        *card, crop ? rosterImportImage(*crop) : QImage(), state_.cardChampion(*card), env_.championDataset,
        [this, cardID](const std::string& championID) {
            // Choosing a champion can move the card to another list, so this path rebuilds, while
            // skipping only refreshes the selection views.
            state_.identify(cardID, championID);
            if (identify_) identify_->accept();
            rebuild();
        },
        [this, cardID] {
            state_.skip(cardID);
            if (identify_) identify_->accept();
            updateSelectionViews();
        },
        this);
    // Deleted on close, which nulls identify_; open() shows the sheet window-modal and returns
    // without blocking.
    identify_->setAttribute(Qt::WA_DeleteOnClose);
    identify_->open();
}

void RosterImportReviewView::setKeepSeparate(bool keepSeparate, std::int64_t nextPageIndex) {
    state_.setKeepSeparate(keepSeparate, nextPageIndex);
    rebuild();
}

void RosterImportReviewView::applyImport() {
    // Without a store nothing can be written, and an outcome already present means the import has
    // been applied.
    if (!store_ || outcome_) return;
    RosterImportOutcome applied;
    try {
        applied = applyRosterImport(*store_, state_.detectedCounts(), rosterTimeNow(env_.services));
    } catch (const std::exception& error) {
        // On failure outcome_ stays empty and the review page stays shown with its selection
        // intact, so Add can be tried again.
        showRosterSaveAlert(this, kCouldNotUpdateRosterImport, error.what());
        return;
    }
    // Hides any note left by an earlier undo.
    undoKept_->hide();
    showResult(applied);
}

void RosterImportReviewView::showResult(const RosterImportOutcome& outcome) {
    outcome_ = outcome;
    // A result view kept after a failed undo is reused, not rebuilt.
    if (!result_) {
        result_ = new RosterImportResultView(
            outcome, env_.championDataset, *store_,
            [this] {
                if (onApplied_) onApplied_();
            },
            [this] { undoImport(); });
        stack_->addWidget(result_);
    }
    stack_->setCurrentWidget(result_);
}

void RosterImportReviewView::undoImport() {
    if (!outcome_ || !store_) return;
    // The outcome is copied before it is cleared, so a failed undo can put it back through
    // showResult.
    const RosterImportOutcome undone = *outcome_;
    outcome_.reset();
    stack_->setCurrentWidget(reviewPage_);
    try {
        const std::string kept = keptByUndoSentence(undoRosterImport(*store_, undone));
        undoKept_->setText(QString::fromStdString(kept));
        // An empty sentence, meaning the undo kept nothing, hides the label.
        undoKept_->setVisible(!kept.empty());
    } catch (const std::exception& error) {
        // On failure the result page and outcome come back, and the existing result_ is reused.
        showResult(undone);
        showRosterSaveAlert(this, kCouldNotUpdateRosterImport, error.what());
        return;
    }
    // Its own Undo button is still on the stack of calls.
    stack_->removeWidget(result_);
    // Hidden and deleted later, not deleted now; nulling result_ makes the next apply build a new
    // one.
    result_->hide();
    result_->deleteLater();
    result_ = nullptr;
}

void RosterImportReviewView::reject() {
    // With an applied import on show, Escape runs the result's Done, which is what calls
    // onApplied.
    if (result_ && outcome_) return result_->done();
    QDialog::reject();
}

}  // namespace vq
