/*
 * Tests that a recommendation request built from stored owned-champion rows and feedback gives the
 * engine the expected roster, battle members, exclusion counts and encounter. It also tests that
 * lineup memory read from stored verdicts and battle records rejects or proves lineups as
 * intended. RosterFixture holds a store folder, an index over the shipped catalogue, settings and
 * an encounter. Its request() rebuilds a request from the store on every call, so a test can
 * change settings or save rows between calls and see the effect. MemoryFixture adds six owned
 * champions and helpers that store verdicts and battles on teams of the first or last five. Each
 * record is stamped ten seconds after the previous one, so newer records always sort after older
 * ones.
 */
#include "recommendations/recommendation_request.hpp"

#include <algorithm>
#include <functional>

#include <gmock/gmock.h>

#include "common/uuid.hpp"

#include "json/json.hpp"
#include "recommendations/recommendation_run.hpp"
#include "store/synced_copies_data.hpp"
#include "store/testing/store_fixtures.hpp"
#include "testing/recommendation_fixtures.hpp"

namespace vq {
namespace recommendation_request_test {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// The catalogue is shared by every test; champion ids are picked by position, and at() throws past
// the end instead of reading out of range.
const raid::ChampionDataset& requestCatalogue() { return *testing::shippedCatalogue(); }
std::string requestChampionID(std::size_t i) { return requestCatalogue().champions.at(i).id; }

// A stored roster of real rows on the shipped catalogue, and requests built from it.
struct RosterFixture {
    testing::StoreFolder folder;
    CatalogueIndex index{requestCatalogue()};
    raid::GameContent content = raid::GameContent::clanBoss;
    RecommendationSettings settings;
    raid::EncounterContext encounter;

    // Reads the owned rows and feedback from the store anew on each call, so only rows already
    // saved take part.
    RecommendationRequest request() const {
        return makeRecommendationRequest(content, folder.store.fetch<OwnedChampion>(), index,
                                         folder.store.fetch<TeamFeedback>(), settings, encounter);
    }
};

// Keeps roster order, so ElementsAre can check the order the request produced.
std::vector<std::string> idsOf(const std::vector<raid::Champion>& champions) {
    std::vector<std::string> ids;
    for (const auto& c : champions) ids.push_back(c.id);
    return ids;
}

// Covers the ready-now and plan-upgrades modes on four rows: one the catalogue lacks, one with a
// built and an unbuilt copy, one wholly unbuilt, and one with copies captured from an account.
TEST(RecommendationRequest, TakesThePlannedCopiesOfTheStoredRowsWithTheirCapturedBuilds) {
    RosterFixture f;
    const std::string mixed = requestChampionID(0), synced = requestChampionID(1), unbuilt = requestChampionID(2);
    // Its id is in no catalogue entry, so it must appear nowhere in the request and add to neither
    // exclusion count.
    testing::addOwned(f.folder.store, "champion_the_catalogue_lacks");
    auto mixedRow = testing::addOwned(f.folder.store, mixed, 2);
    // Marks the row's second copy (index 1) unbuilt, which is why mixed#copy2 is the copy left out
    // in ready-now mode.
    mixedRow->setReadiness(BuildReadiness::unbuilt, 1);
    testing::addOwned(f.folder.store, unbuilt, 1, BuildReadiness::unbuilt);
    // Three captured copies; the capture no longer holds the third.
    auto syncedRow = testing::addOwned(f.folder.store, synced, 3);
    const auto first = testing::capturedCopy("copy-a", synced), second = testing::capturedCopy("copy-b", synced);
    syncedRow->syncAccountID = "account-1";
    syncedRow->syncedCopiesData = encodeSyncedCopies(
        {{0, first, true}, {1, second, true}, {2, testing::capturedCopy("copy-c", synced), false}});
    f.folder.store.save();
    // A list of the player's own is set here to show that the request overwrites it: it is emptied
    // in ready-now mode and replaced by the plan's unbuilt copies in plan mode.
    f.encounter.unbuiltIDs = {"the_players_own_list"};

    {
        SCOPED_TRACE("ready now");
        const RecommendationRequest r = f.request();
        EXPECT_THAT(idsOf(r.roster), ElementsAre(mixed + "#copy1", synced + "#copy1", synced + "#copy2"));
        // Captured copy index 1 maps to instance #copy2, whose name gets the " #2" suffix and
        // whose equipped stats come from copy-b.
        EXPECT_EQ(r.roster[2].name, requestCatalogue().champions[1].name + " #2");
        EXPECT_EQ(r.roster[2].equippedStats, second.stats);
        EXPECT_THAT(r.battleMembers, ::testing::SizeIs(3));
        const raid::TeamBattleMember& member = r.battleMembers.at(synced + "#copy2");
        EXPECT_EQ(member.capturedCopy, second);
        EXPECT_EQ(member.accountID, "account-1");
        // A row with no sync account gives its battle member no captured copy.
        EXPECT_EQ(r.battleMembers.at(mixed + "#copy1").capturedCopy, std::nullopt);
        // The unbuilt champion keeps no copy; the mixed one drops its unbuilt copy; the row the
        // catalogue lacks is not counted at all.
        EXPECT_EQ(r.excludedChampionCount, 1);
        EXPECT_EQ(r.excludedDuplicateCount, 1);
        EXPECT_THAT(r.encounter.unbuiltIDs, IsEmpty());
        EXPECT_THAT(r.feedbackNudges, IsEmpty());
        EXPECT_EQ(r.datasetVersion, requestCatalogue().datasetVersion);
    }
    {
        SCOPED_TRACE("plan upgrades");
        // Planning upgrades keeps unbuilt copies in the roster. The roster follows the order the
        // rows were stored in (mixed, unbuilt, synced), and nothing is excluded.
        f.settings.planningMode = raid::TeamPlanningMode::planUpgrades;
        const RecommendationRequest r = f.request();
        EXPECT_THAT(idsOf(r.roster), ElementsAre(mixed + "#copy1", mixed + "#copy2", unbuilt + "#copy1",
                                                 synced + "#copy1", synced + "#copy2"));
        EXPECT_THAT(r.unbuiltInstanceIDs, UnorderedElementsAre(mixed + "#copy2", unbuilt + "#copy1"));
        // The engine hears of unbuilt copies from the plan alone, in plain character order.
        std::vector<std::string> expected{mixed + "#copy2", unbuilt + "#copy1"};
        // unbuiltInstanceIDs is compared without order, but the encounter's list must be sorted,
        // so the expectation is sorted the same way.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(r.encounter.unbuiltIDs, expected);
        EXPECT_EQ(r.excludedChampionCount + r.excludedDuplicateCount, 0);
    }
}

// Five rows, each with one captured copy under one account, build a team. A battle setup must keep
// the captured copy and account only for members whose champion still matches what the request
// built.
TEST(RecommendationRequest, BattleSetupKeepsTheCapturedCopyOnlyOfTheChampionAsShown) {
    RosterFixture f;
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < 5; ++i) {
        ids.push_back(requestChampionID(i));
        auto row = testing::addOwned(f.folder.store, ids.back());
        row->syncAccountID = "account-1";
        row->syncedCopiesData = encodeSyncedCopies({{0, testing::capturedCopy("copy-" + ids.back(), ids.back()), true}});
    }
    f.folder.store.save();
    const RecommendationRequest request = f.request();
    raid::TeamRecommendation team = testing::teamOf(request.roster);
    // Renaming one member makes its champion differ from the roster copy, so that member alone
    // loses its captured copy and account.
    team.members[1].champion.name += " (changed)";

