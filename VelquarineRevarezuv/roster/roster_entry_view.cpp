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

QString entryText(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

QLabel* symbolMark(std::string_view symbol, const QColor& color, int size, qreal dpr) {
    auto* mark = new QLabel;
    mark->setPixmap(symbolPixmap(symbol, size, color, dpr));
    mark->setFixedSize(size, size);
    mark->setProperty("symbol", entryText(symbol));
    return mark;
}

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

ChampionRow::ChampionRow(const raid::Champion& champion, bool isOwned, bool isPreferred, bool isLocked,
                         std::int64_t copyCount, std::optional<BuildReadiness> readiness, std::function<void()> action,
                         QWidget* parent)
    : QAbstractButton(parent), isOwned_(isOwned) {
    setObjectName(QStringLiteral("championRow-") + QString::fromStdString(champion.id));
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QString::fromStdString(champion.name));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 6, 10, 6);
    row->setSpacing(12);
    auto* tile = new ChampionTileView(champion, 44);
    tile->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(tile);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = makeText(QString::fromStdString(champion.name), style::TextStyle::body, style::primaryText(), QFont::Medium);
    name->setObjectName(QStringLiteral("championRowName"));
    texts->addWidget(name);
    texts->addWidget(makeText(QString::fromStdString(championSubtitle(champion.rarity, champion.affinity, champion.role)),
                              style::TextStyle::caption, style::secondaryText()));
    row->addLayout(texts, 1);
    const qreal dpr = devicePixelRatioF();
    if (isLocked) row->addWidget(symbolMark("lock.fill", style::accentGold(), 14, dpr));
    if (isPreferred) row->addWidget(symbolMark("star.fill", QColor(255, 204, 0), 14, dpr));
    if (copyCount >= 2)
        row->addWidget(makeText(QStringLiteral("\u00d7%1").arg(copyCount), style::TextStyle::caption,
                                style::secondaryText(), QFont::Bold));
    if (readiness == BuildReadiness::unbuilt || readiness == BuildReadiness::strong ||
        readiness == BuildReadiness::elite) {
        const bool elite = readiness == BuildReadiness::elite;
        const QString badge = readiness == BuildReadiness::unbuilt ? QStringLiteral("Unbuilt")
                              : elite                              ? QStringLiteral("Elite")
                                                                   : QStringLiteral("Strong");
        row->addWidget(makeText(badge, style::TextStyle::caption2, elite ? style::accentGold() : style::secondaryText(),
                                QFont::DemiBold));
    }
    QLabel* status = isOwned ? symbolMark("checkmark.circle.fill", QColor(52, 199, 89), 20, dpr)
                             : symbolMark("plus.circle", style::accentGold(), 20, dpr);
    status->setObjectName(QStringLiteral("championRowStatus"));
    row->addWidget(status);
    for (QLabel* label : findChildren<QLabel*>()) label->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QString ChampionRow::statusSymbol() const {
    return findChild<QLabel*>(QStringLiteral("championRowStatus"))->property("symbol").toString();
}

QSize ChampionRow::sizeHint() const { return layout()->sizeHint(); }

void ChampionRow::paintEvent(QPaintEvent*) {
    if (!underMouse() && !isDown()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, isDown() ? 30 : 14));
    p.drawRoundedRect(QRectF(rect()), 8, 8);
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
