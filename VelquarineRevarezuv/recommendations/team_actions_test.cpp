/*
 * Tests the team card actions against a real store holding a generated roster. Locks and
 * not-available marks persist and steer the runs of a screen opened on the reopened store. A swap
 * applies only while its request matches the current run and is refused after the roster changes.
 * Hydra swaps keep out the other keys' members, and a failed save rolls back and raises the alert.
 * Profile and battle-record requests carry the shown team's details. Each test shows the screen
 * and waits up to two minutes for a settled run before acting, since the actions read that run's
 * result.
 */
#include "recommendations/team_actions.hpp"

#include <QMessageBox>

#include <gmock/gmock.h>

#include "catalogue/champion_copy_id.hpp"
#include "recommendations/recommendation_screen_state.hpp"
#include "recommendations/recommendation_view.hpp"
#include "recommendations/results_list.hpp"
#include "recommendations/swap/swap_search.hpp"
#include "store/store_error.hpp"
#include "store/testing/store_fixtures.hpp"
#include "testing/fake_services.hpp"
#include "testing/recommendation_fixtures.hpp"
#include "testing/widget_testing.hpp"

namespace vq {
namespace team_actions_test {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A synced roster of 160 generated copies in a real store, and the screens' services.
struct ActionsFixture {
    testing::FakeServices fakes;
    testing::StoreFolder folder;
    // Members initialize in declaration order, so `fakes` and `folder` exist before `env` reads
    // `folder.context` and `fakes.services()`.
    AppEnvironment env{testing::shippedCatalogue(), folder.context, fakes.services()};

