/*
 * Checks three engine behaviours using catalogue fixtures: the order that `rank` gives entries,
 * which roster member `sandDevilLoopChampion` picks, and how an engine built with rejected lineups
 * tiers teams by closeness. The ranking test builds entries through `makeEntry`, so the keys it
 * compares are the engine's own. The other two tests build rosters and engines inline and call the
 * engine directly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "recommendation/recommendation_engine.hpp"
#include "testing/catalogue_fixtures.hpp"

namespace raid {
namespace recommendation_engine_test {

using Engine = RecommendationEngine;

// Each champion gets its string as both id and name, kept in the given order, so the expected keys
// below can be written from the ids alone.
std::vector<Champion> team(std::initializer_list<const char*> ids) {
    std::vector<Champion> t;
    for (const char* id : ids) t.push_back(testing::champion(id, id));
    return t;
}

TEST(Ranking, OrdersByScoreThenBySmallerTeamKey) {
    auto entry = [](std::initializer_list<const char*> ids, double score) {
        Engine::TeamEvaluation evaluation;
        evaluation.score = score;
        return Engine::makeEntry(team(ids), evaluation);
    };
    // Three entries tie at score 5 and one scores 7. The expected order puts "z" first for its
    // higher score, then the ties by ascending key. The entry built from {"b", "a"} is expected to
    // carry the key "a|b", so a key does not depend on the order of its members.
    std::vector<Engine::Entry> entries{entry({"c", "d"}, 5), entry({"b", "a"}, 5), entry({"z"}, 7), entry({"a", "c"}, 5)};
    Engine::rank(entries);
    std::vector<std::string> keys;
    for (const auto& e : entries) keys.push_back(e.key);
    EXPECT_THAT(keys, ::testing::ElementsAre("z", "a|b", "a|c", "c|d"));
}

// Only the second skill, aimed at `aim`, carries the revive and the ally cooldown reduction. The
// tests pass allySingle or allyAll here to see which aim counts.
Champion reviver(SkillTarget aim) {
    SkillEffect revive = testing::effect(EffectKind::revive, aim);
    SkillEffect reset = testing::effect(EffectKind::allyCooldownReduction, aim);
    Champion c = testing::champion("reviver", "Reviver",
                                   {testing::skill("Strike", SkillTarget::enemySingle),
                                    testing::skill("Return", SkillTarget::allySingle, {revive, reset})});
    c.role = Role::support;
    c.traits = std::vector<SynergyTrait>{SynergyTrait::selfSavingReviver};
    return c;
}

TEST(SandDevilLoop, NeedsASingleAllyReviveWithCooldownResetAndADamagePartner) {
    Champion partner = testing::champion("partner", "Partner", {testing::skill("Strike", SkillTarget::enemySingle)});
    partner.role = Role::attack;
    Champion bystander = partner;
    bystander.id = "bystander";
    bystander.role = Role::defense;

    // The reviver sits between a defense-role bystander and an attack-role partner, so the pick
    // must come from looking at roles and skills, not from position.
    const std::vector<Champion> roster{bystander, reviver(SkillTarget::allySingle), partner};
    const Champion* pick = Engine::sandDevilLoopChampion(roster);
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(pick->id, "reviver");
    // Without the attack partner there is no pick: a defense role with only a plain strike is not
    // enough as a damage partner.
    EXPECT_EQ(Engine::sandDevilLoopChampion({reviver(SkillTarget::allySingle), bystander}), nullptr);
    // An ally-wide revive does not qualify even with the attack partner present, so the loop needs
    // the single-ally aim.
    EXPECT_EQ(Engine::sandDevilLoopChampion({reviver(SkillTarget::allyAll), partner}), nullptr);

    Champion poisonPartner = bystander;
    poisonPartner.skills[0].effects.push_back(testing::effect(EffectKind::poison));
    // The same defense-role bystander qualifies as a partner once its strike applies poison, so a
    // damaging effect can stand in for the attack role.
    EXPECT_NE(Engine::sandDevilLoopChampion({reviver(SkillTarget::allySingle), poisonPartner}), nullptr);
}

TEST(RejectedLineups, CloseLineupsAreTieredButOnlyExactOnesRejected) {
    // Two lineups are rejected here: {a, b, c} and {x, y}.
    const Engine engine(ClanBossDifficulty::nightmare, false, false, DungeonDifficulty::normal, ArenaStrategy::speed,
                        EncounterContext{}, false, {{"a", "b", "c"}, {"x", "y"}});
    // Closeness 2 is an exact match of the member set in any order, and only that tier makes
    // `isRejected` true. Sharing two of three ids gives 1; sharing one gives 0.
    EXPECT_EQ(engine.rejectionCloseness(team({"c", "b", "a"})), 2);
    EXPECT_TRUE(engine.isRejected(team({"c", "b", "a"})));
    EXPECT_EQ(engine.rejectionCloseness(team({"a", "b", "d"})), 1);
    EXPECT_FALSE(engine.isRejected(team({"a", "b", "d"})));
    EXPECT_EQ(engine.rejectionCloseness(team({"a", "d", "e"})), 0);
    EXPECT_EQ(engine.rejectionCloseness(team({"a", "b", "c", "d"})), 0);   // sizes differ
    const Engine open(ClanBossDifficulty::nightmare, false, false, DungeonDifficulty::normal, ArenaStrategy::speed,
                      EncounterContext{}, false, {});
    // With no rejected lineups, nothing is rejected and every team is at closeness 0.
    EXPECT_FALSE(open.isRejected(team({"a", "b", "c"})));
    EXPECT_EQ(open.rejectionCloseness(team({"a", "b", "c"})), 0);
}

}  // namespace recommendation_engine_test
}  // namespace raid
