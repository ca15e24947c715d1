/*
 * Checks the review's words against the shipped catalogue in an English locale: the caption and
 * the identification sheet's title for every scan status, the row model of owned, unowned,
 * doubtful, unrecognized and empty cards, and the result summary's counts. reviewTextCard builds
 * card 7 with one default read at page 1, row 2, column 4, which shows as "Screenshot 2 · row 3,
 * card 5". Each table of cases runs under SCOPED_TRACE, so a failing expectation names its case.
 */
#include "import/roster_review_text.hpp"

#include <gtest/gtest.h>

#include "import/testing/review_fixtures.hpp"
#include "testing/research_fixtures.hpp"

namespace vq {
namespace roster_review_text_test {

using raid::RosterScanCard;
using Status = RosterScanCard::Status;

// Gives the card the champion "kael" for every status except unrecognized and probablyEmpty;
// `others` sets how many other cards share that champion, and an empty `reads` tests a card with
// no location.
RosterScanCard reviewTextCard(Status status, std::vector<std::string> alternatives = {}, std::int64_t others = 0,
                              std::vector<raid::RosterScanCellRead> reads = {testing::cellRead(1, 2, 4, "kael")}) {
    RosterScanCard card;
    card.id = 7;
    card.status = status;
    card.championID = status == Status::unrecognized || status == Status::probablyEmpty ? std::nullopt
                                                                                           : std::optional<std::string>("kael");
    card.alternatives = std::move(alternatives);
    card.otherCardsWithSameChampion = others;
    card.reads = std::move(reads);
    return card;
}

TEST(RosterReviewText, CaptionTellsWhyACardIsListedFirstRuleWins) {
    const raid::ChampionDataset& catalogue = raid::testing::shippedCatalogue();
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // The cases follow the caption's rule order; the identified case is a close call with an
    // alternative, so it shows identification winning over the status, and the three-alternative
    // case shows that only two are named.
    const struct { const char* name; RosterScanCard card; bool identified; const char* caption; } cases[] = {
        {"identified", reviewTextCard(Status::closeCall, {"athel"}), true, "Identified by you"},
        {"read on two cards", reviewTextCard(Status::confident, {}, 1), false,
         "Also read on another card. A second copy, or a look-alike?"},
        {"confident", reviewTextCard(Status::confident), false, "Screenshot 2 \u00b7 row 3, card 5"},
        {"confident without reads", reviewTextCard(Status::confident, {}, 0, {}), false, ""},
        {"close call alone", reviewTextCard(Status::closeCall), false, "Close call: check this card"},
        {"unknown alternative skipped", reviewTextCard(Status::closeCall, {"no_such_champion", "athel"}), false,
         "Close call: could also be Athel"},
        {"only two named", reviewTextCard(Status::closeCall, {"athel", "coldheart", "elhain"}), false,
         "Close call: could also be Athel or Coldheart"},
        {"disagree", reviewTextCard(Status::screenshotsDisagree, {"warmaiden"}), false,
         "Screenshots disagree: also read as Warmaiden"},
        {"unrecognized", reviewTextCard(Status::unrecognized), false, "Not recognized: tap to identify"},
        {"empty slot", reviewTextCard(Status::probablyEmpty), false, "Looks like an empty slot"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reviewCardCaption(c.card, c.identified, catalogue, english), QString::fromUtf8(c.caption));
    }
    // The serial comma in English and "oder" in German come from ICU's list formatter; the plain "
    // or " fallback would give neither.
    EXPECT_EQ(disjunctionList({QStringLiteral("Kael"), QStringLiteral("Athel"), QStringLiteral("Elhain")}, english),
              QStringLiteral("Kael, Athel, or Elhain"));
    EXPECT_EQ(disjunctionList({QStringLiteral("Kael"), QStringLiteral("Athel")}, QLocale(QLocale::German, QLocale::Germany)),
              QStringLiteral("Kael oder Athel"));
}

TEST(RosterReviewText, RowsOfOwnedChampionsShowABadgeUnlessTheCardIsDoubtful) {
    const raid::ChampionDataset& catalogue = raid::testing::shippedCatalogue();
    // 0 kael ×3 owned, clean; 1 athel owned once, clean; 2 coldheart owned twice, a close call;
    // 3 unrecognized; 4 an empty slot; 5 elhain, not owned.
    const RosterImportScanResult scan = testing::reviewOfReads(
        {{testing::cellRead(0, 0, 0, "kael"), testing::cellRead(0, 0, 1, "athel"),
          testing::cellRead(0, 0, 2, "coldheart", {"warmaiden"}), testing::cellRead(0, 0, 3, std::nullopt),
          testing::emptySlotRead(0, 0, 4), testing::cellRead(0, 0, 5, "elhain")}},
        11);
    // The state is built from the scan, and the cases below take the card IDs 0 to 5 in the order
    // of the reads described above.
    RosterImportReviewState state(scan.data);
    const OwnedCopyCounts owned{{"kael", 3}, {"athel", 1}, {"coldheart", 2}};
    // Expected: the clean owned cards 0 and 1 get the badge, the owned close call 2 stays
    // selectable and orange, the unrecognized card 3 is orange, and the empty slot 4 and the
    // unowned card 5 are selectable without orange.
    const struct {
        std::int64_t card;
        const char* title;
        std::optional<std::int64_t> ownedCopies;
        bool selectable, attention;
    } cases[] = {
        {0, "Kael", 3, false, false}, {1, "Athel", 1, false, false}, {2, "Coldheart", 2, true, true},
        {3, "Unrecognized card", std::nullopt, true, true}, {4, "Unrecognized card", std::nullopt, true, false},
        {5, "Elhain", std::nullopt, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card);
        const RosterReviewCardRowModel row = reviewCardRow(*state.card(c.card), state, catalogue, owned);
        EXPECT_EQ(row.title, QString::fromUtf8(c.title));
        EXPECT_EQ(row.ownedCopies, c.ownedCopies);
        EXPECT_EQ(row.isSelectable, c.selectable);
        EXPECT_EQ(row.needsAttention, c.attention);
    }
    // Counts of 1 and 3, and of 1 and 2, check both sides of the below-2 rule for each owned text.
    EXPECT_EQ(onRosterBadgeText(3), QStringLiteral("On roster \u00d73"));
    EXPECT_EQ(onRosterBadgeText(1), QStringLiteral("On roster"));
    EXPECT_EQ(onYourRosterText(2), QStringLiteral("On your roster \u00d72"));
    EXPECT_EQ(onYourRosterText(1), QStringLiteral("On your roster"));

    // Identified by the user, a doubtful card no longer shows orange; a card whose champion is
    // missing from the catalogue has no record to show.
    state.identify(2, "no_such_champion");
    // Identifying card 2 to an ID the catalogue lacks changes the caption and clears the orange,
    // the title falls back since no record is found, and the card is reported selected afterwards.
    const RosterReviewCardRowModel identified = reviewCardRow(*state.card(2), state, catalogue, owned);
    EXPECT_FALSE(identified.needsAttention);
    EXPECT_EQ(identified.caption, QStringLiteral("Identified by you"));
    EXPECT_EQ(identified.title, QStringLiteral("Unrecognized card"));
    EXPECT_TRUE(identified.isSelected);
}

TEST(RosterReviewText, IdentificationSheetAndResultSummaryWords) {
    const struct { RosterScanCard card; const char* title; } sheets[] = {
        {reviewTextCard(Status::confident), "Recognized"},
        {reviewTextCard(Status::confident, {}, 1), "Read on more than one card"},
        {reviewTextCard(Status::closeCall), "Close call"},
        {reviewTextCard(Status::screenshotsDisagree), "Screenshots disagree"},
        {reviewTextCard(Status::unrecognized), "Not recognized"},
        {reviewTextCard(Status::probablyEmpty), "Probably an empty slot"},
    };
    // One card per status, plus the shared-champion case, covers every branch of the sheet's
    // titles.
    for (const auto& c : sheets) EXPECT_EQ(cardIdentifyTexts(c.card).title, QString::fromUtf8(c.title));
    EXPECT_EQ(cardIdentifyTexts(reviewTextCard(Status::confident, {}, 1)).advice,
              QStringLiteral("Another card was read as the same champion. Raid shows each copy as its own card, so keep "
                             "both only if you own two."));

    const raid::ChampionDataset& catalogue = raid::testing::shippedCatalogue();
    // The one-letter query reaches the cap of 40; a query matching no name returns an empty list.
    EXPECT_EQ(identifySearchResults(catalogue, QStringLiteral("a")).size(), 40u);
    EXPECT_TRUE(identifySearchResults(catalogue, QStringLiteral("zzzq")).empty());
    EXPECT_EQ(identifyRowSubtitle(*catalogue.champion("lady_mikage")), QStringLiteral("Legendary \u00b7 Void"));

    // 0, 1 and 2 cover the empty line, the singular and the plural of all three summary texts at
    // once.
    const struct { std::int64_t n; const char* title; const char* raised; const char* owned; } results[] = {
        {0, "Your roster is up to date", "", ""},
        {1, "Added 1 champion", "Raised the copy count for 1 champion.", "1 was already on your roster."},
        {2, "Added 2 champions", "Raised the copy count for 2 champions.", "2 were already on your roster."},
    };
    for (const auto& c : results) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(importResultTitle(c.n), QString::fromUtf8(c.title));
        EXPECT_EQ(raisedCopiesLine(c.n), QString::fromUtf8(c.raised));
        EXPECT_EQ(alreadyOwnedLine(c.n), QString::fromUtf8(c.owned));
    }
    EXPECT_EQ(skippedScreenshotsLine(1), QStringLiteral("1 screenshot was skipped: no champion grid."));
    EXPECT_EQ(skippedScreenshotsLine(2), QStringLiteral("2 screenshots were skipped: no champion grid."));
}

}  // namespace roster_review_text_test
}  // namespace vq