    // The 160 copies are imported before any screen opens, so the first run already has a roster
    // to pick from.
    ActionsFixture() { testing::importCatalogueCapture(folder.store, *testing::shippedCatalogue(), 160); }
    RecommendationScreenOptions options(RosterStore& store) {
        // Takes the store as an argument so the same fixture can serve both the fixture's store
        // and a store reopened from the folder.
        return {&store, env.championDataset, env.services, "1.0.0", runRecommendation};
    }
};

// Both checks are needed: after a roster change the previous result is still present while the new
// run calculates.
bool settledRun(const RecommendationScreenState& state) { return state.run().result && !state.isCalculating(); }

// Matches by base champion id, so any copy of a champion finds that champion's single row; yields
// nullptr when no row matches.
std::shared_ptr<OwnedChampion> rowOf(RosterStore& store, const std::string& instanceID) {
    for (const auto& row : store.fetch<OwnedChampion>())
        if (row->championId == raid::baseChampionID(instanceID)) return row;
    return nullptr;
}

// Compares whole instance ids, so another copy of the same champion does not count as held.
bool teamHolds(const raid::TeamRecommendation& team, const std::string& instanceID) {
    return std::any_of(team.members.begin(), team.members.end(),
                       [&](const raid::TeamMember& m) { return m.champion.id == instanceID; });
}

TEST(TeamActions, LockAndNotAvailableAreStoredAndSteerTheNextScreensRuns) {
    ActionsFixture f;
    const auto content = raid::GameContent::clanBoss;
    std::string anchor, excluded;
    {
        RecommendationScreenState state(content, f.options(f.folder.store));
        state.setShown(true);
        ASSERT_TRUE(testing::waitUntil([&] { return settledRun(state); }, std::chrono::minutes(2)));
        // Build around a member of the second team; leave a member of the top pick out.
        excluded = state.run().result->teams.at(0).members.at(0).champion.id;
        // Skipping members that share the excluded champion's base id keeps the lock and the
        // exclusion off the same row, since rows are per base champion.
        for (const raid::TeamMember& member : state.run().result->teams.at(1).members)
            if (anchor.empty() && raid::baseChampionID(member.champion.id) != raid::baseChampionID(excluded))
                anchor = member.champion.id;
        ASSERT_FALSE(anchor.empty());
        state.toggleMemberLock(anchor);
        // The lock takes an instance id, but the exclusion takes the base champion id.
        state.markUnavailable(raid::baseChampionID(excluded));
        EXPECT_EQ(state.persistenceError(), std::nullopt);
        EXPECT_TRUE(state.isCalculating());   // the changed roster starts a run
    }
    // A new screen on the store as another start of the program opens it.
    auto reopened = RosterStore::openInFolder(f.folder.folder.path());
    EXPECT_TRUE(rowOf(*reopened, anchor)->isLockedFor(content));
    EXPECT_TRUE(rowOf(*reopened, excluded)->isUnavailableFor(content));
    RecommendationScreenState state(content, f.options(*reopened));
    EXPECT_THAT(lockedInstanceIDs(state.owned(), content), ElementsAre(anchor));
    state.setShown(true);
    ASSERT_TRUE(testing::waitUntil([&] { return settledRun(state); }, std::chrono::minutes(2)));
    // Every team of the new run must hold the locked copy, and no team may hold any copy of the
    // excluded champion.
    for (const raid::TeamRecommendation& team : state.run().result->teams) {
        EXPECT_TRUE(teamHolds(team, anchor));
        for (const raid::TeamMember& member : team.members)
            EXPECT_NE(raid::baseChampionID(member.champion.id), raid::baseChampionID(excluded));
    }
    // Locking the excluded champion brings it back; toggling the pinned copy unlocks it.
    state.toggleMemberLock(excluded);
    EXPECT_TRUE(rowOf(*reopened, excluded)->isLockedFor(content));
    EXPECT_FALSE(rowOf(*reopened, excluded)->isUnavailableFor(content));
    state.toggleMemberLock(anchor);
    EXPECT_FALSE(rowOf(*reopened, anchor)->isLockedFor(content));
    // The notes' buttons undo every lock and every exclusion of this content only.
    rowOf(*reopened, anchor)->setLocked(true, raid::GameContent::hydra, 0);
    rowOf(*reopened, anchor)->setUnavailable(true, content);
    reopened->save();
    state.clearLocks();
    state.bringBackLeftOut();
    EXPECT_THAT(state.ownedRecords(ContentList::locked), IsEmpty());
    EXPECT_THAT(state.ownedRecords(ContentList::unavailable), IsEmpty());
    // A fresh open confirms the Hydra lock survived both clears on disk.
    EXPECT_TRUE(rowOf(*RosterStore::openInFolder(f.folder.folder.path()), anchor)->isLockedFor(raid::GameContent::hydra));
}

TEST(TeamActions, ASwapIsShownWhileCurrentUndoneOnRequestAndRefusedWhenStale) {
    ActionsFixture f;
    RecommendationScreenState state(raid::GameContent::clanBoss, f.options(f.folder.store));
    state.setShown(true);
    ASSERT_TRUE(testing::waitUntil([&] { return settledRun(state); }, std::chrono::minutes(2)));
    const auto& teams = state.run().result->teams;
    // Three teams are expected here: the top pick and two alternatives.
    ASSERT_EQ(teams.size(), 3u);

    const raid::TeamRecommendation third = teams.at(2);
    // Swaps member 1 of the team at index 2 without keeping a single carry.
    state.beginSwap(third.members.at(1), 2, third, false);
    ASSERT_TRUE(state.swapping().has_value());
    SwapRequest request = *state.swapping();
    EXPECT_EQ(request.recommendationKey, state.refreshKey());
    // The two other teams are titled by their index, as otherTeamTitle names them.
    ASSERT_EQ(request.otherTeams.size(), 2u);
    EXPECT_EQ(request.otherTeams[0].title, "Top pick");
    EXPECT_EQ(request.otherTeams[1].title, "Alternative 1");
    // Only Hydra fills the unavailable ids; Clan Boss leaves them empty.
    EXPECT_THAT(request.unavailableIDs, IsEmpty());

    const auto options = searchSwapOptions(request);
    ASSERT_FALSE(options.empty());
    // Applying stores the option's team under index 2 and closes the swap request.
    state.applySwap(options[0], request);
    EXPECT_FALSE(state.swapping().has_value());
    ASSERT_TRUE(state.run().swappedTeams.contains(2));
    EXPECT_EQ(state.run().swappedTeams.at(2), options[0].team);
    EXPECT_TRUE(teamCardInputs(state, 2).isSwapped);
    state.undoSwaps(2);
    EXPECT_THAT(state.run().swappedTeams, IsEmpty());

    // Chosen after the roster changed: refused, with the sentence; the team stays as it was.
    state.beginSwap(third.members.at(1), 2, third, false);
    request = *state.swapping();
    // The lock changes the roster and starts a run, so the captured request's refresh key no
    // longer matches.
    state.toggleMemberLock(third.members.at(0).champion.id);
    state.beginSwap(third.members.at(1), 2, third, false);   // ignored while the run works
    // The stale request is rejected and its sentence is reported through persistenceError; no
    // swapped team is stored.
    state.applySwap(options[0], request);
    EXPECT_THAT(state.run().swappedTeams, IsEmpty());
    EXPECT_EQ(state.persistenceError(), "The roster or encounter changed. Open Swap again to compare the updated team.");
    // The next completed run clears whatever was swapped, as a new screen starts without swaps.
    ASSERT_TRUE(testing::waitUntil([&] { return settledRun(state); }, std::chrono::minutes(2)));
    EXPECT_FALSE(state.swapping().has_value());
}

TEST(TeamActions, HydraSwapsMayNotTakeAnotherKeysChampions) {
    ActionsFixture f;
    RecommendationScreenState state(raid::GameContent::hydra, f.options(f.folder.store));
    state.setShown(true);
    ASSERT_TRUE(testing::waitUntil([&] { return settledRun(state); }, std::chrono::minutes(2)));
    const auto& teams = state.run().result->teams;
    ASSERT_GE(teams.size(), 2u);
    // Opens a swap for the team at index 1, so every other team's members must be ruled out.
    state.beginSwap(teams[1].members.at(0), 1, teams[1], false);
    ASSERT_TRUE(state.swapping().has_value());
    std::set<std::string> others;
    for (std::size_t i = 0; i < teams.size(); ++i)
        if (i != 1)
            for (const raid::TeamMember& member : teams[i].members) others.insert(member.champion.id);
    // The unavailable ids are exactly the instance ids of every team except the one being swapped,
    // and Hydra lists no other teams.
    EXPECT_EQ(state.swapping()->unavailableIDs, others);
    EXPECT_THAT(state.swapping()->otherTeams, IsEmpty());
    for (const raid::SwapOption& option : searchSwapOptions(*state.swapping()))
        EXPECT_FALSE(others.contains(option.replacement.id));
}

TEST(TeamActions, AFailedSaveRollsBackAndShowsTheAlert) {
    ActionsFixture f;
    RecommendationView view(raid::GameContent::clanBoss, f.env);
    // A real view is needed here because the alert is a widget found by its object name.
    view.resize(950, 820);
    view.show();
    RecommendationScreenState& state = view.state();
    ASSERT_TRUE(testing::waitUntil([&] { return settledRun(state); }, std::chrono::minutes(2)));
    const std::string member = state.run().result->teams.at(0).members.at(0).champion.id;
    const std::string stored = testing::databaseDump(f.folder.file());
    {
        // Holding the database write lock while toggling makes the save fail.
        auto lock = testing::holdWriteLock(f.folder.file());
        state.toggleMemberLock(member);
    }
    // The unchanged dump shows nothing reached the file, and the next check shows the row was
    // reverted in memory as well.
    EXPECT_EQ(testing::databaseDump(f.folder.file()), stored);
    EXPECT_FALSE(rowOf(f.folder.store, member)->isLockedFor(raid::GameContent::clanBoss));   // rolled back in memory too
    auto* alert = testing::find<QMessageBox>(&view, QStringLiteral("persistenceAlert"));
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), QStringLiteral("Couldn't save changes"));
    EXPECT_EQ(alert->informativeText().toStdString(), std::string(kStoreBusySentence));
    // Dismissing the alert should clear the error, which the wait confirms.
    alert->reject();
    EXPECT_TRUE(testing::waitUntil([&] { return !state.persistenceError(); }));
}

