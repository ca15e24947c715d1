/*
 * Checks Profile::init on small catalogue-fixture champions: how coverage depends on target,
 * trigger, chance and potency; a champion with no skills; how captured stats scale damage and the
 * default attack share; counterattack, enemy-revive triggers and fitScore. Every expected number
 * is worked out by hand and compared within 1e-12.
 */
#include <gtest/gtest.h>

#include "scoring/hydra_team_scoring.hpp"
#include "testing/catalogue_fixtures.hpp"

namespace raid {
namespace hydra_profile_test {

using testing::champion;
using testing::effect;
using testing::skill;

// A fixture effect with a set duration, which matters for lasting effects whose uptime depends on
// it.
SkillEffect lasting(EffectKind kind, std::int64_t duration, std::optional<SkillTarget> target = std::nullopt) {
    SkillEffect e = effect(kind, target);
    e.duration = duration;
    return e;
}

// One skill with no cooldown: used on every turn whatever the play model.
HydraTeamScoring::Profile oneSkill(Skill s, Role role = Role::support) {
    // A support role is the default, so with no damage tag the champion gets no base damage unless
    // the test sets a role.
    Champion c = champion("one", "One", {std::move(s)});
    c.role = role;
    return HydraTeamScoring::Profile::init(c, true);
}

TEST(HydraProfile, CoverageByTargetTriggerAndUptime) {
    Skill hitReceived = skill("Thorns [P]", SkillTarget::enemyAll, {lasting(EffectKind::decreaseAtk, 2)});
    hitReceived.kind = SkillKind::passive;
    hitReceived.passiveTrigger = PassiveTrigger::hitReceived;
    Skill provoke = skill("Taunt", SkillTarget::enemySingle, {lasting(EffectKind::provoke, 1)});
    Skill selfOnly = skill("Brace", SkillTarget::selfOnly, {lasting(EffectKind::increaseDef, 2)});
    Skill enemyHeal = skill("Odd", SkillTarget::enemySingle, {effect(EffectKind::heal)});
    SkillEffect half = lasting(EffectKind::weaken, 2);
    half.chance = 0.5;
    SkillEffect strong = lasting(EffectKind::decreaseDef, 2);
    strong.amount = 30;   // half the reference amount

    // Expected values follow init. A 2-turn single-target debuff gives uptime capped to 1 × 0.35 =
    // 0.35. The hit-received area passive has target factor 1 and passive factor 0.35, giving
    // 0.35.
    struct Case {
        const char* name;
        Skill skill;
        EffectKind kind;
        std::optional<double> coverage;
    } cases[] = {
        {"single-target debuff", skill("Hit", SkillTarget::enemySingle, {lasting(EffectKind::decreaseDef, 2)}),
         EffectKind::decreaseDef, 0.35},
        {"area debuff", skill("Sweep", SkillTarget::enemyAll, {lasting(EffectKind::decreaseDef, 2)}),
         EffectKind::decreaseDef, 1.0},
        {"chance scales", skill("Hit", SkillTarget::enemyAll, {half}), EffectKind::weaken, 0.5},
        {"potency scales", skill("Hit", SkillTarget::enemyAll, {strong}), EffectKind::decreaseDef, 0.5},
        {"provoke on one enemy is whole", provoke, EffectKind::provoke, 1.0},
        {"hit-received passive", hitReceived, EffectKind::decreaseAtk, 0.35},
        {"single-ally heal", skill("Mend", SkillTarget::allySingle, {effect(EffectKind::heal)}), EffectKind::heal,
         1.0 / 6.0},
        {"self buff not counted", selfOnly, EffectKind::increaseDef, std::nullopt},
        {"heal on an enemy not counted", enemyHeal, EffectKind::heal, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto p = oneSkill(c.skill);
        auto it = p.coverage.find(c.kind);
        // Skipped effects must be absent from the map, not stored as 0.
        if (!c.coverage) {
            EXPECT_EQ(it, p.coverage.end()) << c.name;
            continue;
        }
        ASSERT_NE(it, p.coverage.end()) << c.name;
        EXPECT_NEAR(it->second, *c.coverage, 1e-12) << c.name;
    }
}

// With no skills there is no attack, so base damage is 0. The traits and tag alone then give
// damage 0.9, fearCleanser sets torment to 1, and burn retaliation blocks the damage buff.
TEST(HydraProfile, ChampionWithoutSkills) {
    Champion c = champion("bare", "Bare");
    auto p = HydraTeamScoring::Profile::init(c, true);
    EXPECT_TRUE(p.coverage.empty());
    EXPECT_EQ(p.damage, 0);
    EXPECT_EQ(p.defaultAttackDamage, 0);
    EXPECT_TRUE(p.allyAttackSkillIndices.empty());
    EXPECT_TRUE(p.supportSkills.empty());

    c.tags = {ChampionTag::bossDamage};
    c.traits = std::vector<SynergyTrait>{SynergyTrait::burnRetaliation, SynergyTrait::fearCleanser};
    c.role = Role::attack;
    p = HydraTeamScoring::Profile::init(c, true);
    EXPECT_NEAR(p.damage, 0.35 + 0.55, 1e-12);
    EXPECT_EQ(p.torment, 1);
    EXPECT_FALSE(p.damageBuff) << "burn retaliation takes no damage buff, even for an attacker";
    EXPECT_TRUE(p.hasBurnRetaliation);
}

TEST(HydraProfile, DamageFactorsFromCapturedStats) {
    // Attacker with a one-hit single-target A1: raw damage 0.25 + 0.35 = 0.6.
    const Skill a1 = skill("Strike", SkillTarget::enemySingle);
    EquippedStats stats;
    stats.attack = 4000;
    stats.criticalRate = 100;
    stats.criticalDamage = 150;   // critical factor (1 x 1.5 + 1) / 2.5 = 1

    struct Case {
        const char* name;
        Role role;
        std::optional<double> speed, defense;
        bool maxHpSkill;
        double damage;
    } cases[] = {
        {"fast", Role::attack, 330, std::nullopt, false, 0.6 * 1.25},
        {"slow", Role::attack, 100, std::nullopt, false, 0.6 * 0.65},
        {"speed unknown", Role::attack, std::nullopt, std::nullopt, false, 0.6 / 1.1},
        {"tank with high DEF", Role::defense, 220, 7000, false, 0.6 * 1.5},
        {"max-HP hitter ignores DEF", Role::defense, 220, 7000, true, (1 + 0.25 + 0.35) * 1.0},
    };
    for (const Case& c : cases) {
        Skill s = a1;
        if (c.maxHpSkill) s.effects = {effect(EffectKind::enemyMaxHpDamage)};
        Champion ch = champion("hitter", "Hitter", {s});
        ch.role = c.role;
        ch.tags = {ChampionTag::waveClear};   // a dealer whatever its role
        EquippedStats st = stats;
        st.speed = c.speed;
        st.defense = c.defense;
        ch.equippedStats = st;
        const auto p = HydraTeamScoring::Profile::init(ch, true);
        EXPECT_NEAR(p.damage, c.damage, 1e-12) << c.name;
        EXPECT_TRUE(p.stats) << c.name;
        // One hit: a quarter of the damage, or 0.65 of it for a max-HP hit.
        EXPECT_NEAR(p.defaultAttackDamage, c.damage * (c.maxHpSkill ? 0.65 : 0.25), 1e-12) << c.name;
        // Turning captured builds off drops the stats even when the champion has them.
        EXPECT_EQ(HydraTeamScoring::Profile::init(ch, false).stats, std::nullopt) << c.name;
    }
}

TEST(HydraProfile, SupportSkillsCounterattackAndFit) {
    // A 2-turn self counterattack at full chance on an A1 used every turn gives 1 × 2 × 1 = 2,
    // showing the value is not capped at 1.
    Skill a1 = skill("Guard", SkillTarget::enemySingle, {lasting(EffectKind::counterattack, 2, SkillTarget::selfOnly)});
    Skill revive = skill("Raise", SkillTarget::allySingle, {effect(EffectKind::revive)});
    revive.passiveTrigger = PassiveTrigger::enemyReviveAttempt;
    revive.kind = SkillKind::passive;
    Champion c = champion("guard", "Guard", {a1, revive});
    const auto p = HydraTeamScoring::Profile::init(c, false);
    EXPECT_NEAR(p.selfCounterattack, 2.0, 1e-12);
    EXPECT_TRUE(p.appliesCounterattack);
    EXPECT_TRUE(p.hasEnemyReviveTrigger);
    EXPECT_FALSE(p.supportSkills.contains(EffectKind::revive)) << "enemy-revive triggers give no support";
    EXPECT_FALSE(p.coverage.contains(EffectKind::revive));

    HydraTeamScoring::Profile fit;
    fit.damage = 1;
    fit.torment = 0.5;
    fit.coverage = {{EffectKind::blockBuffs, 1}, {EffectKind::provoke, 1}, {EffectKind::decreaseSpeed, 1},
                    {EffectKind::hex, 1},        {EffectKind::decreaseDef, 1}, {EffectKind::heal, 1},
                    {EffectKind::revive, 1}};
    // With torment 0.5 weighted 22 contributing 11, the total is 12 + 20 + 15 + 12 + 11 + 10 + 10
    // + 6 + 5 = 101.
    EXPECT_NEAR(fit.fitScore(), 12 + 20 + 15 + 12 + 11 + 10 + 10 + 6 + 5, 1e-12);
}

}  // namespace hydra_profile_test
}  // namespace raid
