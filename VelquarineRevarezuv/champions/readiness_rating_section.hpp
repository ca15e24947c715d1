// Build ratings of chosen copies: the list section that rates each copy of a list, one row per
// copy with the champion's tile and a menu of the five ratings. Shared by the roster's "Rate
// builds" sheet and the screenshot import's result. A pick is written into the row at once;
// saving is the host's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QString>
#include <QWidget>

#include "catalogue/champion_dataset.hpp"
#include "champions/list_sheet.hpp"
#include "store/owned_champion.hpp"
#include "store/roster_store.hpp"

class QComboBox;
class QLabel;

namespace vq {

// One copy of one owned champion to be rated (copy 0 is the first).
struct RatingTarget {
    std::string championID;
    std::int64_t copy = 0;
    friend bool operator==(const RatingTarget&, const RatingTarget&) = default;
};

struct ReadinessRatingRowModel {
    std::shared_ptr<OwnedChampion> record;
    const raid::Champion* champion = nullptr;   // in the catalogue the rows were made from
    std::int64_t copy = 0;
    // "<championId>#<copy>", the row's identity.
    std::string identity() const { return record->championId + "#" + std::to_string(copy); }
};

// The rows of the targets: a target without an owned record, beyond the record's copies or not
// in the catalogue gives none. Sorted (stably) by rarity from mythical down, then by name in
// plain character order, then by copy.
std::vector<ReadinessRatingRowModel> readinessRatingRows(const std::vector<RatingTarget>& targets,
                                                         const raid::ChampionDataset& catalogue,
                                                         const std::vector<std::shared_ptr<OwnedChampion>>& owned);

// "Copy 3 of 5" for the third copy of five; empty below two copies.
QString ratingCopyLine(std::int64_t copy, std::int64_t copyCount);

// One row: the tile, the name and copy line, and the rating menu showing the copy's effective
// rating (a not-rated copy with a captured build shows its assessment), gold unless not rated.
class ReadinessRatingRow : public QWidget {
    Q_OBJECT
public:
    ReadinessRatingRow(const ReadinessRatingRowModel& row, QWidget* parent = nullptr);
    QComboBox* picker() const { return picker_; }
    // Shows the record's rating again.
    void refresh();

private:
    std::shared_ptr<OwnedChampion> record_;
    std::int64_t copy_;
    QLabel* copyLine_;
    QComboBox* picker_;
};

// "Rate their builds": one row per rated copy, the footer on what ratings do. Follows the
// store: after every save, rollback or outside change the rows are worked out again.
class ReadinessRatingSection : public ListSection {
    Q_OBJECT
public:
    ReadinessRatingSection(std::vector<RatingTarget> targets, std::shared_ptr<const raid::ChampionDataset> catalogue,
                           RosterStore& store, QWidget* parent = nullptr);
    const std::vector<ReadinessRatingRow*>& rows() const { return rows_; }

private:
    void rebuild();

    std::vector<RatingTarget> targets_;
    std::shared_ptr<const raid::ChampionDataset> catalogue_;
    RosterStore& store_;
    RosterStore::Observation observation_;
    std::vector<ReadinessRatingRow*> rows_;
};

}  // namespace vq
