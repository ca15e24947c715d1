/*
 * Builds the rows of a build-rating list and the widgets that show and edit them.
 * readinessRatingRows joins each rating target with its owned record and its catalogue champion,
 * drops targets that cannot be matched, and sorts the rest. ReadinessRatingSection turns those
 * models into ReadinessRatingRow widgets and rebuilds all of them whenever its store observation
 * fires. Each row writes a picked rating straight into its shared record and redraws itself from
 * the record's effective rating; nothing here saves the store.
 */
#include "champions/readiness_rating_section.hpp"

#include <algorithm>
#include <map>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "champions/champion_tile.hpp"
#include "champions/champion_vocabulary.hpp"
#include "ui/brand_panels.hpp"
#include "ui/qt_text.hpp"
#include "ui/styles.hpp"

namespace vq {

namespace {

// The section's footer text, handed to ListSection by the constructor.
constexpr auto kRatingSectionFooter =
    "Screenshots show who you own, not how they\u2019re built. Not rated counts like Usable. Mark champions you "
    "haven\u2019t built as Unbuilt, and Ready now teams leave them out. Mark your best as Strong or Elite, and teams "
    "favor them. You can change this any time in Roster.";

// Grey while the shown rating is notRated, gold for every other rating. The picker's whole style
// sheet is replaced on each call, so an earlier tint never lingers.
void tintRatingPicker(QComboBox* picker, BuildReadiness shown) {
    const QColor color = shown == BuildReadiness::notRated ? style::secondaryText() : style::accentGold();
    picker->setStyleSheet(QStringLiteral("QComboBox { color: %1; }").arg(color.name()));
}

}  // namespace

std::vector<ReadinessRatingRowModel> readinessRatingRows(const std::vector<RatingTarget>& targets,
                                                         const raid::ChampionDataset& catalogue,
                                                         const std::vector<std::shared_ptr<OwnedChampion>>& owned) {
    // Keyed by champion id. emplace keeps the first record when two records share an id, so later
    // duplicates are ignored.
    std::map<std::string, std::shared_ptr<OwnedChampion>, std::less<>> byID;
    for (const auto& record : owned) byID.emplace(record->championId, record);
    std::vector<ReadinessRatingRowModel> rows;
    for (const RatingTarget& target : targets) {
        const auto record = byID.find(target.championID);
        // A copy must lie in [0, copyCount). With copyCount 3, copies 0, 1 and 2 pass, while 3 and
        // -1 are dropped.
        if (record == byID.end() || target.copy < 0 || target.copy >= record->second->copyCount) continue;
        const raid::Champion* champion = catalogue.champion(target.championID);
        if (!champion) continue;
        rows.push_back({record->second, champion, target.copy});
    }
    // Rarity is compared first and the greater rarity value comes first, so a legendary "Zed" copy
    // 2 sorts before an epic "Abe" copy 0. Ties then fall to name order and finally to copy.
    std::stable_sort(rows.begin(), rows.end(), [](const ReadinessRatingRowModel& a, const ReadinessRatingRowModel& b) {
        if (a.champion->rarity != b.champion->rarity) return a.champion->rarity > b.champion->rarity;
        if (a.champion->name != b.champion->name) return a.champion->name < b.champion->name;
        return a.copy < b.copy;
    });
    return rows;
}

// Copies are 0-based but shown 1-based, so copy 2 of 5 reads "Copy 3 of 5". A lone copy gets an
// empty string, which refresh uses to hide the label.
QString ratingCopyLine(std::int64_t copy, std::int64_t copyCount) {
    if (copyCount < 2) return {};
    return QStringLiteral("Copy %1 of %2").arg(copy + 1).arg(copyCount);
}

// The row keeps the record shared with its model, so a pick changes that same OwnedChampion object
// rather than a copy of it.
ReadinessRatingRow::ReadinessRatingRow(const ReadinessRatingRowModel& row, QWidget* parent)
    : QWidget(parent), record_(row.record), copy_(row.copy) {
    const QString identity = qtext(row.identity());
    setObjectName(QStringLiteral("readinessRating-") + identity);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(new ChampionTileView(*row.champion, 36));
    auto* names = new QVBoxLayout;
    names->setSpacing(1);
    auto* name = makeText(qtext(row.champion->name), style::TextStyle::body);
    name->setWordWrap(false);
    names->addWidget(name);
    copyLine_ = makeText({}, style::TextStyle::caption, style::secondaryText());
    names->addWidget(copyLine_);
    line->addLayout(names, 1);
    line->addSpacing(8);
    picker_ = new QComboBox;
    picker_->setObjectName(QStringLiteral("readinessPicker-") + identity);
    picker_->setAccessibleName(QStringLiteral("Build"));
    // Items are added in kAllBuildReadiness order. A combo index therefore maps back to a
    // readiness through the same array, both in the activated handler and in refresh.
    for (const BuildReadiness readiness : kAllBuildReadiness) picker_->addItem(qtext(title(readiness)));
    line->addWidget(picker_);
    // QComboBox::activated fires only on a user's choice, not on setCurrentIndex. Because of that,
    // refresh setting the index does not loop back into setReadiness.
    connect(picker_, &QComboBox::activated, this, [this](int index) {
        record_->setReadiness(kAllBuildReadiness.at(static_cast<std::size_t>(index)), copy_);
        refresh();
    });
    // Fills the copy line, the selected index and the tint from the record before the row is first
    // shown.
    refresh();
}

void ReadinessRatingRow::refresh() {
    copyLine_->setText(ratingCopyLine(copy_, record_->copyCount));
    copyLine_->setVisible(!copyLine_->text().isEmpty());
    // Shows the effective rating, which can differ from the stored one. For example, a not-rated
    // copy with a captured build shows its assessment.
    const BuildReadiness shown = record_->effectiveReadiness(copy_);
    const auto at = std::find(kAllBuildReadiness.begin(), kAllBuildReadiness.end(), shown);
    picker_->setCurrentIndex(static_cast<int>(at - kAllBuildReadiness.begin()));
    tintRatingPicker(picker_, shown);
}

ReadinessRatingSection::ReadinessRatingSection(std::vector<RatingTarget> targets,
                                               std::shared_ptr<const raid::ChampionDataset> catalogue,
                                               RosterStore& store, QWidget* parent)
    : ListSection(QStringLiteral("Rate their builds"), qtext(kRatingSectionFooter), parent),
      targets_(std::move(targets)),
      catalogue_(std::move(catalogue)),
      store_(store) {
    setObjectName(QStringLiteral("readinessRatingSection"));
    // The observation is kept as a member, and every store notification rebuilds the rows from
    // scratch.
    observation_ = store_.observe([this] { rebuild(); });
    rebuild();
}

void ReadinessRatingSection::rebuild() {
    // The old row widgets go first, and rows_ is emptied with them, so it never points at widgets
    // that were removed.
    clearRows();
    rows_.clear();
    // Targets are matched again against the current fetch. A target whose record was removed, or
    // whose copy count dropped below it, simply gets no row.
    for (const ReadinessRatingRowModel& model : readinessRatingRows(targets_, *catalogue_, store_.fetch<OwnedChampion>())) {
        auto* row = new ReadinessRatingRow(model);
        addRow(row);
        rows_.push_back(row);
    }
}

}  // namespace vq