    // Force is passed as the boss affinity and no opponents are given; the setup must carry the
    // affinity through.
    const raid::TeamBattleSetup setup = request.battleSetup(team, raid::Affinity::force, {});
    EXPECT_EQ(setup.leaderID, std::nullopt);
    EXPECT_EQ(setup.encounter, std::nullopt);   // the default encounter is left out
    EXPECT_EQ(setup.bossAffinity, raid::Affinity::force);
    ASSERT_EQ(setup.members.size(), 5u);
    for (const auto& member : setup.members) {
        SCOPED_TRACE(member.champion.id);
        const bool changed = member.champion.id == team.members[1].champion.id;
        EXPECT_EQ(member.capturedCopy.has_value(), !changed);
        EXPECT_EQ(member.accountID.has_value(), !changed);
    }

    // A goal other than the default makes the encounter part of the setup. f.request() is rebuilt
    // so it picks up the changed encounter.
    f.encounter.goal = raid::SelectionGoal::reliability;
    team.members[2].isLeader = true;
    // With a member marked leader, the setup's leaderID is that member's champion id.
    const raid::TeamBattleSetup custom = f.request().battleSetup(team, std::nullopt, {});
    EXPECT_EQ(custom.leaderID, team.members[2].champion.id);
    ASSERT_TRUE(custom.encounter.has_value());
    EXPECT_EQ(custom.encounter->goal, raid::SelectionGoal::reliability);
}

// --- lineup memory ---

// Six owned champions; verdicts and battles on teams of their first five or last five.
struct MemoryFixture : RosterFixture {
    std::vector<std::string> ids;
    // A starting time in seconds; every stored record adds ten to it.
    double clock = 1754000000;

