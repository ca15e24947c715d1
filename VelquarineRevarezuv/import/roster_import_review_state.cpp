/*
 * Keeps the review's working copy of the scanned cards with the user's identifications, selected
 * card ids and split joins, and derives from them on each call the review's lists, the selection's
 * per-champion counts and the merge plan. The shared scan data is never changed; setKeepSeparate
 * replaces cards_ with a rebuild and carries state over by each card's first cell.
 */
#include "import/roster_import_review_state.hpp"

#include <algorithm>
#include <tuple>

namespace vq {

namespace {

using ReviewCellKey = std::tuple<std::int64_t, std::int64_t, std::int64_t>;   // page, row, column

// A card with no reads has no first cell, so setKeepSeparate can carry nothing of it over.
std::optional<ReviewCellKey> firstReviewCell(const raid::RosterScanCard& card) {
    if (card.reads.empty()) return std::nullopt;
    const raid::RosterScanCellRead& read = card.reads.front();
    return ReviewCellKey{read.page, read.row, read.column};
}

// Clean means confident and read on no other card; only clean cards reach the new or already-owned
// lists.
bool isCleanCard(const raid::RosterScanCard& card) {
    return card.status == raid::RosterScanCard::Status::confident && card.otherCardsWithSameChampion <= 0;
}

}  // namespace

OwnedCopyCounts ownedCopyCounts(const std::vector<std::shared_ptr<OwnedChampion>>& owned) {
    OwnedCopyCounts counts;
    for (const auto& record : owned) {
        // Copy counts below 2, including 0, count as one copy; two records of one champion give
        // the larger count, not the sum: athel 3 and athel 2 give 3.
        const std::int64_t copies = record->copyCount < 2 ? 1 : record->copyCount;
        auto [at, added] = counts.emplace(record->championId, copies);
        if (!added) at->second = std::max(at->second, copies);
    }
    return counts;
}

RosterImportReviewState::RosterImportReviewState(std::shared_ptr<const raid::RosterImportReviewData> data)
    : data_(std::move(data)), cards_(data_->cards) {}

const raid::RosterScanCard* RosterImportReviewState::card(std::int64_t id) const {
    // Linear search by id; the pointer points into cards_ and goes stale once setKeepSeparate
    // replaces it.
    const auto found = std::find_if(cards_.begin(), cards_.end(), [id](const auto& card) { return card.id == id; });
    return found == cards_.end() ? nullptr : &*found;
}

std::optional<std::string> RosterImportReviewState::cardChampion(const raid::RosterScanCard& card) const {
    if (const auto found = identified_.find(card.id); found != identified_.end()) return found->second;
    return card.championID;
}

RosterReviewLists RosterImportReviewState::lists(const OwnedCopyCounts& owned) const {
    RosterReviewLists lists;
    for (const raid::RosterScanCard& card : cards_) {
        const std::optional<std::string> champion = cardChampion(card);
        // Ownership follows the current champion, so identifying a card can move it between new
        // and already owned; it counts toward ownedCardCount whatever its status.
        const bool isOwned = champion && owned.contains(*champion);
        if (isOwned) ++lists.ownedCardCount;
        if (card.status == raid::RosterScanCard::Status::probablyEmpty) lists.emptySlots.push_back(&card);
        else ++lists.cardsFound;
        // Flagged cards go only to needsALook; a card neither flagged nor clean lands in none of
        // the three lists.
        if (card.needsAttention()) lists.needsALook.push_back(&card);
        else if (isCleanCard(card)) (isOwned ? lists.alreadyOwned : lists.newCards).push_back(&card);
    }
    return lists;
}

std::map<std::string, std::int64_t> RosterImportReviewState::detectedCounts() const {
    std::map<std::string, std::int64_t> counts;
    // One copy per selected card that has a champion, so two selected kael cards count kael 2.
    for (const raid::RosterScanCard& card : cards_)
        if (selected_.contains(card.id))
            if (const auto champion = cardChampion(card)) ++counts[*champion];
    return counts;
}

raid::RosterImportMergePlan RosterImportReviewState::mergePlan(const OwnedCopyCounts& owned) const {
    return raid::RosterImportMergePlanner::plan(owned, detectedCounts());
}

std::int64_t RosterImportReviewState::pendingChanges(const OwnedCopyCounts& owned) const {
    const raid::RosterImportMergePlan plan = mergePlan(owned);
    // With kael selected twice and not owned, and one coldheart against one owned, the plan has
    // one addition and no raise, giving 1.
    return static_cast<std::int64_t>(plan.additions.size() + plan.copyUpdates.size());
}

std::set<std::string> RosterImportReviewState::selectedChampions() const {
    std::set<std::string> champions;
    for (const auto& [id, count] : detectedCounts()) champions.insert(id);
    return champions;
}

std::vector<raid::RosterScreenshotJoin> RosterImportReviewState::joinsToCheck() const {
    // Reads data_->joins, which no decision changes, so a join stays listed after the user splits
    // or merges it.
    std::vector<raid::RosterScreenshotJoin> joins;
    for (const raid::RosterScreenshotJoin& join : data_->joins)
        if (join.confidence == raid::RosterScreenshotJoinConfidence::needsReview) joins.push_back(join);
    return joins;
}

bool RosterImportReviewState::toggleSelection(std::int64_t cardID) {
    // A selected card is deselected in one step; an unknown id or a card with no champion changes
    // nothing and returns false.
    if (selected_.erase(cardID) > 0) return true;
    const raid::RosterScanCard* found = card(cardID);
    if (!found || !cardChampion(*found)) return false;
    selected_.insert(cardID);
    return true;
}

void RosterImportReviewState::identify(std::int64_t cardID, std::string championID) {
    identified_[cardID] = std::move(championID);
    selected_.insert(cardID);
}

// identified_ is left alone, so a later toggle can select the card again.
void RosterImportReviewState::skip(std::int64_t cardID) { selected_.erase(cardID); }

void RosterImportReviewState::setAllNewSelected(bool selected, const OwnedCopyCounts& owned) {
    // Adds or removes exactly the cards in the current new list, which depends on identifications
    // and owned; which way to go is the caller's choice.
    for (const raid::RosterScanCard* card : lists(owned).newCards) {
        if (selected) selected_.insert(card->id);
        else selected_.erase(card->id);
    }
}

void RosterImportReviewState::setKeepSeparate(bool keepSeparate, std::int64_t nextPageIndex) {
    // The decision is applied to a copy, so the state changes only in the final assignments.
    std::set<std::int64_t> separated = separatedJoins_;
    if (keepSeparate) separated.insert(nextPageIndex);
    else separated.erase(nextPageIndex);
    std::vector<raid::RosterScanCard> rebuilt =
        raid::RosterScanCardBuilder::build(data_->reads, data_->columns, separated).cards;

    std::map<ReviewCellKey, std::int64_t> startsAt;   // first cell → the new card starting there
    for (const raid::RosterScanCard& card : rebuilt)
        if (const auto cell = firstReviewCell(card)) startsAt.emplace(*cell, card.id);
    // Looks the old card up in cards_, so identified_ and selected_ must be translated before
    // cards_ is replaced below; an old card whose first cell no longer starts a card drops out.
    auto carried = [&](std::int64_t oldID) -> std::optional<std::int64_t> {
        const raid::RosterScanCard* old = card(oldID);
        const auto cell = old ? firstReviewCell(*old) : std::nullopt;
        if (!cell) return std::nullopt;
        const auto found = startsAt.find(*cell);
        if (found == startsAt.end()) return std::nullopt;
        return found->second;
    };

    std::map<std::int64_t, std::string> identified;
    for (const auto& [oldID, champion] : identified_)
        if (const auto newID = carried(oldID)) identified[*newID] = champion;
    std::set<std::int64_t> selected;
    for (const std::int64_t oldID : selected_)
        if (const auto newID = carried(oldID)) selected.insert(*newID);
    // Splitting join 1 makes page 1 row 0 start cards of their own; merging again removes them,
    // and any identification given to one of them is lost.
    identified_ = std::move(identified);
    selected_ = std::move(selected);
    cards_ = std::move(rebuilt);
    separatedJoins_ = std::move(separated);
}

}  // namespace vq
