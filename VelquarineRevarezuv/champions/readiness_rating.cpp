/*
 * Builds the "Rate their builds" list. readinessRatingRows turns rating targets into sorted rows,
 * each pairing an owned record with its catalogue champion and copy. ReadinessRatingSection makes
 * one ReadinessRatingRow per row and refreshes on every store notification. A menu choice goes
 * through the section's choose into the record and announceEdits, with nothing saved.
 * saveChosenRatings is the step that writes the store; on a failed save it shows an alert and
 * keeps the ratings in place.
 */
#include "champions/readiness_rating.hpp"

#include <algorithm>
#include <map>
#include <tuple>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

#include "champions/champion_tile.hpp"
#include "champions/champion_vocabulary.hpp"
#include "champions/roster_changes.hpp"
#include "ui/brand_panels.hpp"
#include "ui/qt_text.hpp"
#include "ui/styles.hpp"

namespace vq {

const char* const kRateTheirBuildsFooter =
    "Screenshots show who you own, not how they\u2019re built. Not rated counts like Usable. Mark champions you "
    "haven\u2019t built as Unbuilt, and Ready now teams leave them out. Mark your best as Strong or Elite, and teams "
    "favor them. You can change this any time in Roster.";

std::string ratingSaveFailureMessage(const std::string& error) {
    return error + "\n\nYour ratings are still here. Tap Done to try again.";
}

// Only a std::exception from save is caught. Nothing is undone, so the chosen ratings stay in
// their records for the next Done.
bool saveChosenRatings(RosterStore& store, QWidget* alertParent) {
    try {
        store.save();
        return true;
    } catch (const std::exception& error) {
        showRosterSaveAlert(alertParent, kCouldNotSaveRatings, ratingSaveFailureMessage(error.what()));
        return false;
    }
}

// For example, "geomancer#1" for the second copy.
std::string ReadinessRatingRowData::identity() const {
    return record->championId + "#" + std::to_string(copy);
}

std::vector<ReadinessRatingRowData> readinessRatingRows(const std::vector<RatingTarget>& targets,
                                                        const raid::ChampionDataset& dataset,
                                                        const std::vector<std::shared_ptr<OwnedChampion>>& owned) {
    // Keys are views into each record's championId; emplace ignores later records with an id
    // already present, so the first row of an id wins.
    std::map<std::string_view, std::shared_ptr<OwnedChampion>> byChampion;
    for (const auto& record : owned) byChampion.emplace(record->championId, record);   // the first row of an id
    std::vector<ReadinessRatingRowData> rows;
    for (const RatingTarget& target : targets) {
        const auto found = byChampion.find(target.championID);
        // Drops targets for unowned ids and copies outside 0 to copyCount - 1; with copyCount 2,
        // only copies 0 and 1 pass.
        if (found == byChampion.end() || target.copy < 0 || target.copy >= found->second->copyCount) continue;
        const raid::Champion* champion = dataset.champion(target.championID);
        if (!champion) continue;
        rows.push_back({found->second, champion, target.copy});
    }
    // Higher rarity value first, then names by std::string order (plain character codes), then
    // copy; stable_sort keeps the targets' order for full ties such as a repeated target.
    std::stable_sort(rows.begin(), rows.end(), [](const ReadinessRatingRowData& a, const ReadinessRatingRowData& b) {
        if (a.champion->rarity != b.champion->rarity) return a.champion->rarity > b.champion->rarity;
        if (a.champion->name != b.champion->name) return a.champion->name < b.champion->name;
        return a.copy < b.copy;
    });
    return rows;
}

// copy 2 with copyCount 5 gives "Copy 3 of 5"; a count of 0 or 1 gives no line.
std::string ratingCopyLine(std::int64_t copy, std::int64_t copyCount) {
    if (copyCount < 2) return {};
    return "Copy " + std::to_string(copy + 1) + " of " + std::to_string(copyCount);
}

ReadinessRatingRow::ReadinessRatingRow(ReadinessRatingRowData row, ReadinessRatingSection& section, QWidget* parent)
    : QWidget(parent), row_(std::move(row)), section_(section) {
    setObjectName(QStringLiteral("ratingRow-") + qtext(row_.identity()));
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(new ChampionTileView(*row_.champion, 36));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* name = makeText(qtext(row_.champion->name), style::TextStyle::body);
    name->setObjectName(QStringLiteral("ratingRowName"));
    name->setWordWrap(false);
    texts->addWidget(name);
    const std::string copyLine = ratingCopyLine(row_.copy, row_.record->copyCount);
    if (!copyLine.empty()) {
        auto* copy = makeText(qtext(copyLine), style::TextStyle::caption, style::secondaryText());
        copy->setObjectName(QStringLiteral("ratingRowCopy"));
        texts->addWidget(copy);
    }
    line->addLayout(texts, 1);
    line->addSpacing(8);
    picker_ = new QComboBox;
    picker_->setObjectName(QStringLiteral("ratingPicker"));
    picker_->setAccessibleName(QStringLiteral("Build"));
    for (const BuildReadiness readiness : kAllBuildReadiness) picker_->addItem(qtext(title(readiness)));
    line->addWidget(picker_);
    // activated fires only on a user's choice, so showRating's setCurrentIndex does not loop back
    // into choose.
    connect(picker_, &QComboBox::activated, this,
            [this](int index) { choose(kAllBuildReadiness.at(std::size_t(index))); });
    showRating();
}

void ReadinessRatingRow::showRating() {
    // The effective rating can differ from the stored choice, so the menu shows this value rather
    // than the last pick.
    const BuildReadiness shown = row_.record->effectiveReadiness(row_.copy);
    picker_->setCurrentIndex(int(shown));
    style::setTextColor(picker_, shown == BuildReadiness::notRated ? style::secondaryText() : style::accentGold());
}

void ReadinessRatingRow::choose(BuildReadiness readiness) {
    section_.choose(row_, readiness);
    // "Not rated" on a copy with a captured build still shows the build's own rating.
    showRating();
}

ReadinessRatingSection::ReadinessRatingSection(std::vector<RatingTarget> targets,
                                               std::shared_ptr<const raid::ChampionDataset> dataset, RosterStore& store,
                                               QWidget* parent)
    : ListSection(QString::fromUtf8(kRateTheirBuildsHeader), QString::fromUtf8(kRateTheirBuildsFooter), parent),
      targets_(std::move(targets)),
      dataset_(std::move(dataset)),
      store_(store) {
    setObjectName(QStringLiteral("readinessRatingSection"));
    // The observation is kept in a member; each store notification reruns refresh.
    observation_ = store_.observe([this] { refresh(); });
    refresh();
}

// shown_ and rowWidgets_ are filled together in refresh, so index i names the same row in both.
ReadinessRatingRow* ReadinessRatingSection::row(const std::string& identity) const {
    for (std::size_t i = 0; i < shown_.size(); ++i)
        if (shown_[i].identity() == identity) return rowWidgets_[i];
    return nullptr;
}

void ReadinessRatingSection::choose(const ReadinessRatingRowData& row, BuildReadiness readiness) {
    row.record->setReadiness(readiness, row.copy);
    // Every screen shows the rating at once (the roster's prompt and rows, the teams' runs);
    // only Done, or another save, writes it.
    store_.announceEdits();
    Q_EMIT rated();
}

void ReadinessRatingSection::refresh() {
    std::vector<ReadinessRatingRowData> rows = readinessRatingRows(targets_, *dataset_, store_.fetch<OwnedChampion>());
    // What the rows' widgets are made from: the record, the copy and the copy line's count.
    std::vector<std::tuple<const OwnedChampion*, std::int64_t, std::int64_t>> layout;
    for (const ReadinessRatingRowData& data : rows) layout.emplace_back(data.record.get(), data.copy, data.record->copyCount);
    // A rollback or another program's save changes values in place: the same rows show them.
    if (builtOnce_ && layout == shownLayout_) {
        for (ReadinessRatingRow* widget : rowWidgets_) widget->showRating();
        return;
    }
    builtOnce_ = true;
    shownLayout_ = std::move(layout);
    // Any other change rebuilds every row: the old widgets go first, and then rowWidgets_ is
    // refilled in shown_'s order.
    clearRows();
    rowWidgets_.clear();
    shown_ = std::move(rows);
    for (const ReadinessRatingRowData& data : shown_) {
        auto* widget = new ReadinessRatingRow(data, *this);
        rowWidgets_.push_back(widget);
        addRow(widget);
    }
}

}  // namespace vq
