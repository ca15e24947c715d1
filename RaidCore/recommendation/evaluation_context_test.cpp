#include <gtest/gtest.h>

#include "recommendation/recommendation_engine.hpp"
#include "testing/catalogue_fixtures.hpp"

namespace raid {
namespace evaluation_context_test {

using Engine = RecommendationEngine;

Engine engine() {
    return Engine(ClanBossDifficulty::ultraNightmare, true, false, DungeonDifficulty::normal, ArenaStrategy::speed,
                  EncounterContext{}, false, {});
}

Rubric rubricFor(GameContent content) {
    return Rubric::init(content, std::nullopt, DungeonDifficulty::normal, ArenaStrategy::speed);
}

Champion guardian(std::int64_t cooldown) {
    SkillEffect unkillable = testing::effect(EffectKind::unkillable);
    unkillable.duration = 2;
    Skill ward = testing::skill("Ward", SkillTarget::allyAll, {unkillable});
    ward.cooldown = cooldown;
    return testing::champion("guardian", "Guardian", {testing::skill("Strike", SkillTarget::enemySingle), ward});
}

TEST(EvaluationContext, ClanBossProfilesNeedOneChampionWithCompleteStats) {
    std::vector<Champion> roster{guardian(4), testing::champion("b", "B", {testing::skill("Hit", SkillTarget::enemySingle)})};
    roster[1].equippedStats = EquippedStats{40000, 3000, 2000, 200, 60, 150, 50, std::nullopt};   // no accuracy
    auto context = engine().makeEvaluationContext(roster, rubricFor(GameContent::clanBoss));
    EXPECT_FALSE(context.hasClanBossProfiles);
    EXPECT_TRUE(context.clanBossProfiles.empty());
    EXPECT_EQ(context.survivalProfiles.size(), 2u);

    roster[1].equippedStats->accuracy = 250;
    context = engine().makeEvaluationContext(roster, rubricFor(GameContent::clanBoss));
    EXPECT_TRUE(context.hasClanBossProfiles);
    EXPECT_EQ(context.clanBossProfiles.size(), 2u);   // every champion, once one is complete
}

TEST(EvaluationContext, ProtectionSlotNeedsACooldownBelowSeven) {
    const Rubric rubric = rubricFor(GameContent::clanBoss);
    auto context = engine().makeEvaluationContext({guardian(6)}, rubric);
    ASSERT_TRUE(context.survivalProfiles.at("guardian").protection);
    EXPECT_EQ(context.survivalProfiles.at("guardian").protection->skillName, "Ward");
    context = engine().makeEvaluationContext({guardian(7)}, rubric);
    EXPECT_FALSE(context.survivalProfiles.at("guardian").protection);
}

TEST(EvaluationContext, KeepsTheFirstOccurrenceOfAnIDAndOnlyWhatTheContentUses) {
    Champion first = testing::champion("twin", "Twin", {testing::skill("Strike", SkillTarget::enemySingle)});
    first.role = Role::attack;
    Champion second = first;
    second.role = Role::support;   // no damage role: no claim on damage_dealers
    const Rubric rubric = rubricFor(GameContent::dragon);
    const auto context = engine().makeEvaluationContext({first, second}, rubric);
    ASSERT_EQ(context.contributionsByChampion.size(), 1u);
    const auto& claims = context.contributionsByChampion.at("twin");
    ASSERT_EQ(claims.size(), rubric.needs.size());
    EXPECT_TRUE(context.survivalProfiles.empty() && context.clanBossProfiles.empty() && context.hydraProfiles.empty() &&
                context.planningProfiles.empty());
    EXPECT_FALSE(context.hasClanBossProfiles);

    const auto cb = engine().makeEvaluationContext({first, second}, rubricFor(GameContent::clanBoss));
    const auto& damage = cb.contributionsByChampion.at("twin")[4];   // damage_dealers
    ASSERT_TRUE(damage);
    EXPECT_DOUBLE_EQ(damage->value, 1.0);
}

}  // namespace evaluation_context_test
}  // namespace raid
