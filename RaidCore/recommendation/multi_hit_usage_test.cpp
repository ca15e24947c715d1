#include "recommendation/multi_hit_usage.hpp"

#include <gtest/gtest.h>

#include "teams/skill_damage_index.hpp"
#include "testing/catalogue_fixtures.hpp"

namespace raid {
namespace multi_hit_usage_test {

using T = SkillTarget;

Skill attack(std::string name, std::optional<std::int64_t> hits, std::optional<std::int64_t> cooldown = std::nullopt,
             T target = T::enemySingle) {
    Skill s = testing::skill(std::move(name), target);
    s.hits = hits;
    s.cooldown = cooldown;
    return s;
}

Skill withOpportunity(Skill s, double opportunity) {
    s.execution = SkillExecution{.disabled = false, .priority = std::nullopt, .opener = false, .opportunity = opportunity};
    return s;
}

TEST(MultiHitUsage, HitsPerTurnAndSkill) {
    const struct {
        const char* name;
        std::vector<Skill> skills;
        std::int64_t minimumHits;
        std::optional<double> hitsPerTurn;   // none: no usage
        const char* skill;
    } cases[] = {
        // 15 uses of the 3-hit skill on turns 1, 5, 9, ... and 45 of the A1: 90 hits in 60 turns.
        {"cooldown play", {attack("A1", std::nullopt), attack("A2", 3, 4)}, 3, 1.5, "A2"},
        {"absent cooldown counts 4", {attack("A1", 1), attack("A2", 3)}, 3, 1.5, "A2"},
        {"cooldown 1 is every turn", {attack("A1", 1), attack("A2", 3, 1)}, 3, 3.0, "A2"},
        {"cooldown 0 is every turn", {attack("A1", 1), attack("A2", 3, 0)}, 3, 3.0, "A2"},
        // A2, A3 and A1 take turns: (4 + 4 + 1) / 3.
        {"earlier of equal hits", {attack("A1", 1), attack("A2", 4, 3), attack("A3", 4, 3)}, 4, 3.0, "A2"},
        {"only opportunity counts", {attack("A1", 1), withOpportunity(attack("A2", 3, 5), 0.5)}, 3, 1.5, "A2"},
        {"opportunity on a hitless default skill",
         {withOpportunity(attack("A1", std::nullopt), 0.5), withOpportunity(attack("A2", 3, 5), 0.5)}, 3, 2.0, "A2"},
        {"ally skills land no hits", {attack("A1", 2), attack("A2", 5, 3, T::allyAll)}, 2, 2.0, "A1"},
        {"below the minimum", {attack("A1", 1), attack("A2", 2, 3)}, 3, std::nullopt, ""},
        {"minimum 0", {attack("A1", 1), attack("A2", 3, 3)}, 0, std::nullopt, ""},
        {"negative minimum", {attack("A1", 1), attack("A2", 3, 3)}, -2, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Champion champion = testing::champion("c", "C", c.skills);
        const auto usage = multiHitUsage(champion, c.minimumHits);
        ASSERT_EQ(usage.has_value(), c.hitsPerTurn.has_value());
        if (!usage) continue;
        EXPECT_DOUBLE_EQ(usage->hitsPerTurn, *c.hitsPerTurn);
        ASSERT_NE(usage->skill, nullptr);
        EXPECT_EQ(usage->skill->name, c.skill);
        EXPECT_GE(usage->skill, champion.skills.data());
        EXPECT_LT(usage->skill, champion.skills.data() + champion.skills.size());
    }
}

TEST(MultiHitUsage, PassiveAndFormSkillsAreNoAttacks) {
    Skill passive = attack("Hits [P]", 5);
    Skill alternate = attack("Other form", 5, 2);
    alternate.alternateForm = true;
    EXPECT_EQ(multiHitUsage(testing::champion("c", "C", {attack("A1", 1), passive, alternate}), 3), std::nullopt);
}

TEST(SkillDamageIndex, WeighsStatsByCoefficients) {
    SkillCombatMechanics mechanics{.source = "test", .checked = "test"};
    EquippedStats stats;
    stats.hp = 40000;
    stats.attack = 3000;
    stats.defense = 2000;
    EXPECT_FALSE(hasDamageCoefficient(mechanics));
    EXPECT_EQ(statDamageIndex(mechanics, stats, 1.75), 1.75);

    mechanics.hpCoefficient = 0.2;
    EXPECT_TRUE(hasDamageCoefficient(mechanics));
    EXPECT_DOUBLE_EQ(statDamageIndex(mechanics, stats, 1.75), 0.5);

    mechanics.attackCoefficient = 4;
    mechanics.defenseCoefficient = 1;
    EXPECT_DOUBLE_EQ(statDamageIndex(mechanics, stats, 1.75), (12000 + 2000 + 8000) / 16000.0);
    EquippedStats attackOnly;
    attackOnly.attack = 3000;
    EXPECT_DOUBLE_EQ(statDamageIndex(mechanics, attackOnly, 1.75), 0.75);
}

}  // namespace multi_hit_usage_test
}  // namespace raid
