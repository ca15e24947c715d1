// Cards of a scan: the reads of every page laid out in rows, pages joined where they
// overlap, one card per distinct card with its status, chosen champion and alternatives.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "rosterscan/roster_scan_cell_resolver.hpp"
#include "rosterscan/roster_screenshot_stitcher.hpp"

namespace raid {

struct RosterScanCard {
    enum class Status { confident, closeCall, screenshotsDisagree, unrecognized, probablyEmpty };

    std::int64_t id = 0;
    std::vector<RosterScanCellRead> reads;   // one per page that shows the card, in page order
    Status status = Status::probablyEmpty;
    std::optional<std::string> championID;   // absent for unrecognized and probablyEmpty
    std::vector<std::string> alternatives;   // nearest first
    std::vector<RosterScanCandidate> candidates;   // at most 6 over all reads
    std::int64_t otherCardsWithSameChampion = 0;

    bool needsAttention() const;
    // The champions the card identification sheet offers, at most 6: `current` (the card's
    // assigned champion) first, then the alternatives and the candidates, each once.
    std::vector<std::string> closestMatchIDs(const std::optional<std::string>& current) const;
    friend bool operator==(const RosterScanCard&, const RosterScanCard&) = default;
};

struct RosterScanCardResult {
    std::vector<RosterScanCard> cards;
    std::vector<RosterScreenshotJoin> joins;
    friend bool operator==(const RosterScanCardResult&, const RosterScanCardResult&) = default;
};

namespace RosterScanCardBuilder {

// Below this nearest distance an unread card shows something we could not name; at or
// beyond it the card is probably an empty slot.
inline constexpr double kEmptySlotDistance = 0.95;

// `pages` holds each page's reads in reading order; `keptSeparate` the next-page index of
// every join the user split.
RosterScanCardResult build(const std::vector<std::vector<RosterScanCellRead>>& pages, std::int64_t columns,
                           const std::set<std::int64_t>& keptSeparate);

RosterScanCard card(std::int64_t id, std::vector<RosterScanCellRead> reads, std::int64_t otherCardsWithSameChampion);

}  // namespace RosterScanCardBuilder

}  // namespace raid
