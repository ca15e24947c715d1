#include "recommendation/encounter_planning.hpp"

#include <gtest/gtest.h>

#include "testing/planning_fixtures.hpp"

namespace raid {
namespace encounter_planning_profile_test {

using testing::planning::attack;
using testing::planning::champion;
using testing::planning::effect;
using testing::planning::withEffect;

TEST(EncounterPlanningProfile, WeighsEffectsDamageAndDurability) {
    Skill bolt = attack("Bolt");
    Skill cloud = attack("Cloud", SkillTarget::enemyAll, 4);
    SkillEffect poison = effect(EffectKind::poison);
    poison.duration = 2;
    poison.chance = 0.5;
    cloud.effects = {poison};
    Skill selfBuff = attack("Guard", SkillTarget::selfOnly, 3);
    selfBuff.effects = {effect(EffectKind::increaseDef, EffectType::buff)};
    Champion c = champion("c", {bolt, cloud, selfBuff});
    EquippedStats stats;
    stats.hp = 45000;
    stats.defense = 3500;
    stats.attack = 3500;
    stats.criticalRate = 50;
    stats.criticalDamage = 100;
    c.equippedStats = stats;

    const auto p = EncounterPlanning::Profile::init(c, true);
    // Cloud acts every 4th turn: 0.25 x 2 turns x 0.5 chance.
    EXPECT_DOUBLE_EQ(p.effects.at(EffectKind::poison), 0.25);
    EXPECT_FALSE(p.effects.contains(EffectKind::increaseDef));
    // Bolt 1 x 1.5; Cloud 1.25 x 0.25 x 1.5; plus the poison strength; a quarter of it all.
    EXPECT_DOUBLE_EQ(p.damage, (1.5 + 1.25 * 0.25 * 1.5 + 0.25) * 0.25);
    EXPECT_DOUBLE_EQ(p.durability, 1 / 1.5);

    const auto kitOnly = EncounterPlanning::Profile::init(c, false);
    EXPECT_FALSE(kitOnly.stats);
    EXPECT_EQ(kitOnly.durability, 0.5);
    // Without stats: 70 % critical rate at 150 % critical damage, role ratio 1.
    EXPECT_DOUBLE_EQ(kitOnly.damage, ((1 + 0.7 * 1.5) * (1 + 1.25 * 0.25) + 0.25) * 0.25);
}

TEST(EncounterPlanningProfile, PassiveWeightsAndSupportDamage) {
    Skill turnStart = attack("Blessing", SkillTarget::allyAll);
    turnStart.passiveTrigger = PassiveTrigger::ownerTurnStart;
    turnStart.effects = {effect(EffectKind::heal, EffectType::buff)};
    turnStart.effects[0].duration = 1;
    Skill onHit = attack("Spite [P]", SkillTarget::enemySingle);
    onHit.effects = {effect(EffectKind::decreaseAtk)};
    onHit.effects[0].duration = 1;
    Skill reviveWatch = attack("Watch", SkillTarget::allyAll);
    reviveWatch.passiveTrigger = PassiveTrigger::enemyReviveAttempt;
    reviveWatch.effects = {effect(EffectKind::blockRevive)};
    const auto p = EncounterPlanning::Profile::init(champion("s", {attack("Poke"), turnStart, onHit, reviveWatch}, Role::support), false);
    EXPECT_EQ(p.effects.at(EffectKind::heal), 1);
    EXPECT_DOUBLE_EQ(p.effects.at(EffectKind::decreaseAtk), 0.35);
    EXPECT_FALSE(p.effects.contains(EffectKind::blockRevive));
    // A support without damage tags counts only attacks with damage numbers.
    EXPECT_EQ(p.damage, 0);
}

TEST(EncounterPlanningProfile, TeamCoverageCombinesStrongestEffects) {
    Champion healer = withEffect("h", EffectKind::heal);
    healer.skills[0].effects[0].duration = 1;
    healer.skills[0].effects[0].chance = 0.5;   // strength 0.5
    const auto p = EncounterPlanning::Profile::init(healer, false);
    EXPECT_DOUBLE_EQ(EncounterPlanning::teamCoverage({EffectKind::heal, EffectKind::leech}, {&p, &p}), 0.75);
    EXPECT_EQ(EncounterPlanning::teamCoverage({EffectKind::heal}, {}), 0);
}

}  // namespace encounter_planning_profile_test
}  // namespace raid
