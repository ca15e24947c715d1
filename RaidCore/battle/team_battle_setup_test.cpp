#include "battle/team_battle_setup.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "account/account_snapshot_error.hpp"
#include "json/json.hpp"
#include "testing/battle_fixtures.hpp"

namespace raid {
namespace team_battle_setup_test {

using ::testing::ElementsAre;
using ::testing::StrEq;
using ::testing::ThrowsMessage;
using testing::clanBossSetup;
using testing::syncedMember;

std::vector<TeamBattleMember> members(std::initializer_list<const char*> ids) {
    std::vector<TeamBattleMember> list;
    for (const char* id : ids) list.push_back(syncedMember(id));
    return list;
}

TeamBattleSetup setupFor(GameContent content, std::vector<TeamBattleMember> team,
                         std::vector<std::string> opponents = {}) {
    return TeamBattleSetup::make(content, "v1", TeamPlanningMode::readyNow, ClanBossDifficulty::ultraNightmare,
                                 DungeonDifficulty::hard, ArenaStrategy::goSecond, Affinity::force,
                                 std::move(opponents), std::nullopt, std::move(team), std::nullopt);
}

TEST(TeamBattleSetup, KeepsOnlyTheSettingsThatApplyToTheContent) {
    const auto cb = setupFor(GameContent::clanBoss, {}, {"c", "a"});
    EXPECT_EQ(cb.clanBossDifficulty, ClanBossDifficulty::ultraNightmare);
    EXPECT_EQ(cb.dungeonDifficulty, std::nullopt);
    EXPECT_EQ(cb.arenaStrategy, std::nullopt);
    EXPECT_EQ(cb.bossAffinity, Affinity::force);
    EXPECT_TRUE(cb.opponentIDs.empty());

    const auto spider = setupFor(GameContent::spider, {});
    EXPECT_EQ(spider.dungeonDifficulty, DungeonDifficulty::hard);
    EXPECT_EQ(spider.clanBossDifficulty, std::nullopt);

    const auto sandDevil = setupFor(GameContent::sandDevil, {});
    EXPECT_EQ(sandDevil.dungeonDifficulty, std::nullopt);
    EXPECT_EQ(sandDevil.bossAffinity, Affinity::force);

    const auto arena = setupFor(GameContent::arenaOffense, members({"b", "a#copy2", "a"}), {"c", "a", "b"});
    EXPECT_THAT(arena.opponentIDs, ElementsAre("a", "b", "c"));
    EXPECT_EQ(arena.arenaStrategy, ArenaStrategy::goSecond);
    EXPECT_EQ(arena.bossAffinity, std::nullopt);
    EXPECT_EQ(arena.members[0].champion.id, "a");
    EXPECT_EQ(arena.members[1].champion.id, "a#copy2");
    EXPECT_EQ(setupFor(GameContent::hydra, {}).bossAffinity, std::nullopt);
}

TEST(TeamBattleSetup, RefusesEachBrokenRuleWithItsSentence) {
    const std::string team(kBattleSetupSentence), copy(kBattleCopySentence);
    const struct {
        const char* name;
        void (*breakIt)(TeamBattleSetup&);
        std::string sentence;   // empty: valid
    } cases[] = {
        {"valid", [](TeamBattleSetup&) {}, ""},
        {"a missing member", [](TeamBattleSetup& s) { s.members.pop_back(); }, team},
        {"a member twice", [](TeamBattleSetup& s) { s.members[1] = s.members[0]; }, team},
        {"leader not in the team", [](TeamBattleSetup& s) { s.leaderID = "m9"; }, team},
        {"unknown planning mode", [](TeamBattleSetup& s) { s.planningMode = "later"; }, team},
        {"empty catalogue version", [](TeamBattleSetup& s) { s.datasetVersion = ""; }, team},
        {"Clan Boss without its difficulty", [](TeamBattleSetup& s) { s.clanBossDifficulty.reset(); }, team},
        {"Clan Boss with a dungeon difficulty",
         [](TeamBattleSetup& s) { s.dungeonDifficulty = DungeonDifficulty::hard; }, team},
        {"opponents outside the arena", [](TeamBattleSetup& s) { s.opponentIDs = {"x"}; }, team},
        {"invalid encounter", [](TeamBattleSetup& s) { s.encounter->stage = 0; }, std::string(kEncounterCheckSentence)},
        {"empty account id", [](TeamBattleSetup& s) { s.members[2].accountID = ""; }, std::string(kBattleAccountSentence)},
        {"copy of another champion", [](TeamBattleSetup& s) { s.members[0].capturedCopy->championID = "m2"; }, copy},
        {"displayed build differs from the copy", [](TeamBattleSetup& s) { s.members[0].champion.equippedStats->speed = 181; },
         copy},
        {"no displayed build", [](TeamBattleSetup& s) { s.members[0].champion.equippedStats.reset(); }, copy},
        {"one copy fielded twice",
         [](TeamBattleSetup& s) { s.members[1].capturedCopy->instanceID = s.members[0].capturedCopy->instanceID; }, copy},
        {"the same instance id in two accounts",
         [](TeamBattleSetup& s) {
             s.members[1].capturedCopy->instanceID = s.members[0].capturedCopy->instanceID;
             s.members[1].accountID = "raid:account-b";
         },
         std::string(kBattleAccountsSentence)},
        {"unsynced members take part only in the account rule",
         [](TeamBattleSetup& s) {
             s.members[0].capturedCopy.reset();
             s.members[0].champion.equippedStats.reset();
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TeamBattleSetup setup = clanBossSetup();
        c.breakIt(setup);
        if (c.sentence.empty()) {
            EXPECT_NO_THROW(setup.validate());
        } else {
            EXPECT_THAT([&] { setup.validate(); }, ThrowsMessage<AccountSnapshotError>(StrEq(c.sentence)));
            EXPECT_THROW(setup.fingerprint(), AccountSnapshotError);
        }
    }
}

TEST(TeamBattleSetup, TeamSizeFollowsTheContentAndCopiesOfOneChampionAreDistinct) {
    EXPECT_THROW(setupFor(GameContent::hydra, members({"a", "b", "c", "d", "e"})).validate(), AccountSnapshotError);
    EXPECT_NO_THROW(setupFor(GameContent::hydra, members({"a", "b", "c", "d", "e", "f"})).validate());
    EXPECT_NO_THROW(setupFor(GameContent::arenaDefense, members({"a", "a#copy2", "b", "c"})).validate());

    // The leader names a full member id: the bare catalogue id of a "#copy" member is no leader.
    auto setup = setupFor(GameContent::arenaDefense, members({"a#copy1", "b", "c", "d"}));
    setup.leaderID = "a";
    EXPECT_THROW(setup.validate(), AccountSnapshotError);
    setup.leaderID = "a#copy1";
    EXPECT_NO_THROW(setup.validate());
}

TEST(TeamBattleSetup, CaveatsNameWhatIsNotRecorded) {
    EXPECT_TRUE(clanBossSetup().caveats().empty());

    auto setup = setupFor(GameContent::dragon, {});
    setup.planningMode = "plan_upgrades";
    setup.bossAffinity.reset();
    EXPECT_THAT(setup.caveats(), ElementsAre("Planned with upgrades, so the builds it will have aren't known yet.",
                                             "No boss affinity was selected.", "No leader was recorded."));

    auto unsynced = clanBossSetup();
    unsynced.members[0].accountID.reset();
    EXPECT_THAT(unsynced.caveats(), ElementsAre("Some champions aren't synced, so their exact copies aren't known."));
    auto slow = clanBossSetup();
    slow.members[1].capturedCopy->stats.speed = 0;
    EXPECT_THAT(slow.caveats(), ElementsAre("Some champions have no synced stats."));
    auto gearless = clanBossSetup();
    gearless.members[2].capturedCopy->gear.reset();
    EXPECT_THAT(gearless.caveats(), ElementsAre("Some champions have no synced gear."));
    auto manual = clanBossSetup();
    manual.members[3].capturedCopy.reset();
    EXPECT_THAT(manual.caveats(), ElementsAre("Some champions aren't synced, so their exact copies aren't known.",
                                              "Some champions have no synced stats.",
                                              "Some champions have no synced gear."));
}

TEST(TeamBattleSetup, FingerprintsFollowTheTeamNotTheListOrder) {
    const TeamBattleSetup setup = clanBossSetup();
    EXPECT_THAT(setup.fingerprint(), ::testing::MatchesRegex("[0-9a-f]{64}"));

    TeamBattleSetup shuffled = setup;   // as a decoded setup may come
    std::swap(shuffled.members[0], shuffled.members[4]);
    EXPECT_EQ(shuffled.fingerprint(), setup.fingerprint());

    TeamBattleSetup newCatalogue = setup;
    newCatalogue.datasetVersion = "2025.09";
    EXPECT_NE(newCatalogue.fingerprint(), setup.fingerprint());
    EXPECT_EQ(newCatalogue.verdictFingerprint(), setup.verdictFingerprint());
    EXPECT_EQ(setup.verdictFingerprint(), setup.fingerprint(kVerdictFingerprintVersion));

    TeamBattleSetup otherBuild = setup;
    otherBuild.members[0].champion.equippedStats->speed = 200;
    otherBuild.members[0].capturedCopy->stats.speed = 200;
    EXPECT_NE(otherBuild.verdictFingerprint(), setup.verdictFingerprint());
}

TEST(TeamBattleSetup, JsonRoundTripKeepsEveryField) {
    TeamBattleSetup setup = setupFor(GameContent::arenaOffense, members({"a", "b", "c", "d"}), {"x", "y"});
    setup.leaderID = "b";
    setup.encounter = EncounterContext{};
    setup.members[3].capturedCopy.reset();
    setup.members[2].accountID.reset();
    const std::string text = json::write(encode(setup));
    EXPECT_EQ(decodeTeamBattleSetup(json::asObject(json::parse(text))), setup);
    EXPECT_EQ(text.find("bossAffinity"), std::string::npos) << "absent optionals are left out";
}

}  // namespace team_battle_setup_test
}  // namespace raid
