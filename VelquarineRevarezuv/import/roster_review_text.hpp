// The words of the import review, the card identification sheet and the import result, as
// plain functions of the scan, the review's state, the catalogue and the roster: each card's
// title, caption and control, the join checks, the scan summary, the sheet's title and advice,
// and the result's summary. No display needed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QLocale>
#include <QString>
#include <QStringList>

#include "catalogue/champion_dataset.hpp"
#include "import/roster_import_review_state.hpp"

namespace vq {

// "A or B" in the locale's words (a single name alone, none empty).
QString disjunctionList(const QStringList& names, const QLocale& locale = QLocale());

// "Screenshot 2 · row 3, card 5" from the card's first read (all counted from 1); empty
// without reads.
QString reviewCardLocation(const raid::RosterScanCard& card);
// The names of the card's first two alternatives that the catalogue knows, as a disjunction.
QString reviewAlternativesText(const raid::RosterScanCard& card, const raid::ChampionDataset& catalogue,
                               const QLocale& locale = QLocale());
// The line under a card's title; the first rule that holds wins.
QString reviewCardCaption(const raid::RosterScanCard& card, bool identifiedByUser, const raid::ChampionDataset& catalogue,
                          const QLocale& locale = QLocale());

// One card of the review as its row shows it.
struct RosterReviewCardRowModel {
    std::int64_t cardID = 0;
    const raid::Champion* champion = nullptr;   // none without a champion or one the catalogue lacks
    QString title;                              // the name, or "Unrecognized card"
    QString caption;
    bool needsAttention = false;                // the caption in orange
    std::optional<std::int64_t> ownedCopies;
    bool isSelectable = false;                  // a selection control; else the owned badge
    bool isSelected = false;
};
RosterReviewCardRowModel reviewCardRow(const raid::RosterScanCard& card, const RosterImportReviewState& state,
                                       const raid::ChampionDataset& catalogue, const OwnedCopyCounts& owned,
                                       const QLocale& locale = QLocale());
// "On your roster" / "On your roster ×2", under a selectable card of an owned champion.
QString onYourRosterText(std::int64_t ownedCopies);
// "On roster" / "On roster ×3", the badge of a clean card of an owned champion.
QString onRosterBadgeText(std::optional<std::int64_t> ownedCopies);

// The join check of two screenshots, numbered among all picked ones.
QString joinCheckTitle(std::int64_t previousNumber, std::int64_t nextNumber);
QString joinLastRowText(std::int64_t previousNumber);
QString joinFirstRowText(std::int64_t nextNumber);
QString joinCheckNote(bool keepSeparate);

// The scan summary's warnings.
QString skippedScreenshotsLine(std::int64_t skipped);
QString noOverlapLine(std::int64_t previousNumber, std::int64_t nextNumber);

// "Add 3"
QString reviewAddTitle(std::int64_t pendingChanges);
// "Select all" or "Deselect all", by whether every new card is selected.
QString selectAllNewTitle(bool allSelected);

// The identification sheet's title and advice for a card.
struct CardIdentifyTexts {
    QString title;
    QString advice;
    friend bool operator==(const CardIdentifyTexts&, const CardIdentifyTexts&) = default;
};
CardIdentifyTexts cardIdentifyTexts(const raid::RosterScanCard& card);
// The catalogue's champions matching a typed name, at most 40.
std::vector<const raid::Champion*> identifySearchResults(const raid::ChampionDataset& catalogue, const QString& text);
// "Mythical · Void", under a champion's name on the sheet.
QString identifyRowSubtitle(const raid::Champion& champion);
QString identifyNoMatchText(const QString& text);

// The import result's summary.
QString importResultTitle(std::int64_t added);
QString raisedCopiesLine(std::int64_t copyUpdates);       // empty for 0
QString alreadyOwnedLine(std::int64_t alreadyOwned);      // empty for 0

}  // namespace vq
