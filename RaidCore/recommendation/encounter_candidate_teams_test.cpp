#include "recommendation/encounter_candidate_teams.hpp"

#include <gtest/gtest.h>

#include <deque>

#include "testing/catalogue_fixtures.hpp"

namespace raid {
namespace encounter_candidate_teams_test {

using E = EffectKind;

// A pool that owns its champions; ids double as names.
struct Pool {
    std::deque<Champion> champions;
    std::vector<const Champion*> members;

    Pool& add(const std::string& id, std::vector<E> kinds = {}) {
        std::vector<SkillEffect> effects;
        for (E kind : kinds) effects.push_back(testing::effect(kind));
        champions.push_back(testing::champion(id, id, {testing::skill(id + " A1", SkillTarget::enemySingle, effects)}));
        members.push_back(&champions.back());
        return *this;
    }
    Pool& fillers(int count) {
        for (int i = 0; i < count; ++i) add("z" + std::to_string(10 + i));
        return *this;
    }
};

std::vector<std::string> keys(const std::vector<EncounterPlanning::CandidateTeam>& teams) {
    std::vector<std::string> result;
    for (const auto& team : teams) {
        std::string text;
        for (const Champion* c : team) text += (text.empty() ? "" : ",") + c->id;   // member order kept
        result.push_back(text);
    }
    return result;
}

std::vector<std::string> candidates(const Pool& pool, GameContent content, DungeonDifficulty difficulty,
                                    std::set<std::string> locked = {}) {
    return keys(EncounterPlanning::candidateTeams(pool.members, content, difficulty, locked));
}

TEST(EncounterCandidateTeams, ClanBossHasNoStrategyTeams) {
    Pool pool;
    pool.add("a", {E::poison, E::decreaseDef, E::heal}).add("b", {E::poison, E::heal, E::enemyMaxHpDamage}).fillers(5);
    EXPECT_TRUE(candidates(pool, GameContent::clanBoss, DungeonDifficulty::normal).empty());
}

TEST(EncounterCandidateTeams, CoresCompleteInPositionOrderWithinTheLimit) {
    // Sand Devil pair 1: sleep + decrease DEF. One core, three places from a fill pool of 9:
    // the first 16 of C(9, 3) in lexicographic order of positions.
    Pool pool;
    pool.add("s", {E::sleep}).add("d", {E::decreaseDef}).fillers(9);
    const auto teams = candidates(pool, GameContent::sandDevil, DungeonDifficulty::normal);
    ASSERT_EQ(teams.size(), 16u);
    EXPECT_EQ(teams[0], "s,d,z10,z11,z12");
    EXPECT_EQ(teams[1], "s,d,z10,z11,z13");
    EXPECT_EQ(teams[6], "s,d,z10,z11,z18");
    EXPECT_EQ(teams[7], "s,d,z10,z12,z13");
    EXPECT_EQ(teams[15], "s,d,z10,z13,z16");
}

TEST(EncounterCandidateTeams, FillPoolIsCutToNine) {
    Pool pool;
    pool.add("l1").add("l2").add("s", {E::sleep}).add("d", {E::decreaseDef}).fillers(12);
    const auto teams = candidates(pool, GameContent::sandDevil, DungeonDifficulty::normal, {"l1", "l2"});
    ASSERT_EQ(teams.size(), 9u);
    EXPECT_EQ(teams.front(), "l1,l2,s,d,z10");
    EXPECT_EQ(teams.back(), "l1,l2,s,d,z18");
}

TEST(EncounterCandidateTeams, AChampionBringingBothGroupsIsNotItsOwnPartner) {
    Pool pool;
    pool.add("both", {E::sleep, E::decreaseDef});
    EXPECT_TRUE(candidates(pool, GameContent::sandDevil, DungeonDifficulty::normal, {}).empty());
    pool.add("f1").add("f2").add("f3");
    EXPECT_TRUE(candidates(pool, GameContent::sandDevil, DungeonDifficulty::normal).empty());
    pool.add("d", {E::enemyMaxHpDamage});
    EXPECT_EQ(candidates(pool, GameContent::sandDevil, DungeonDifficulty::normal),
              std::vector<std::string>{"both,d,f1,f2,f3"});
}

TEST(EncounterCandidateTeams, LockedTeamLeavesNoRoom) {
    Pool pool;
    pool.add("l1").add("l2").add("l3").add("l4").add("s", {E::sleep}).add("d", {E::decreaseDef}).fillers(3);
    const std::set<std::string> fiveLocked{"l1", "l2", "l3", "l4", "z10"};
    EXPECT_TRUE(candidates(pool, GameContent::sandDevil, DungeonDifficulty::normal, fiveLocked).empty());

    const std::set<std::string> lockedPair{"l1", "l2", "l3", "s", "d"};
    EXPECT_EQ(candidates(pool, GameContent::sandDevil, DungeonDifficulty::normal, lockedPair),
              std::vector<std::string>{"l1,l2,l3,s,d"});
}

TEST(EncounterCandidateTeams, EachTeamOnceAcrossCores) {
    // Two sleepers and two breakers make four cores; teams equal as sets come back once.
    Pool pool;
    pool.add("s1", {E::sleep}).add("s2", {E::sleep}).add("d1", {E::decreaseDef}).add("d2", {E::decreaseDef}).add("x");
    EXPECT_EQ(candidates(pool, GameContent::sandDevil, DungeonDifficulty::normal),
              std::vector<std::string>{"s1,d1,s2,d2,x"});
}

TEST(EncounterCandidateTeams, FireKnightFreezeFinishesOnlyAtHard) {
    Pool pool;
    pool.add("counter", {E::counterattack}).add("freezer", {E::freeze}).fillers(3);
    EXPECT_EQ(candidates(pool, GameContent::fireKnight, DungeonDifficulty::hard),
              std::vector<std::string>{"counter,freezer,z10,z11,z12"});
    EXPECT_TRUE(candidates(pool, GameContent::fireKnight, DungeonDifficulty::normal).empty());
}

TEST(EncounterCandidateTeams, OnlyActiveEffectsBringAGroup) {
    Pool pool;
    pool.add("d", {E::decreaseDef}).fillers(3);
    Champion passiveSleeper = testing::champion(
        "s", "s", {testing::skill("Lull [P]", SkillTarget::enemyAll, {testing::effect(E::sleep)})});
    pool.members.insert(pool.members.begin(), &passiveSleeper);
    EXPECT_TRUE(candidates(pool, GameContent::sandDevil, DungeonDifficulty::normal).empty());
}

}  // namespace encounter_candidate_teams_test
}  // namespace raid