TEST(TeamActions, ProfileAndBattleRecordRequestsDescribeTheShownTeam) {
    ActionsFixture f;
    RecommendationScreenState state(raid::GameContent::clanBoss, f.options(f.folder.store));
    // Before a run has completed there is no setup to record under.
    state.beginBattleRecord(testing::teamOf({testing::shippedCatalogue()->champions[0]}));
    EXPECT_FALSE(state.recordingBattle().has_value());
    state.setShown(true);
    ASSERT_TRUE(testing::waitUntil([&] { return settledRun(state); }, std::chrono::minutes(2)));
    const raid::TeamRecommendation team = state.run().result->teams.at(0);
    const raid::TeamMember& member = team.members.at(2);
    state.openProfile(member, team);
    ASSERT_TRUE(state.profile().has_value());
    // The profile carries the catalogue champion for the member's base id, while the context
    // carries the card's content name, member name and reasons.
    EXPECT_EQ(state.profile()->champion.id, raid::baseChampionID(member.champion.id));
    EXPECT_EQ(state.profile()->context.contentName, "Clan Boss");
    EXPECT_EQ(state.profile()->context.memberName, member.champion.name);
    EXPECT_EQ(state.profile()->context.reasons, team.reasons);
    state.beginBattleRecord(team);
    ASSERT_TRUE(state.recordingBattle().has_value());
    EXPECT_EQ(state.recordingBattle()->setup, *state.battleSetupFor(team));
    // A member of a champion the roster no longer holds: marking it changes nothing.
    state.markUnavailable("no_such_champion");
    EXPECT_THAT(state.ownedRecords(ContentList::unavailable), IsEmpty());
    EXPECT_EQ(state.persistenceError(), std::nullopt);
}

}  // namespace team_actions_test
}  // namespace vq
