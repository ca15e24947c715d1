/*
 * Tests how reference matches become per-cell verdicts, per-cell reads and finally cards, using
 * small hand-built values whose expected outcomes can be traced by hand. The resolver cases check
 * both margins: an absolute difference and a ratio to the next champion. The builder cases check
 * the status and champion chosen for each card, the merging of candidates across reads, the
 * joining of overlapping pages and the counting of duplicate champions. The last test checks the
 * list the identification sheet offers. The helpers `match`, `read` and `page` fill only the
 * fields that these expectations depend on.
 */
#include "rosterscan/roster_scan_card_builder.hpp"

#include <gtest/gtest.h>

namespace raid {
namespace roster_scan_card_builder_test {

using Resolution = RosterScanCellResolver::Resolution;
using Status = RosterScanCard::Status;

// Builds a match whose reference has the given champion and variant, with its other two reference
// fields left empty and zero. Only the champion, the variant and the distance vary between cases.
RosterScanMatch match(std::string champion, double distance, std::string variant = "v") {
    return {{std::move(champion), std::move(variant), {}, 0}, distance};
}

// Row and column are always zero here, so every read in one case sits at the same position and
// differs only by page, resolution and candidates.
RosterScanCellRead read(std::int64_t page, Resolution resolution, std::vector<RosterScanCandidate> candidates = {}) {
    return {page, 0, 0, std::move(resolution), std::move(candidates)};
}

// Maximum distance 0.85, absolute margin 0.03. In "one close other", B is 0.02 behind A and so
// becomes an alternative, while C is 0.04 behind and is left out. In "nearest other beyond the
// margin", sorting puts C at 0.44 first, and 0.04 is not under the margin.
TEST(RosterScanCellResolver, ResolvesByDistanceAndMargin) {
    const struct {
        const char* name;
        std::vector<RosterScanMatch> matches;
        Resolution expected;
    } cases[] = {
        {"one close other", {match("A", 0.40), match("B", 0.42), match("C", 0.44), match("D", 0.45), match("F", 0.46)},
         Resolution::ambiguous("A", {"B"})},
        {"nearest other beyond the margin", {match("A", 0.40), match("B", 0.45), match("C", 0.44)}, Resolution::confident("A")},
        {"three alternatives at most, in order", {match("A", 0.40), match("B", 0.41), match("C", 0.41), match("D", 0.41), match("F", 0.41)},
         Resolution::ambiguous("A", {"B", "C", "D"})},
        {"exactly at the maximum", {match("A", 0.85)}, Resolution::confident("A")},
        {"just beyond the maximum", {match("A", 0.8500001)}, Resolution::unmatched()},
        {"nothing", {}, Resolution::unmatched()},
        {"two prints of one champion", {match("A", 0.6, "b"), match("A", 0.5, "a")}, Resolution::confident("A")},
        {"unsorted input", {match("B", 0.7), match("A", 0.2)}, Resolution::confident("A")},
    };
    for (const auto& c : cases) {
        // Names the failing case in the test output, since every case shares one EXPECT line.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RosterScanCellResolver::resolve(c.matches, 0.85, 0.03), c.expected);
    }
    // resolveAll resolves each cell independently, and an empty cell gives unmatched.
    EXPECT_EQ(RosterScanCellResolver::resolveAll({{match("A", 0.1)}, {}}, 0.85, 0.03),
              (std::vector{Resolution::confident("A"), Resolution::unmatched()}));
}

// The scan's margin grows with the nearest distance: near cards keep a small lead, far ones need
// their champion well ahead of the next, whatever distance the screenshot puts them at.
TEST(RosterScanCellResolver, ResolvesByARatioToTheNextChampion) {
    // With ratio 0.75, another champion counts as near when d0 ≥ 0.75 × d. For the near card, 0.75
    // × 0.27 = 0.2025 > 0.20, so A is confident. For the far card, 0.75 × 0.77 = 0.5775 ≤ 0.70, so
    // the result is ambiguous. At 0.375 vs 0.5 the two sides are equal, and equality counts as
    // near.
    const RosterScanCellResolver::RelativeMargin margin{0.75};
    const struct {
        const char* name;
        std::vector<RosterScanMatch> matches;
        Resolution expected;
    } cases[] = {
        {"near card, small lead", {match("A", 0.20), match("B", 0.27)}, Resolution::confident("A")},
        {"far card, the same lead", {match("A", 0.70), match("B", 0.77)}, Resolution::ambiguous("A", {"B"})},
        {"far card, well ahead", {match("A", 0.70), match("B", 0.94)}, Resolution::confident("A")},
        {"at the ratio exactly", {match("A", 0.375), match("B", 0.5)}, Resolution::ambiguous("A", {"B"})},
        {"alternatives within the ratio only, nearest first",
         {match("A", 0.60), match("D", 0.81), match("C", 0.85), match("B", 0.70), match("F", 0.78)},
         Resolution::ambiguous("A", {"B", "F"})},
        {"two at distance 0", {match("A", 0.0), match("B", 0.0)}, Resolution::ambiguous("A", {"B"})},
        {"one at distance 0", {match("A", 0.0), match("B", 0.1)}, Resolution::confident("A")},
        {"beyond the maximum", {match("A", 0.8500001), match("B", 2.0)}, Resolution::unmatched()},
        {"prints of one champion only", {match("A", 0.6, "b"), match("A", 0.5, "a")}, Resolution::confident("A")},
    };
    // In the alternatives case, the others sort as B 0.70, F 0.78, D 0.81, C 0.85. Their
    // thresholds are 0.525, 0.585, 0.6075 and 0.6375 against d0 = 0.60, so only B and F pass. Two
    // champions at distance 0 pass because 0 ≥ 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RosterScanCellResolver::resolve(c.matches, 0.85, margin), c.expected);
    }
    EXPECT_EQ(RosterScanCellResolver::resolveAll({{match("A", 0.5), match("B", 0.6)}, {}}, 0.85, margin),
              (std::vector{Resolution::ambiguous("A", {"B"}), Resolution::unmatched()}));
}

// The two A matches collapse to the nearer one at 0.5, and the candidates come out sorted by
// distance rather than in input order.
TEST(RosterScanCellRead, KeepsTheNearestMatchOfEachChampion) {
    const auto cell = RosterScanCellRead::fromMatches(2, 1, 4, Resolution::confident("A"),
                                                      {match("A", 0.6), match("B", 0.7), match("A", 0.5)});
    EXPECT_EQ(cell.page, 2);
    EXPECT_EQ(cell.row, 1);
    EXPECT_EQ(cell.column, 4);
    EXPECT_EQ(cell.candidates, (std::vector<RosterScanCandidate>{{"A", 0.5}, {"B", 0.7}}));
}

// The expectations pin the builder's choices. When pages disagree, the champion of the read with
// the nearer candidate wins (B at 0.25) and the other becomes an alternative. A card's
// alternatives follow candidate distance (B 0.31, C 0.32), not the resolution's order. An
// unmatched card is unrecognized at 0.94 but probablyEmpty at 0.95.
TEST(RosterScanCardBuilder, DecidesEachCardFromItsReads) {
    const struct {
        const char* name;
        std::vector<RosterScanCellRead> reads;
        Status status;
        std::optional<std::string> champion;
        std::vector<std::string> alternatives;
    } cases[] = {
        {"pages disagree: nearest read champion wins",
         {read(0, Resolution::confident("A"), {{"A", 0.30}}), read(1, Resolution::confident("B"), {{"B", 0.25}})},
         Status::screenshotsDisagree, "B", {"A"}},
        {"one ambiguous read", {read(0, Resolution::ambiguous("A", {"C", "B"}), {{"A", 0.3}, {"B", 0.31}, {"C", 0.32}})},
         Status::closeCall, "A", {"B", "C"}},
        {"confident", {read(0, Resolution::confident("A"), {{"A", 0.3}}), read(1, Resolution::confident("A"), {{"A", 0.2}})},
         Status::confident, "A", {}},
        {"unread with something near", {read(0, Resolution::unmatched(), {{"A", 0.94}})}, Status::unrecognized, std::nullopt, {}},
        {"unread and far", {read(0, Resolution::unmatched(), {{"A", 0.95}})}, Status::probablyEmpty, std::nullopt, {}},
        {"unread without candidates", {read(0, Resolution::unmatched())}, Status::probablyEmpty, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RosterScanCard card = RosterScanCardBuilder::card(7, c.reads, 0);
        EXPECT_EQ(card.id, 7);
        EXPECT_EQ(card.status, c.status);
        EXPECT_EQ(card.championID, c.champion);
        EXPECT_EQ(card.alternatives, c.alternatives);
        // Reads are expected back on the card unchanged and in the order given.
        EXPECT_EQ(card.reads, c.reads);
    }
}

// Merged over both pages, f keeps its nearer 0.4. The tie between d and e at 0.6 is ordered by id.
// Seven champions remain, so g at 0.9, the farthest, is dropped.
TEST(RosterScanCardBuilder, KeepsTheSixNearestCandidatesTiesById) {
    const auto card = RosterScanCardBuilder::card(
        0,
        {read(0, Resolution::unmatched(), {{"g", 0.9}, {"f", 0.5}, {"e", 0.6}, {"d", 0.6}, {"c", 0.7}}),
         read(1, Resolution::unmatched(), {{"b", 0.8}, {"a", 0.85}, {"f", 0.4}})},
        0);
    EXPECT_EQ(card.candidates,
              (std::vector<RosterScanCandidate>{{"f", 0.4}, {"d", 0.6}, {"e", 0.6}, {"c", 0.7}, {"b", 0.8}, {"a", 0.85}}));
}

// A page of reads: one champion id per cell, "" for an unmatched cell.
std::vector<RosterScanCellRead> page(std::int64_t index, std::int64_t columns, const std::vector<std::string>& ids) {
    std::vector<RosterScanCellRead> reads;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const auto position = static_cast<std::int64_t>(i);
        // The position in the list gives the row (position / columns) and column (position %
        // columns). A confident read carries a single candidate at 0.2.
        reads.push_back({index, position / columns, position % columns,
                         ids[i].empty() ? Resolution::unmatched() : Resolution::confident(ids[i]),
                         ids[i].empty() ? std::vector<RosterScanCandidate>{} : std::vector<RosterScanCandidate>{{ids[i], 0.2}}});
    }
    return reads;
}

TEST(RosterScanCardBuilder, BuildsRowsJoinsCardsAndDuplicates) {
    // With 0 as the second argument, the expected result is empty, even though the page has reads.
    EXPECT_EQ(RosterScanCardBuilder::build({page(0, 3, {"a", "b"})}, 0, {}), RosterScanCardResult{});

    // Rows come from positions alone: 12 reads in rows of 5 give 5, 5 and 2 cards.
    const auto twelve = RosterScanCardBuilder::build({page(0, 5, {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"})}, 5, {});
    EXPECT_EQ(twelve.cards.size(), 12u);

    // Page 1 repeats page 0's last row: its cards carry both reads, ids run on with the new row.
    const auto pages = std::vector{page(0, 3, {"a", "b", "c", "d", "e", "f"}), page(1, 3, {"d", "", "f", "g", "h", "a"})};
    // Page 1's first row (d, unmatched, f) lines up with page 0's last row. Six cards from page 0
    // plus page 1's new row of three gives nine cards.
    const auto joined = RosterScanCardBuilder::build(pages, 3, {});
    ASSERT_EQ(joined.joins, (std::vector<RosterScreenshotJoin>{{0, 1, 1, RosterScreenshotJoinConfidence::needsReview}}));
    ASSERT_EQ(joined.cards.size(), 9u);
    EXPECT_EQ(joined.cards[4].reads.size(), 2u);
    EXPECT_EQ(joined.cards[4].reads[1].page, 1);
    EXPECT_EQ(joined.cards[4].championID, "e");   // the unmatched read on page 1 takes nothing away
    EXPECT_EQ(joined.cards[8].id, 8);
    EXPECT_EQ(joined.cards[8].championID, "a");
    // "a" shows on two cards: both are counted and both need attention.
    EXPECT_EQ(joined.cards[0].otherCardsWithSameChampion, 1);
    EXPECT_EQ(joined.cards[8].otherCardsWithSameChampion, 1);
    EXPECT_TRUE(joined.cards[0].needsAttention());
    EXPECT_FALSE(joined.cards[1].needsAttention());

    // Keeping page 1 separate gives its rows cards of their own.
    const auto separate = RosterScanCardBuilder::build(pages, 3, {1});
    EXPECT_EQ(separate.joins[0].confidence, RosterScreenshotJoinConfidence::keptSeparate);
    EXPECT_EQ(separate.cards.size(), 12u);
    // Card 3 holds page 0's "d" and card 6 holds page 1's "d", so each counts the other.
    EXPECT_EQ(separate.cards[3].otherCardsWithSameChampion, 1);   // "d" on both pages
}

// What the identification sheet offers: the assigned champion first, then the alternatives and
// the candidates, each once, six at most.
TEST(RosterScanCard, OffersTheClosestMatchesOnce) {
    // Alternatives and candidates overlap on b and c, so de-duplication shows in every case.
    RosterScanCard card;
    card.alternatives = {"b", "c"};
    card.candidates = {{"c", 0.3}, {"b", 0.31}, {"d", 0.4}};
    const struct {
        const char* name;
        std::optional<std::string> current;
        std::vector<RosterScanCandidate> more;
        std::vector<std::string> offered;
    } cases[] = {
        {"assigned to the first alternative", "b", {}, {"b", "c", "d"}},
        {"assigned elsewhere", "z", {}, {"z", "b", "c", "d"}},
        {"nothing assigned", std::nullopt, {}, {"b", "c", "d"}},
        {"nine ids", "z", {{"e", 0.5}, {"f", 0.6}, {"g", 0.7}, {"h", 0.8}}, {"z", "b", "c", "d", "e", "f"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Copied so that each case appends its own extra candidates to a fresh card.
        RosterScanCard shown = card;
        shown.candidates.insert(shown.candidates.end(), c.more.begin(), c.more.end());
        // In "nine ids", the order z, b, c, c, b, d, e, f, g, h collapses to eight distinct ids,
        // and the first six are offered.
        EXPECT_EQ(shown.closestMatchIDs(c.current), c.offered);
    }
}

}  // namespace roster_scan_card_builder_test
}  // namespace raid
