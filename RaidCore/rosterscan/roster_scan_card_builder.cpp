/*
 * Builds the cards of one scan. Each page's reads are cut into rows of `columns`, and each cell
 * becomes a stitch id that the screenshot stitcher uses to find how many rows each page shares
 * with the one before. The reads of shared rows are merged into one card. Then card() folds each
 * card's reads into a status, a chosen champion, alternatives and at most 6 candidates. Last,
 * champions read on more than one card are counted so needsAttention can flag them.
 * closestMatchIDs serves the review sheet from the same fields.
 */
#include "rosterscan/roster_scan_card_builder.hpp"

#include <algorithm>
#include <limits>
#include <map>

namespace raid {

// A confident card needs attention only when another card has the same champion; a probablyEmpty
// card never does.
bool RosterScanCard::needsAttention() const {
    switch (status) {
        case Status::closeCall:
        case Status::screenshotsDisagree:
        case Status::unrecognized:
            return true;
        case Status::confident:
            return otherCardsWithSameChampion > 0;
        case Status::probablyEmpty:
            break;
    }
    return false;
}

// Each id keeps its first position only: current "a", alternatives {"b", "a"} and candidates {"c",
// "b"} give a, b, c, capped at 6.
std::vector<std::string> RosterScanCard::closestMatchIDs(const std::optional<std::string>& current) const {
    constexpr std::size_t kShown = 6;
    std::vector<std::string> ids;
    auto offer = [&](const std::string& id) {
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    };
    if (current) offer(*current);
    for (const std::string& id : alternatives) offer(id);
    for (const RosterScanCandidate& candidate : candidates) offer(candidate.championID);
    if (ids.size() > kShown) ids.resize(kShown);
    return ids;
}

namespace RosterScanCardBuilder {

namespace {

using Kind = RosterScanCellResolver::Resolution::Kind;

bool matched(const RosterScanCellRead& read) { return read.resolution.kind != Kind::unmatched; }

// An unmatched cell gets an id built from its page, row and column, so no unread cell on one page
// equals an unread cell on another for the stitcher.
std::string stitchID(const RosterScanCellRead& read) {
    if (matched(read)) return read.resolution.championID;
    return std::string(unmatchedPrefix) + "p" + std::to_string(read.page) + "r" + std::to_string(read.row) + "c" +
           std::to_string(read.column);
}

}  // namespace

RosterScanCard card(std::int64_t id, std::vector<RosterScanCellRead> reads, std::int64_t otherCardsWithSameChampion) {
    RosterScanCard card;
    card.id = id;
    card.otherCardsWithSameChampion = otherCardsWithSameChampion;

    // Best distance per champion, in order of first sight (the order equal distances keep).
    std::vector<RosterScanCandidate> best;
    // Keeps each champion's smallest distance over all reads, at the position where it was first
    // seen.
    for (const auto& read : reads)
        for (const auto& c : read.candidates) {
            auto it = std::find_if(best.begin(), best.end(), [&](const auto& b) { return b.championID == c.championID; });
            if (it == best.end()) best.push_back(c);
            else if (c.distance < it->distance) it->distance = c.distance;
        }
    auto bestDistance = [&](const std::string& id) {
        auto it = std::find_if(best.begin(), best.end(), [&](const auto& b) { return b.championID == id; });
        return it == best.end() ? std::numeric_limits<double>::infinity() : it->distance;
    };
    card.candidates = best;
    // Nearest first, with equal distances ordered by id; only the first 6 are kept.
    std::stable_sort(card.candidates.begin(), card.candidates.end(), [](const auto& a, const auto& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.championID < b.championID;
    });
    if (card.candidates.size() > 6) card.candidates.resize(6);

    std::vector<const RosterScanCellRead*> matchedReads;
    std::vector<std::string> readChampions;
    for (const auto& read : reads) {
        if (!matched(read)) continue;
        matchedReads.push_back(&read);
        if (std::find(readChampions.begin(), readChampions.end(), read.resolution.championID) == readChampions.end())
            readChampions.push_back(read.resolution.championID);
    }

    // With no matched read, the card is unrecognized if its nearest candidate is under 0.95 (0.4,
    // say), and probablyEmpty if it is at or beyond 0.95 or there is no candidate.
    if (readChampions.empty()) {
        const bool somethingNear = !card.candidates.empty() && card.candidates.front().distance < kEmptySlotDistance;
        card.status = somethingNear ? RosterScanCard::Status::unrecognized : RosterScanCard::Status::probablyEmpty;
        card.reads = std::move(reads);
        return card;
    }

    // Picks the read champion with the smallest best distance, and the first one read on a tie. A
    // champion missing from the candidates counts as infinitely far.
    std::string chosen = readChampions.front();
    for (const auto& id : readChampions)
        if (bestDistance(id) < bestDistance(chosen)) chosen = id;
    const bool anyAmbiguous =
        std::any_of(matchedReads.begin(), matchedReads.end(), [](auto* r) { return r->resolution.kind == Kind::ambiguous; });
    // Two different read champions make the card screenshotsDisagree even when one of the reads is
    // ambiguous; closeCall applies only to a single champion.
    card.status = readChampions.size() >= 2 ? RosterScanCard::Status::screenshotsDisagree
                  : anyAmbiguous            ? RosterScanCard::Status::closeCall
                                            : RosterScanCard::Status::confident;

    for (const auto& id : readChampions)
        if (id != chosen) card.alternatives.push_back(id);
    // The alternatives of ambiguous reads are added after the other read champions, each once, and
    // never the chosen one.
    for (const auto* read : matchedReads) {
        if (read->resolution.kind != Kind::ambiguous) continue;
        for (const auto& id : read->resolution.alternatives)
            if (id != chosen && std::find(card.alternatives.begin(), card.alternatives.end(), id) == card.alternatives.end())
                card.alternatives.push_back(id);
    }
    // The stable sort puts the nearest alternatives first and keeps the order of addition among
    // equal distances.
    std::stable_sort(card.alternatives.begin(), card.alternatives.end(),
                     [&](const auto& a, const auto& b) { return bestDistance(a) < bestDistance(b); });
    card.championID = std::move(chosen);
    card.reads = std::move(reads);
    return card;
}

RosterScanCardResult build(const std::vector<std::vector<RosterScanCellRead>>& pages, std::int64_t columns,
                           const std::set<std::int64_t>& keptSeparate) {
    // Below one column no rows can be formed, so the result has no cards and no joins.
    if (columns < 1) return {};
    const auto C = static_cast<std::size_t>(columns);

    // Rows come from each read's position in its page alone.
    std::vector<std::vector<std::vector<const RosterScanCellRead*>>> pageRows(pages.size());
    std::vector<RosterScreenshotPage> stitchPages(pages.size());
    for (std::size_t p = 0; p < pages.size(); ++p)
        for (std::size_t start = 0; start < pages[p].size(); start += C) {
            std::vector<const RosterScanCellRead*> row;
            RosterScreenshotRow ids;
            for (std::size_t k = start; k < std::min(start + C, pages[p].size()); ++k) {
                row.push_back(&pages[p][k]);
                ids.championIDs.push_back(stitchID(pages[p][k]));
            }
            pageRows[p].push_back(std::move(row));
            stitchPages[p].rows.push_back(std::move(ids));
        }

    RosterScanCardResult result;
    result.joins = RosterScreenshotStitcher::stitch(stitchPages, keptSeparate).joins;

    std::vector<std::vector<std::vector<RosterScanCellRead>>> cardRows;   // card row → card → reads
    for (std::size_t p = 0; p < pages.size(); ++p) {
        // The first `shared` rows of page p fall on the last `shared` card rows. For example, with
        // 5 rows per page and an overlap of 2, page 1's rows 0 and 1 join card rows 3 and 4, and
        // its rows 2–4 become rows 5–7.
        const std::size_t shared = p == 0 ? 0 : static_cast<std::size_t>(result.joins[p - 1].overlappingRows);
        for (std::size_t k = 0; k < pageRows[p].size(); ++k) {
            const auto& row = pageRows[p][k];
            if (k < shared) {
                auto& cardRow = cardRows[cardRows.size() - shared + k];
                // Only the columns both rows have are merged; the extra cells of the longer row
                // get no read from this page.
                for (std::size_t l = 0; l < row.size() && l < cardRow.size(); ++l) cardRow[l].push_back(*row[l]);
            } else {
                std::vector<std::vector<RosterScanCellRead>> cards;
                for (const auto* read : row) cards.push_back({*read});
                cardRows.push_back(std::move(cards));
            }
        }
    }

    std::int64_t next = 0;
    // Card ids run from 0 in row order across the stitched roster.
    for (auto& cardRow : cardRows)
        for (auto& reads : cardRow) result.cards.push_back(card(next++, std::move(reads), 0));

    // Every card of a champion read on n cards gets n − 1; three cards of "x" each get 2, and a
    // champion on one card stays at 0.
    std::map<std::string, std::int64_t> counts;
    for (const auto& c : result.cards)
        if (c.championID) ++counts[*c.championID];
    for (auto& c : result.cards)
        if (c.championID && counts[*c.championID] >= 2) c.otherCardsWithSameChampion = counts[*c.championID] - 1;
    return result;
}

}  // namespace RosterScanCardBuilder

}  // namespace raid
