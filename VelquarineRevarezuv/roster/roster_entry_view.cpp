#include "roster/roster_entry_view.hpp"

#include <chrono>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>

#include "catalogue/champion_search.hpp"
#include "champions/champion_tile.hpp"
#include "champions/champion_vocabulary.hpp"
#include "champions/roster_toasts.hpp"
#include "store/roster_store.hpp"
#include "ui/app_background.hpp"
#include "ui/brand_panels.hpp"
#include "ui/save_failure_alert.hpp"
#include "ui/icons.hpp"
#include "ui/styles.hpp"

namespace vq {

namespace {

QLabel* sectionTitle(const QString& text, const QString& name) {
    auto* title = makeText(text, style::TextStyle::subheadline, style::secondaryText(), QFont::DemiBold);
    title->setObjectName(name);
    title->setContentsMargins(4, 14, 4, 4);
    return title;
}

}  // namespace

ProgressHeader::ProgressHeader(std::int64_t ownedCount, std::int64_t neededCount, raid::GameContent content,
                               QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("progressHeader"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(8);
    auto* title = makeText(QStringLiteral("Who would you consider fielding?"), style::TextStyle::headline);
    column->addWidget(title);
    auto* progress = makeText(QString::fromStdString(rosterEntryProgressText(content, ownedCount, neededCount)),
                              style::TextStyle::subheadline, style::secondaryText());
    progress->setObjectName(QStringLiteral("progressText"));
    column->addWidget(progress);
    auto* bar = new QProgressBar;
    bar->setObjectName(QStringLiteral("progressBar"));
    bar->setTextVisible(false);
    bar->setMaximumHeight(6);
    bar->setRange(0, int(std::max<std::int64_t>(neededCount, 1)));
    bar->setValue(int(std::clamp<std::int64_t>(ownedCount, 0, std::max<std::int64_t>(neededCount, 1))));
    column->addWidget(bar);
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
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        state_.searchText = text.toStdString();
        rebuild();
    });

    list_ = new QWidget;
    rows_ = new QVBoxLayout(list_);
    rows_->setContentsMargins(20, 8, 20, 70);   // room for the notices at the bottom
    rows_->setSpacing(2);
    rows_->setAlignment(Qt::AlignTop);
    QScrollArea* scroll = backdropScrollArea(list_);
    scroll->setObjectName(QStringLiteral("rosterEntryList"));
    column->addWidget(scroll, 1);

    // The notices clear their value themselves (after their time, or on Undo before it runs);
    // the page's state follows them.
    addedToast_ = new ChampionAddedToast(this, [this](const raid::Champion& champion) {
        undoAdd(state_, store_, champion);
        reflectState();
    });
    connect(addedToast_, &ChampionAddedToast::championChanged, this,
            [this] { state_.justAdded = addedToast_->champion(); });
    removedToast_ = new ChampionRemovedToast(this, [this](const RosterRemoval& removal) {
        undoRemoval(state_, store_, removal);
        reflectState();
    });
    connect(removedToast_, &ChampionRemovedToast::removalChanged, this,
            [this] { state_.removal = removedToast_->removal(); });

    observation_ = store_.observe([this] { rebuild(); });
    rebuild();
}

RosterEntryView::~RosterEntryView() = default;

void RosterEntryView::setCounts(std::int64_t ownedCount, std::int64_t neededCount) {
    if (ownedCount == ownedCount_ && neededCount == neededCount_) return;
    ownedCount_ = ownedCount;
    neededCount_ = neededCount;
    rebuild();
}

void RosterEntryView::rebuild() {
    // A row may be rebuilt from inside its own click: old rows go once the event has ended.
    while (QLayoutItem* item = rows_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    rows_->addWidget(new ProgressHeader(ownedCount_, neededCount_, content_));
    const auto owned = store_.fetch<OwnedChampion>();
    const std::set<std::string> ownedIDs = ownedChampionIDs(owned);
    const auto addRow = [&](const raid::Champion& champion) {
        rows_->addWidget(new ChampionRow(champion, ownedIDs.contains(champion.id), false, false, 1, std::nullopt,
                                         [this, champion] { tapped(champion); }));
    };
    if (raid::ChampionSearch::isBlankQuery(state_.searchText)) {
        const auto suggestions = rosterEntrySuggestions(*dataset_, ownedIDs, state_.addedHere);
        if (suggestions.empty()) return;
        rows_->addWidget(sectionTitle(QStringLiteral("Own any of these? (one tap)"), QStringLiteral("suggestionsHeader")));
        for (const raid::Champion* champion : suggestions) addRow(*champion);
        return;
    }
    rows_->addWidget(sectionTitle(QStringLiteral("Results"), QStringLiteral("resultsHeader")));
    const auto found = raid::ChampionSearch::search(dataset_->champions, state_.searchText);
    if (found.empty()) {
        auto* none = makeText(QString::fromStdString(rosterEntryNoMatchText(state_.searchText)),
                              style::TextStyle::body, style::secondaryText());
        none->setObjectName(QStringLiteral("noMatch"));
        rows_->addWidget(none);
        return;
    }
    for (const raid::Champion* champion : found) addRow(*champion);
}

void RosterEntryView::tapped(const raid::Champion& champion) {
    const double now = std::chrono::duration<double>(services_.clock->now().time_since_epoch()).count();
    toggleOwnership(state_, store_, champion, now);
    reflectState();
}

void RosterEntryView::reflectState() {
    // The store said so while saving, before the state learnt what was added here.
    rebuild();
    if (search_->text().toStdString() != state_.searchText) search_->setText(QString::fromStdString(state_.searchText));
    // At most one notice: the state holds at most one of the two values.
    const auto removal = state_.removal;
    const auto added = state_.justAdded;
    removedToast_->setRemoval(removal);
    addedToast_->setChampion(added);
    if (!state_.persistenceError || alert_) return;
    alert_ = openSaveFailureAlert(this, QString::fromUtf8(kCouldNotUpdateRoster.data(), qsizetype(kCouldNotUpdateRoster.size())),
                                  *state_.persistenceError, [this] {
                                      alert_ = nullptr;
                                      state_.persistenceError.reset();
                                  });
    alert_->setObjectName(QStringLiteral("rosterSaveAlert"));
}

}  // namespace vq
