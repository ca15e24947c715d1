/*
 * Checks the results_list functions with gtest and gmock: titles and lead notes case by case,
 * compact en_US numbers, change text built from a generated Clan Boss run, lock listing and
 * counting on a store folder, rejected-lineup filtering and its labels, and the row that takes a
 * row's place when the list is rebuilt. A last test covers the team-note texts and the sort order
 * of left-out names. Fixtures come from testing helpers: generatedRun, StoreFolder,
 * shippedCatalogue and addOwned.
 */
#include "recommendations/results_list.hpp"

#include <gmock/gmock.h>

#include "recommendations/team_actions.hpp"
#include "recommendations/testing/generated_results.hpp"

namespace vq {
namespace results_list_test {

using ::testing::ElementsAre;

TEST(ResultsList, TitlesAndLeadNotes) {
    EXPECT_EQ(teamTitle(raid::GameContent::hydra, 0), "Key 1 team");
    EXPECT_EQ(teamTitle(raid::GameContent::hydra, 2), "Key 3 team");
    EXPECT_EQ(teamTitle(raid::GameContent::spider, 0), "Top pick");
    EXPECT_EQ(teamTitle(raid::GameContent::spider, 2), "Alternative 2");
    // Expected to match teamTitle's non-Hydra wording for index 1.
    EXPECT_EQ(otherTeamTitle(1), "Alternative 1");

    // Each case gives content, swap flag and proven flag, and the note leadNote must return for
    // them.
    const struct {
        raid::GameContent content;
        bool swapped, proven;
        LeadNote note;
    } cases[] = {
        {raid::GameContent::clanBoss, false, true, LeadNote::provenLineup},
        {raid::GameContent::clanBoss, true, true, LeadNote::startingPoint},   // a swap hides the proven note
        {raid::GameContent::hydra, false, false, LeadNote::startingPoint},
        {raid::GameContent::dragon, false, false, LeadNote::none},
        {raid::GameContent::dragon, true, true, LeadNote::none},
    };
    for (const auto& c : cases) {
        // Labels any failure with the content's raw value and the flags set, since the loop alone
        // would not show which case failed.
        SCOPED_TRACE(std::string(raid::rawValue(c.content)) + (c.swapped ? " swapped" : "") + (c.proven ? " proven" : ""));
        EXPECT_EQ(leadNote(c.content, c.swapped, c.proven), c.note);
    }
    // 1.2e6 must read "1.2M" in en_US; one fraction digit is kept.
    EXPECT_EQ(provenLineupNoteText(1.2e6, "en_US"),
              "Leads because you recorded 1.2M damage with it, your best measured team. The other teams are estimates.");
    EXPECT_EQ(compactNumberText(850000, "en_US"), "850K");
    // 12345678 rounds to one fraction digit, giving "12.3M".
    EXPECT_EQ(compactNumberText(12345678, "en_US"), "12.3M");
    // Without a damage figure, the note falls back to the marked-as-working wording.
    EXPECT_EQ(provenLineupNoteText(std::nullopt, "en_US"),
              "Leads because you marked this team as working. The other teams are estimates.");
}

TEST(ResultsList, ChangeFromTopNamesTheMembersSwappedOneForOne) {
    const auto& run = testing::generatedRun(raid::GameContent::clanBoss);
    const raid::TeamRecommendation& top = run.output.result.teams.at(0);
    // Two members replaced by roster copies the top pick does not hold.
    raid::TeamRecommendation shown = top;
    std::vector<std::string> incoming;
    std::set<std::string> inTop;
    for (const raid::TeamMember& member : top.members) inTop.insert(member.champion.id);
    // Walks the roster for copies whose IDs the top team lacks. After two are placed, the loop
    // keeps going but skips every copy.
    for (const raid::Champion& copy : run.request.roster) {
        if (inTop.contains(copy.id) || incoming.size() == 2) continue;
        // incoming.size()+1 writes to members 1 and 2, so the outgoing names are top members 1 and
        // 2, in that order.
        shown.members[incoming.size() + 1].champion = copy;
        incoming.push_back(copy.name);
    }
    // ASSERT stops the test if the roster lacks two copies outside the top team.
    ASSERT_EQ(incoming.size(), 2u);
    // Expects incoming in shown order and outgoing in top order, each pair joined by " and ".
    EXPECT_EQ(changeFromTopText(raid::GameContent::clanBoss, shown, &top),
              "Brings in " + incoming[0] + " and " + incoming[1] + " for " + top.members[1].champion.name + " and " +
                  top.members[2].champion.name);
    EXPECT_EQ(changeFromTopText(raid::GameContent::hydra, shown, &top), std::nullopt);
    // The same team gives no incoming members and therefore no text.
    EXPECT_EQ(changeFromTopText(raid::GameContent::clanBoss, top, &top), std::nullopt);
    EXPECT_EQ(changeFromTopText(raid::GameContent::clanBoss, shown, nullptr), std::nullopt);
    // More or fewer members than the top pick: no one-for-one change to tell.
    raid::TeamRecommendation shorter = top;
    // Removing the last member leaves no incoming member and one outgoing, so no one-for-one
    // change is told.
    shorter.members.pop_back();
    EXPECT_EQ(changeFromTopText(raid::GameContent::clanBoss, shorter, &top), std::nullopt);
}

TEST(ResultsList, LocksCountRowsButOnlyPlannedCopiesAreShownLocked) {
    testing::StoreFolder folder;
    const auto content = raid::GameContent::arenaDefense;   // a team of four
    const auto& catalogue = *testing::shippedCatalogue();
    std::vector<std::shared_ptr<OwnedChampion>> rows;
    // Four catalogue champions, each added with the argument 2.
    for (std::size_t i = 0; i < 4; ++i) rows.push_back(testing::addOwned(folder.store, catalogue.champions[i].id, 2));
    // Per the expected set below, row 0 locked with 1 pins "#copy2" and row 1 locked with 0 pins
    // "#copy1".
    rows[0]->setLocked(true, content, 1);
    rows[1]->setLocked(true, content, 0);
    rows[2]->setLocked(true, content, 0);
    // Row 2 is locked but marked unavailable for arena defense, so it pins no ID yet still counts
    // toward the lock limit.
    rows[2]->unavailableContentRawValues = {"arena_defense"};   // left by an older version
    folder.store.save();
    const auto owned = folder.store.fetch<OwnedChampion>();
    // Only rows 0 and 1 appear; row 3 is not locked yet.
    EXPECT_EQ(lockedInstanceIDs(owned, content),
              (std::set<std::string>{catalogue.champions[0].id + "#copy2", catalogue.champions[1].id + "#copy1"}));
    // Three locked rows are fewer than the four a team holds.
    EXPECT_TRUE(canLockMore(owned, content));
    rows[3]->setLocked(true, content, 0);
    // Four locked rows, one of them unavailable, reach the team size of four.
    EXPECT_FALSE(canLockMore(owned, content));   // the unavailable row still counts
}

TEST(ResultsList, RejectedLineupsListedOnlyWhenNoShownTeamHasThem) {
    const auto& teams = testing::generatedRun(raid::GameContent::clanBoss).output.result.teams;
    RejectedLineup shown, gone;
    // `shown` holds exactly team 0's IDs, so it must be filtered out.
    for (const raid::TeamMember& member : teams.at(0).members) shown.memberIDs.insert(member.champion.id);
    // `gone` holds IDs that no generated team has, so it stays listed.
    gone.memberIDs = {"a#copy1", "b#copy1"};
    gone.names = {"Athel", "Kael"};
    // Only `gone` remains, and the order is kept.
    EXPECT_THAT(listedRejectedLineups({shown, gone}, teams), ElementsAre(gone));
    EXPECT_EQ(leftOutHeading(1), "Left out: a team you marked as not working");
    EXPECT_EQ(leftOutHeading(2), "Left out: teams you marked as not working");
    EXPECT_EQ(bringBackAccessibleLabel(gone), "Bring back the team with Athel, Kael");
}

// The row that takes a row's place when the list is made anew after a verdict, a "Bring back"
// or "Clear locks": the list keeps that row where the player saw the old one.
TEST(ResultsList, TheRowInPlaceOfARowOfTheListMadeAnew) {
    using Keys = std::vector<std::string>;
    // Key lists in the shape of a real list: a header, optional left-out row, team rows, lock or
    // roster notes, footer.
    const Keys shown{"top", "team-0", "team-1", "team-2", "lockHeading", "lockNote", "footer"};
    const Keys leftOut{"top", "leftOut", "team-0", "team-1", "team-2", "lockHeading", "lockNote", "footer"};
    const Keys twoTeams{"top", "leftOut", "team-0", "team-1", "lockHeading", "lockNote", "footer"};
    const Keys unlocked{"top", "team-0", "team-1", "team-2", "rosterHeading", "rosterNote", "footer"};
    // Each case gives a shown list, a row in it, the new list, and the expected heir row.
    const struct {
        const char* what;
        const Keys& from;
        std::size_t row;
        const Keys& to;
        std::optional<std::size_t> heir;
    } cases[] = {
        {"the team left out: its successor, below the new left-out block", shown, 2, leftOut, 3},
        {"the last team, with none to follow it: the row that moved up", shown, 3, twoTeams, 4},
        {"the last lineup brought back: the first team", leftOut, 1, shown, 1},
        {"the lock note cleared: the next note below the teams", shown, 5, unlocked, 4},
        {"a row at the list's end gone: nothing follows", Keys{"top", "team-0", "footer"}, 2, Keys{"top", "team-0"},
         std::nullopt},
        {"no row above stayed: the first row", Keys{"a", "b"}, 1, Keys{"c", "d"}, 0},
        {"a row the shown list never had", shown, 9, leftOut, std::nullopt},
    };
    // Example: "no row above stayed" maps {a,b} row 1 into {c,d}. Neither a nor b survives, so the
    // heir is row 0.
    for (const auto& c : cases) EXPECT_EQ(rowInPlaceOf(c.from, c.row, c.to), c.heir) << c.what;
}

TEST(TeamNotes, TextsAndLeftOutNamesInCodePointOrder) {
    // Hydra's lock note speaks of the Key 1 team; other contents speak of every team.
    EXPECT_EQ(lockNoteText(raid::GameContent::hydra), "Locked champions anchor your Key 1 team.");
    EXPECT_EQ(lockNoteText(raid::GameContent::fireKnight), "Locked champions stay in every Fire Knight team.");
    EXPECT_EQ(leftOutNoteText(raid::GameContent::hydra), "Left out of every Hydra team.");

    testing::StoreFolder folder;
    const auto& catalogue = *testing::shippedCatalogue();
    std::vector<std::shared_ptr<OwnedChampion>> rows;
    for (std::size_t i = 0; i < 3; ++i) rows.push_back(testing::addOwned(folder.store, catalogue.champions[i].id));
    // A row whose champion is not in the catalogue; its name is left out of the expected list.
    rows.push_back(testing::addOwned(folder.store, "not_in_the_catalogue"));
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < 3; ++i) expected.push_back(catalogue.champions[i].name);
    // std::sort on std::string compares bytes, so uppercase names come before lowercase ones.
    std::sort(expected.begin(), expected.end());   // byte order: "Z…" before "a…"
    EXPECT_EQ(leftOutNames(rows, CatalogueIndex(catalogue)), expected);
    // A lone uncatalogued row gives an empty list.
    EXPECT_TRUE(leftOutNames({rows.back()}, CatalogueIndex(catalogue)).empty());
}

}  // namespace results_list_test
}  // namespace vq
