// Build ratings of single copies: which copies a list offers for rating (a rating target), the
// rows it shows for them, and the list section that rates them, one menu per copy. A chosen
// rating goes into its row in the shared store at once and is saved by whatever saves the store
// next: the "Done" of the sheet around the section (the roster's "Rate builds", the import's
// result), or any other save meanwhile.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <QWidget>

#include "catalogue/champion_dataset.hpp"
#include "champions/list_sheet.hpp"
#include "store/owned_champion.hpp"
#include "store/roster_store.hpp"

class QComboBox;

namespace vq {

// One copy of one owned champion to rate; copy 0 is the first.
struct RatingTarget {
    std::string championID;
    std::int64_t copy = 0;

    friend bool operator==(const RatingTarget&, const RatingTarget&) = default;
    friend auto operator<=>(const RatingTarget&, const RatingTarget&) = default;
};

struct ReadinessRatingRowData {
    std::shared_ptr<OwnedChampion> record;
    const raid::Champion* champion = nullptr;
    std::int64_t copy = 0;

    // "<championId>#<copy>".
    std::string identity() const;
};

// The targets that still name an owned copy of a catalogue champion, highest rarity first, then
// by name in plain character order, then by copy; ties keep the targets' order.
std::vector<ReadinessRatingRowData> readinessRatingRows(const std::vector<RatingTarget>& targets,
                                                        const raid::ChampionDataset& dataset,
                                                        const std::vector<std::shared_ptr<OwnedChampion>>& owned);

// "Copy 3 of 5" under the name, for champions with two copies or more; empty otherwise.
std::string ratingCopyLine(std::int64_t copy, std::int64_t copyCount);

// The message of "Couldn’t save ratings" after a failed save that keeps the ratings:
// "<error>\n\nYour ratings are still here. Tap Done to try again."
std::string ratingSaveFailureMessage(const std::string& error);

// "Done" of a sheet that rates: saves the store, which writes the chosen ratings. A failed save
// rolls nothing back, so the ratings stay in their rows for Done to try again; it shows
// "Couldn’t save ratings" over `alertParent` and returns false.
bool saveChosenRatings(RosterStore& store, QWidget* alertParent);

inline constexpr const char* kRateTheirBuildsHeader = "Rate their builds";
extern const char* const kRateTheirBuildsFooter;

class ReadinessRatingSection;

// One row of a ReadinessRatingSection: the tile, the name (and the copy line), and the "Build"
// menu of the five ratings, showing the copy's effective rating. Named
// "ratingRow-<championId>#<copy>", its menu "ratingPicker".
class ReadinessRatingRow : public QWidget {
    Q_OBJECT
public:
    ReadinessRatingRow(ReadinessRatingRowData row, ReadinessRatingSection& section, QWidget* parent = nullptr);
    QComboBox* picker() const { return picker_; }
    // Shows the row's effective rating again (after the store changed it).
    void showRating();
    // What choosing `readiness` in the menu does: writes it into the row, saving nothing.
    void choose(BuildReadiness readiness);

private:
    ReadinessRatingRowData row_;
    ReadinessRatingSection& section_;
    QComboBox* picker_;
};

// The section "Rate their builds" of the targets' rows, following the store: rows whose copy or
// champion went away leave, the others show their current ratings. Named "readinessRatingSection".
class ReadinessRatingSection : public ListSection {
    Q_OBJECT
public:
    ReadinessRatingSection(std::vector<RatingTarget> targets, std::shared_ptr<const raid::ChampionDataset> dataset,
                           RosterStore& store, QWidget* parent = nullptr);
    // The rows as shown, in order.
    const std::vector<ReadinessRatingRowData>& rows() const { return shown_; }
    ReadinessRatingRow* row(const std::string& identity) const;

    // Writes the choice into the row's record, saving nothing; then tells rated().
    void choose(const ReadinessRatingRowData& row, BuildReadiness readiness);

Q_SIGNALS:
    // A rating was chosen (written into its row, not saved).
    void rated();

private:
    void refresh();

    std::vector<RatingTarget> targets_;
    std::shared_ptr<const raid::ChampionDataset> dataset_;
    RosterStore& store_;
    RosterStore::Observation observation_;
    std::vector<ReadinessRatingRowData> shown_;
    std::vector<std::tuple<const OwnedChampion*, std::int64_t, std::int64_t>> shownLayout_;
    bool builtOnce_ = false;
    std::vector<ReadinessRatingRow*> rowWidgets_;
};

}  // namespace vq