    MemoryFixture() {
        for (std::size_t i = 0; i < 6; ++i) {
            ids.push_back(requestChampionID(i));
            testing::addOwned(folder.store, ids.back());
        }
    }
    // team(0) and team(1) take roster entries 0–4 and 1–5, two five-member teams that share four
    // champions.
    raid::TeamRecommendation team(std::size_t from) const {
        const auto roster = request().roster;
        return testing::teamOf({roster.begin() + long(from), roster.begin() + long(from) + 5});
    }
    std::set<std::string> members(std::size_t from) const {
        std::set<std::string> set;
        for (const auto& m : team(from).members) set.insert(m.champion.id);
        return set;
    }
    // Stores a verdict on the team's battle setup, with no affinity and no opponents, so it
    // matches what lineups() asks about.
    std::shared_ptr<TeamFeedback> verdict(std::int64_t value, std::size_t from) {
        return store(TeamFeedback::forVerdict(value, request().battleSetup(team(from), std::nullopt, {}), clock += 10));
    }
    std::shared_ptr<TeamFeedback> battle(std::size_t from, raid::TeamBattleEvidence::Outcome outcome,
                                         std::optional<double> damage) {
        // A battle record is built from a draft. Any outcome other than completed also gets a
        // failure reason.
        raid::TeamBattleEvidence draft;
        draft.id = raid::randomUUID();
        draft.recordedAt = clock += 10;
        draft.setup = request().battleSetup(team(from), std::nullopt, {});
        draft.outcome = outcome;
        draft.damage = damage;
        draft.goal = "Two keys";
        draft.source = "Battle results screen";
        if (outcome != raid::TeamBattleEvidence::Outcome::completed) draft.failureReason = "Ran out of time";
        return store(TeamFeedback::forAttempt(raid::TeamBattleEvidence::record(draft)));
    }
    // Saves at once so the next request() reads the new record.
    std::shared_ptr<TeamFeedback> store(TeamFeedback record) {
        auto row = std::make_shared<TeamFeedback>(std::move(record));
        folder.store.insert(row);
        folder.store.save();
        return row;
    }
    // Asks only the lineup memory, with no affinity and no opponents; the engine result is left
    // empty.
    RecommendationRunOutput lineups() const {
        const RecommendationRequest r = request();
        return {{}, r.rejectedLineups(std::nullopt, {}), r.provenLineup(std::nullopt, {})};
    }
};

// Follows one lineup through a rejection, a newer approval, a difficulty change and a member
// marked unavailable.
TEST(LineupMemory, TheNewestVerdictUnderTheCurrentSettingsDecides) {
    MemoryFixture f;
    f.verdict(-1, 0);
    auto rejected = f.lineups().rejectedLineups;
    ASSERT_EQ(rejected.size(), 1u);
    EXPECT_EQ(rejected[0].memberIDs, f.members(0));
    EXPECT_EQ(rejected[0].names.size(), 5u);
    // The rejected lineup lists all five member names in sorted order.
    EXPECT_TRUE(std::is_sorted(rejected[0].names.begin(), rejected[0].names.end()));

    // A newer positive verdict on the same team takes the rejection back and proves it.
    f.verdict(1, 0);
    EXPECT_THAT(f.lineups().rejectedLineups, IsEmpty());
    ASSERT_TRUE(f.lineups().provenLineup.has_value());
    EXPECT_EQ(f.lineups().provenLineup->memberIDs, f.members(0));

    // A verdict given under Nightmare counts only while Nightmare is chosen.
    f.settings.clanBossDifficulty = raid::ClanBossDifficulty::nightmare;
    f.verdict(-1, 1);
    EXPECT_THAT(f.lineups().rejectedLineups, ::testing::SizeIs(1));
    f.settings.clanBossDifficulty = raid::ClanBossDifficulty::ultraNightmare;
    EXPECT_THAT(f.lineups().rejectedLineups, IsEmpty());
    f.settings.clanBossDifficulty = raid::ClanBossDifficulty::nightmare;

    // A member marked not available leaves the pool, and the rejection with it.
    auto rows = f.folder.store.fetch<OwnedChampion>();
    rows[5]->setUnavailable(true, f.content);
    f.folder.store.save();
    EXPECT_THAT(f.lineups().rejectedLineups, IsEmpty());
}

// Verdicts on the same members under another dataset version join one rejected lineup. A setup
// whose stored data no longer matches its fingerprint is not read.
TEST(LineupMemory, VerdictsAcrossCatalogueVersionsJoinAndAlteredSetupsAreIgnored) {
    MemoryFixture f;
    raid::TeamBattleSetup older = f.request().battleSetup(f.team(0), std::nullopt, {});
    older.datasetVersion = "2024.01";
    const auto old = f.store(TeamFeedback::forVerdict(-1, older, f.clock += 10));
    const auto now = f.verdict(-1, 0);
    const auto rejected = f.lineups().rejectedLineups;
    ASSERT_EQ(rejected.size(), 1u);
    // Both fingerprints are listed, the newer verdict's first.
    EXPECT_THAT(rejected[0].fingerprints, ElementsAre(*now->setupFingerprint, *old->setupFingerprint));

    // Setup data edited behind the store's back no longer gives its stored fingerprint.
    for (const auto& record : {old, now}) {
        auto setup = raid::decodeTeamBattleSetup(json::asObject(json::parse(*record->setupData)));
        setup.leaderID = setup.members.front().champion.id;
        record->setupData = json::write(raid::encode(setup));
    }
    f.folder.store.save();
    EXPECT_THAT(f.lineups().rejectedLineups, IsEmpty());
}

// Checks which stored records count as verdicts or proofs at all.
TEST(LineupMemory, OnlyRecordsThatCanRejectOrProveAreRead) {
    using Outcome = raid::TeamBattleEvidence::Outcome;
    MemoryFixture f;
    f.verdict(1, 0);
    // A lone positive verdict gives no saved verdicts.
    EXPECT_THAT(loadSavedVerdicts(f.folder.store.fetch<TeamFeedback>(), f.content), IsEmpty()) << "nothing negative";

    // A fresh fixture, so the positive verdict above does not affect the battle cases.
    MemoryFixture battles;
    battles.battle(0, Outcome::completed, 30e6);
    // One completed battle with damage is not enough; with two, both count as proofs and the
    // higher damage (40e6 on team(1)) is the proven lineup.
    EXPECT_THAT(battles.request().savedProofs, IsEmpty()) << "one battle proves nothing";
    battles.battle(1, Outcome::completed, 40e6);
    EXPECT_THAT(battles.request().savedProofs, ::testing::SizeIs(2));
    EXPECT_EQ(battles.lineups().provenLineup, (ProvenLineupChoice{battles.members(1), 40e6}));

    // Each case stores one record that must not become a proof: a battle not completed, a
    // completed battle with missing or zero damage, or a neutral verdict.
    const struct {
        const char* name;
        std::function<std::shared_ptr<TeamFeedback>(MemoryFixture&)> make;
    } noProof[] = {
        {"interrupted", [](MemoryFixture& m) { return m.battle(0, Outcome::interrupted, 50e6); }},
        {"strategy failed", [](MemoryFixture& m) { return m.battle(0, Outcome::strategyFailed, 50e6); }},
        {"no damage", [](MemoryFixture& m) { return m.battle(0, Outcome::completed, std::nullopt); }},
        {"zero damage", [](MemoryFixture& m) { return m.battle(0, Outcome::completed, 0.0); }},
        {"verdict 0", [](MemoryFixture& m) { return m.verdict(0, 0); }},
    };
    for (const auto& c : noProof) {
        SCOPED_TRACE(c.name);
        // savedProof is checked on the single stored record, apart from the lineups around it.
        EXPECT_EQ(savedProof(*c.make(battles)), std::nullopt);
    }
}

// Two lineups with equal damage, a rejection of the winner, then more verdicts than the memory
// keeps.
TEST(LineupMemory, EqualDamageGoesToTheLaterLineupAndOnlyTheNewestSixtyCount) {
    MemoryFixture f;
    f.battle(0, raid::TeamBattleEvidence::Outcome::completed, 40e6);
    f.battle(1, raid::TeamBattleEvidence::Outcome::completed, 40e6);
    // With damage tied at 40e6, the later-recorded lineup, team(1), is chosen.
    EXPECT_EQ(f.lineups().provenLineup, (ProvenLineupChoice{f.members(1), 40e6}));
    // A lineup whose newest verdict is negative is never chosen, and damage alone no longer
    // compares two lineups.
    f.verdict(-1, 1);
    // Once team(1)'s newest verdict is negative, no lineup is proven at all, even though team(0)
    // has the same damage.
    EXPECT_EQ(f.lineups().provenLineup, std::nullopt);

    // Only the sixty newest verdicts of the content are read.
    const raid::TeamBattleSetup setup = f.request().battleSetup(f.team(0), std::nullopt, {});
    // Sixty positive verdicts newer than everything else push the older records, including the
    // negative verdict, out of the remembered set.
    for (int i = 0; i < 60; ++i)
        f.folder.store.insert(std::make_shared<TeamFeedback>(TeamFeedback::forVerdict(1, setup, f.clock += 10)));
    f.folder.store.save();
    const auto verdicts = loadSavedVerdicts(f.folder.store.fetch<TeamFeedback>(), f.content);
    // Exactly kRememberedFeedbackLimit verdicts come back, and all are the new positive ones.
    EXPECT_EQ(verdicts.size(), kRememberedFeedbackLimit);
    EXPECT_TRUE(std::all_of(verdicts.begin(), verdicts.end(), [](const SavedVerdict& v) { return v.verdict == 1; }));
}

}  // namespace recommendation_request_test
}  // namespace vq
