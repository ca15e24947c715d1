// What the import review holds and works out, without a display: the user's identifications,
// selection and join decisions over the scanned cards, the lists the review shows, and the
// change to the roster that the selection makes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "rosterscan/roster_import_merge_planner.hpp"
#include "rosterscan/roster_import_review_data.hpp"
#include "store/owned_champion.hpp"

namespace vq {

// The owned copies of each champion: a record's copy count, 1 below 2; the larger of two
// records of one champion.
using OwnedCopyCounts = std::map<std::string, std::int64_t>;
OwnedCopyCounts ownedCopyCounts(const std::vector<std::shared_ptr<OwnedChampion>>& owned);

// The cards of each list of the review, in card order.
struct RosterReviewLists {
    std::vector<const raid::RosterScanCard*> needsALook;   // flagged: doubtful, or read on two cards
    std::vector<const raid::RosterScanCard*> newCards;     // clean, of a champion not owned
    std::vector<const raid::RosterScanCard*> alreadyOwned; // clean, of an owned champion
    std::vector<const raid::RosterScanCard*> emptySlots;
    std::int64_t cardsFound = 0;        // every card but the empty slots
    std::int64_t ownedCardCount = 0;    // cards of any status whose champion is owned
};

class RosterImportReviewState {
public:
    explicit RosterImportReviewState(std::shared_ptr<const raid::RosterImportReviewData> data);

    const raid::RosterImportReviewData& data() const { return *data_; }
    const std::vector<raid::RosterScanCard>& cards() const { return cards_; }
    const std::map<std::int64_t, std::string>& identified() const { return identified_; }
    const std::set<std::int64_t>& selected() const { return selected_; }
    const std::set<std::int64_t>& separatedJoins() const { return separatedJoins_; }
    const raid::RosterScanCard* card(std::int64_t id) const;

    // The user's identification, else the scan's champion.
    std::optional<std::string> cardChampion(const raid::RosterScanCard& card) const;
    bool isIdentified(std::int64_t cardID) const { return identified_.contains(cardID); }
    bool isSelected(std::int64_t cardID) const { return selected_.contains(cardID); }

    RosterReviewLists lists(const OwnedCopyCounts& owned) const;
    // One copy per selected card that has a champion.
    std::map<std::string, std::int64_t> detectedCounts() const;
    raid::RosterImportMergePlan mergePlan(const OwnedCopyCounts& owned) const;
    // Additions plus copy raises: what "Add" counts.
    std::int64_t pendingChanges(const OwnedCopyCounts& owned) const;
    // The distinct champions of the selected cards.
    std::set<std::string> selectedChampions() const;
    // The joins that matched exactly one row, for the user to confirm.
    std::vector<raid::RosterScreenshotJoin> joinsToCheck() const;

    // The selection control: deselects, or selects a card that has a champion. False when the
    // card has none yet, and the identification sheet should open instead.
    bool toggleSelection(std::int64_t cardID);
    // The identification sheet's choice: the card becomes that champion and is selected.
    void identify(std::int64_t cardID, std::string championID);
    // "Don't add this card": deselected; an earlier identification stays.
    void skip(std::int64_t cardID);
    // Selects every new card, or deselects them all when all are selected already.
    void setAllNewSelected(bool selected, const OwnedCopyCounts& owned);
    // A join decision: rebuilds the cards with the join split (true) or merged (false). Cards
    // whose first cell still starts a card keep their identification and selection.
    void setKeepSeparate(bool keepSeparate, std::int64_t nextPageIndex);

private:
    std::shared_ptr<const raid::RosterImportReviewData> data_;
    std::vector<raid::RosterScanCard> cards_;
    std::map<std::int64_t, std::string> identified_;
    std::set<std::int64_t> selected_;
    std::set<std::int64_t> separatedJoins_;
};

}  // namespace vq
