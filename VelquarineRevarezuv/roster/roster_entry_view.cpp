/*
 * Builds the first-run roster entry page: a progress header, a search field, and a list that shows
 * tagged suggestions while the search is blank and search results otherwise. It also holds added
 * and removed notices and a save-failure alert. Taps and undos run through act, which sets acting_
 * so the search field's and the store observer's rebuilds are held back. It then rebuilds once,
 * hands both notices their values from state_ and opens the alert when a save failed. rebuild
 * rereads ownership from the store and gives RosterRowList one key per row, so only rows whose
 * champion or owned state changed get new widgets.
 */
#include "roster/roster_entry_view.hpp"

#include <chrono>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QVBoxLayout>

#include "catalogue/champion_search.hpp"
#include "champions/champion_tile.hpp"
#include "champions/champion_vocabulary.hpp"
#include "champions/roster_toasts.hpp"
#include "roster/roster_row_list.hpp"
#include "store/roster_store.hpp"
#include "ui/app_background.hpp"
#include "ui/brand_panels.hpp"
#include "ui/save_failure_alert.hpp"
#include "ui/icons.hpp"
#include "ui/styles.hpp"

namespace vq {

namespace {

// Demi-bold secondary-colored subheadline with extra top margin, named so it can be found by
// object name.
QLabel* sectionTitle(const QString& text, const QString& name) {
    auto* title = makeText(text, style::TextStyle::subheadline, style::secondaryText(), QFont::DemiBold);
    title->setObjectName(name);
    title->setContentsMargins(4, 14, 4, 4);
    return title;
}

}  // namespace

ProgressHeader::ProgressHeader(std::int64_t ownedCount, std::int64_t neededCount, raid::GameContent content,
                               QWidget* parent)
    : QWidget(parent), content_(content) {
    setObjectName(QStringLiteral("progressHeader"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(8);
    auto* title = makeText(QStringLiteral("Who would you consider fielding?"), style::TextStyle::headline);
    column->addWidget(title);
    progress_ = makeText(QString(), style::TextStyle::subheadline, style::secondaryText());
    progress_->setObjectName(QStringLiteral("progressText"));
    column->addWidget(progress_);
    bar_ = new QProgressBar;
    bar_->setObjectName(QStringLiteral("progressBar"));
    bar_->setTextVisible(false);
    bar_->setMaximumHeight(6);
    column->addWidget(bar_);
    // Fills the text and the bar from the starting counts.
    setCounts(ownedCount, neededCount);
}

void ProgressHeader::setCounts(std::int64_t ownedCount, std::int64_t neededCount) {
    progress_->setText(QString::fromStdString(rosterEntryProgressText(content_, ownedCount, neededCount)));
    // The top of the range is at least 1, so a need of zero still gives a valid range; the value
    // is clamped into it, so owning 7 of 4 fills the bar.
    bar_->setRange(0, int(std::max<std::int64_t>(neededCount, 1)));
    bar_->setValue(int(std::clamp<std::int64_t>(ownedCount, 0, std::max<std::int64_t>(neededCount, 1))));
}

RosterEntryView::RosterEntryView(raid::GameContent content, std::int64_t ownedCount, std::int64_t neededCount,
                                 const AppEnvironment& environment, QWidget* parent)
    : QWidget(parent),
      content_(content),
      ownedCount_(ownedCount),
      neededCount_(neededCount),
      store_(*environment.store->rosterStore()),
      dataset_(environment.championDataset),
      services_(environment.services) {
    setObjectName(QStringLiteral("rosterEntry"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* background = new AppBackground(true);
    outer->addWidget(background);
    auto* column = new QVBoxLayout(background);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    search_ = new QLineEdit;
    search_->setObjectName(QStringLiteral("rosterEntrySearch"));
    search_->setPlaceholderText(QStringLiteral("Search by champion name"));
    search_->setClearButtonEnabled(true);
    search_->setInputMethodHints(Qt::ImhNoPredictiveText);
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(20, 12, 20, 4);
    searchRow->addWidget(search_);
    column->addLayout(searchRow);
    // Typing stores the text and rebuilds; act's own setText arrives while acting_ is set and is
    // left to act's single rebuild.
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        state_.searchText = text.toStdString();
        if (!acting_) rebuild();
    });

    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(20, 8, 20, 70);   // room for the notices at the bottom
    rows->setSpacing(2);
    rows->setAlignment(Qt::AlignTop);
    header_ = new ProgressHeader(ownedCount_, neededCount_, content_);
    rows->addWidget(header_);
    suggestionsHeader_ = sectionTitle(QStringLiteral("Own any of these? (one tap)"), QStringLiteral("suggestionsHeader"));
    rows->addWidget(suggestionsHeader_);
    resultsHeader_ = sectionTitle(QStringLiteral("Results"), QStringLiteral("resultsHeader"));
    rows->addWidget(resultsHeader_);
    noMatch_ = makeText(QString(), style::TextStyle::body, style::secondaryText());
    noMatch_->setObjectName(QStringLiteral("noMatch"));
    rows->addWidget(noMatch_);
    rows_ = new RosterRowList;
    rows->addWidget(rows_);
    QScrollArea* scroll = backdropScrollArea(list);
    scroll->setObjectName(QStringLiteral("rosterEntryList"));
    column->addWidget(scroll, 1);

    // The notices clear their value themselves (after their time, or on Undo before it runs);
    // the page's state follows them.
    addedToast_ = new ChampionAddedToast(this, [this](const raid::Champion& champion) {
        // The undo runs through act, so the list, the notices and the alert follow its result.
        act([&] { undoAdd(state_, store_, champion); });
    });
    // When a notice clears its value itself, the state takes that over, so a later act does not
    // bring back a cleared notice.
    connect(addedToast_, &ChampionAddedToast::championChanged, this,
            [this] { state_.justAdded = addedToast_->champion(); });
    removedToast_ = new ChampionRemovedToast(this, [this](const RosterRemoval& removal) {
        act([&] { undoRemoval(state_, store_, removal); });
    });
    connect(removedToast_, &ChampionRemovedToast::removalChanged, this,
            [this] { state_.removal = removedToast_->removal(); });

    // Another program's save (a capture landing, say); the page's own saves show once they are done.
    observation_ = store_.observe([this] {
        if (!acting_) rebuild();
    });
    // First fill of the list.
    rebuild();
}

RosterEntryView::~RosterEntryView() = default;

void RosterEntryView::setCounts(std::int64_t ownedCount, std::int64_t neededCount) {
    // Unchanged counts leave the header alone.
    if (ownedCount == ownedCount_ && neededCount == neededCount_) return;
    ownedCount_ = ownedCount;
    neededCount_ = neededCount;
    // Only the header shows the counts.
    header_->setCounts(ownedCount_, neededCount_);
}

void RosterEntryView::rebuild() {
    // Ownership is reread on every rebuild, so rows show saves made here and by other programs.
    const std::set<std::string> ownedIDs = ownedChampionIDs(store_.fetch<OwnedChampion>());
    const bool blank = raid::ChampionSearch::isBlankQuery(state_.searchText);
    listed_ = blank ? rosterEntrySuggestions(*dataset_, ownedIDs, state_.addedHere)
                    : raid::ChampionSearch::search(dataset_->champions, state_.searchText);
    suggestionsHeader_->setVisible(blank && !listed_.empty());
    resultsHeader_->setVisible(!blank);
    // The no-match line shows only for a non-blank search that found nothing.
    noMatch_->setVisible(!blank && listed_.empty());
    if (!blank && listed_.empty()) noMatch_->setText(QString::fromStdString(rosterEntryNoMatchText(state_.searchText)));

    // A row keeps its widget while it shows the same, so a tap changes only the tapped row's mark.
    std::vector<std::string> keys;
    std::vector<char> owned;
    keys.reserve(listed_.size());
    owned.reserve(listed_.size());
    for (const raid::Champion* champion : listed_) {
        owned.push_back(ownedIDs.contains(champion->id));
        // The key joins id and owned state, "id|owned" or "id|", so a toggle changes one key and
        // only that row is remade.
        keys.push_back(champion->id + (owned.back() ? "|owned" : "|"));
    }
    // Measured once from the catalogue's first champion and reused; max(..., 1) keeps the height
    // positive while it is still 0.
    if (rowHeight_ == 0 && !dataset_->champions.empty())
        rowHeight_ = RosterRowList::championRowHeight(dataset_->champions.front());
    // The factory copies the owned flags but reads champions through listed_, by index into the
    // list just built.
    rows_->setRows(listed_.size(), std::max(rowHeight_, 1), 2, [this, owned = std::move(owned)](std::size_t index) -> QWidget* {
        const raid::Champion& champion = *listed_.at(index);
        return new ChampionRow(champion, owned.at(index), false, false, 1, std::nullopt,
                               [this, champion] { tapped(champion); });
    }, std::move(keys));
}

void RosterEntryView::tapped(const raid::Champion& champion) {
    // Seconds since the clock's epoch as a double, taken from the services' clock.
    const double now = std::chrono::duration<double>(services_.clock->now().time_since_epoch()).count();
    act([&] { toggleOwnership(state_, store_, champion, now); });
}

void RosterEntryView::act(const std::function<void()>& action) {
    {
        // acting_ is true only inside this block and goes back to its old value on leaving it,
        // even if the action throws.
        const QScopedValueRollback<bool> quiet(acting_, true);
        action();
        // A saved add clears state_.searchText; this copies it into the field without a rebuild,
        // since acting_ is still set.
        if (search_->text().toStdString() != state_.searchText) search_->setText(QString::fromStdString(state_.searchText));
    }
    // A single rebuild after the action, with the search field already matching state_.
    rebuild();
    // At most one notice: the state holds at most one of the two values.
    const auto removal = state_.removal;
    const auto added = state_.justAdded;
    removedToast_->setRemoval(removal);
    addedToast_->setChampion(added);
    // No alert without an error, and no second one while one is open.
    if (!state_.persistenceError || alert_) return;
    alert_ = openSaveFailureAlert(this, QString::fromUtf8(kCouldNotUpdateRoster.data(), qsizetype(kCouldNotUpdateRoster.size())),
                                  *state_.persistenceError, [this] {
                                      // Closing clears both the pointer and the error, so the next
                                      // failed save opens a new alert.
                                      alert_ = nullptr;
                                      state_.persistenceError.reset();
                                  });
    alert_->setObjectName(QStringLiteral("rosterSaveAlert"));
}

}  // namespace vq
