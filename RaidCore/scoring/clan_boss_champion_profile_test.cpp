#include "scoring/clan_boss_champion_profile.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "testing/catalogue_fixtures.hpp"

namespace raid::ClanBossTeamScoring {
namespace clan_boss_champion_profile_test {

using raid::testing::champion;
using raid::testing::effect;
using ::testing::DoubleNear;
using ::testing::ElementsAre;

Skill active(std::string name, std::optional<std::int64_t> cooldown = std::nullopt,
             SkillTarget target = SkillTarget::enemySingle, std::vector<SkillEffect> effects = {}) {
    Skill s = raid::testing::skill(std::move(name), target, std::move(effects));
    s.kind = SkillKind::active;
    s.cooldown = cooldown;
    return s;
}

Skill passive(std::string name) {
    Skill s = raid::testing::skill(std::move(name), SkillTarget::selfOnly);
    s.kind = SkillKind::passive;
    return s;
}

Skill withExecution(Skill s, bool disabled, std::optional<std::int64_t> priority, bool opener) {
    s.execution = SkillExecution{disabled, priority, opener, std::nullopt};
    return s;
}

Skill reducing(Skill s, std::int64_t action, std::int64_t turns, std::optional<bool> bossOnly = std::nullopt) {
    s.combat = SkillCombatMechanics{};
    s.combat->reducesAction = action;
    s.combat->cooldownReduction = turns;
    s.combat->bossOnly = bossOnly;
    return s;
}

EquippedStats stats(double hp, double atk, double def, double spd, double cr, double cd) {
    return EquippedStats{hp, atk, def, spd, cr, cd, 40, 200};
}

TEST(ClanBossChampionProfile, CompleteStatsNeedEightFiniteNonNegativeValuesAndHpAndSpeed) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EquippedStats good = stats(40000, 3000, 2000, 200, 80, 150);
    struct Case {
        const char* what;
        std::optional<EquippedStats> s;
        bool complete;
    };
    EquippedStats noSpeed = good, zeroHP = good, negative = good, minusZero = good, notANumber = good;
    noSpeed.speed.reset();
    zeroHP.hp = 0;
    negative.resistance = -1;
    minusZero.accuracy = -0.0;
    notANumber.criticalDamage = nan;
    const Case cases[] = {{"absent", std::nullopt, false},    {"complete", good, true},
                          {"SPD absent", noSpeed, false},     {"HP 0", zeroHP, false},
                          {"negative value", negative, false}, {"-0 counts as 0", minusZero, true},
                          {"NaN", notANumber, false}};
    for (const Case& c : cases) EXPECT_EQ(hasCompleteStats(c.s), c.complete) << c.what;
}

TEST(ClanBossChampionProfile, BrokenBuildStatsAreNotReplacedByCatalogueStats) {
    Champion c = champion("a", "A", {active("Strike")});
    c.equippedStats = stats(40000, 3000, 2000, 200, 80, 150);
    EXPECT_TRUE(makeProfile(c).stats.has_value());
    ClanBossBuild build;
    build.stats = stats(40000, -5, 2000, 200, 80, 150);
    build.baseStats = stats(10000, 1000, 1000, 100, 15, 50);
    c.clanBossBuild = build;
    const Profile p = makeProfile(c);
    EXPECT_FALSE(p.stats.has_value());
    EXPECT_EQ(p.base, build.baseStats);
    EXPECT_EQ(damagePotential(c, ClanBossDifficulty::ultraNightmare), std::nullopt);
}

TEST(ClanBossChampionProfile, UseFrequencyFollowsAutoRankingCooldownsAndOpeners) {
    struct Case {
        const char* what;
        std::vector<Skill> skills;
        std::vector<double> frequency;
        bool bossEncounter = true;
        double allyReduction = 0;
    };
    const double third = 20.0 / 60;
    const Case cases[] = {
        {"cooldown 3 ranks highest, A1 fills the rest", {active("A1"), active("A2", 3)}, {40.0 / 60, third}},
        {"no cooldown is ready every turn", {active("A1", 3), active("A2")}, {0, 1.0}},
        {"only active skill disabled", {withExecution(active("A1"), true, std::nullopt, false), passive("P")}, {0, 0}},
        {"a set priority outranks every position",
         {withExecution(active("A1"), false, 0, false), active("A2", 2), active("A3", 3)},
         {1.0, 0, 0}},
        {"opener beats a ready higher-ranked skill",
         {active("A1"), withExecution(active("A2", 4), false, std::nullopt, true), active("A3", 60)},
         {44.0 / 60, 15.0 / 60, 1.0 / 60}},
        {"of two openers the lower-keyed one opens",
         {withExecution(active("A1", 60), false, std::nullopt, true),
          withExecution(active("A2", 60), false, std::nullopt, true)},
         {1.0 / 60, 1.0 / 60}},
        {"a skill that resets its own cooldown is used every turn", {active("A1"), reducing(active("A2", 3), 2, 3)},
         {0, 1.0}},
        {"reducesAction 0 reduces nothing", {active("A1"), reducing(active("A2", 3), 0, 3)}, {40.0 / 60, third}},
        {"reducesAction beyond the list reduces nothing", {active("A1"), reducing(active("A2", 3), 3, 3)},
         {40.0 / 60, third}},
        {"boss-only reduction outside a boss fight",
         {active("A1"), reducing(active("A2", 3), 2, 3, true)},
         {40.0 / 60, third},
         false},
        {"ally reduction of 1 halves a cooldown 4", {active("A1"), active("A2", 4)}, {30.0 / 60, 30.0 / 60}, true, 1.0},
    };
    for (const Case& c : cases) {
        const Profile p = makeProfile(champion("x", "X", c.skills), c.bossEncounter, c.allyReduction);
        ASSERT_EQ(p.frequency.size(), c.frequency.size()) << c.what;
        for (std::size_t i = 0; i < c.frequency.size(); ++i)
            EXPECT_NEAR(p.frequency[i], c.frequency[i], 1e-12) << c.what << " skill " << i;
    }
}

TEST(ClanBossChampionProfile, MainFormDropsFormSkillsAndCutsUnmarkedMythicals) {
    const auto names = [](const Champion& c) {
        std::vector<std::string> out;
        for (const Skill& s : makeProfile(c).skills) out.push_back(s.name);
        return out;
    };
    Skill alt = active("Alt");
    alt.alternateForm = true;
    Skill morph = active("Morph");
    morph.changesForm = true;
    EXPECT_THAT(names(champion("a", "A", {active("A1"), alt, morph, passive("P")})), ElementsAre("A1", "P"));

    Champion mythical = champion("m", "M", {active("A1"), active("A2"), passive("P1"), active("B1"), passive("P2")});
    mythical.rarity = Rarity::mythical;
    EXPECT_THAT(names(mythical), ElementsAre("A1", "A2", "P1"));
    Champion endsPassive = champion("m", "M", {active("A1"), active("A2"), passive("P1")});
    endsPassive.rarity = Rarity::mythical;
    EXPECT_THAT(names(endsPassive), ElementsAre("A1", "A2", "P1"));
    Champion marked = mythical;
    marked.skills[0].alternateForm = false;   // any mark, even false, means the data splits forms itself
    EXPECT_THAT(names(marked), ElementsAre("A1", "A2", "P1", "B1", "P2"));

    // Effects carry their skill's share, in skill then effect order.
    Champion c = champion("e", "E",
                          {active("A1", std::nullopt, SkillTarget::enemySingle, {effect(EffectKind::decreaseDef)}),
                           active("A2", 3, SkillTarget::enemyAll,
                                  {effect(EffectKind::poison), effect(EffectKind::weaken)})});
    const Profile p = makeProfile(c);
    ASSERT_EQ(p.effects.size(), 3u);
    EXPECT_EQ(p.effects[1].effect.effect, EffectKind::poison);
    EXPECT_EQ(p.effects[2].skill.name, "A2");
    EXPECT_NEAR(p.effects[2].frequency, 20.0 / 60, 1e-12);
}

TEST(ClanBossChampionProfile, DamageSlotsCountRetaliationDealersOnceAndSingleCarryNeedsExactlyOneDealer) {
    Champion striker = champion("s", "S", {active("Hit")});   // role attack
    Champion support = champion("u", "U", {active("Hit")});
    support.role = Role::support;
    Champion retaliator = support;
    retaliator.traits = std::vector<SynergyTrait>{SynergyTrait::burnRetaliation};
    Champion unknown = striker;
    unknown.tags = {ChampionTag::needsData};
    Champion healer = champion("h", "H", {active("Heal", 3, SkillTarget::allyAll)});

    EXPECT_EQ(dedicatedDamageSlotCount({retaliator, retaliator, striker, support, unknown}), 2);
    EXPECT_EQ(dedicatedDamageSlotCount({support, healer}), 0);
    EXPECT_FALSE(isSingleCarry({support, healer}));
    EXPECT_TRUE(isSingleCarry({striker, support, unknown}));
    EXPECT_FALSE(isSingleCarry({striker, retaliator}));
}

TEST(ClanBossChampionProfile, DamagePotentialWorkedValues) {
    const auto withStats = [](Champion c, EquippedStats s) {
        c.equippedStats = s;
        return c;
    };
    Champion striker = champion("s", "S", {active("Hit")});
    Champion maxHP = champion("m", "M", {active("Hit"), active("Crush", 4, SkillTarget::enemySingle,
                                                                {effect(EffectKind::enemyMaxHpDamage)})});
    maxHP.role = Role::support;
    Champion tank = striker;
    tank.role = Role::defense;
    tank.tags = {ChampionTag::bossDamage};
    Champion support = champion("u", "U", {active("Heal", 3, SkillTarget::allyAll)});
    support.role = Role::support;

    struct Case {
        const char* what;
        Champion c;
        ClanBossDifficulty d;
        std::optional<double> value;
    };
    const auto UNM = ClanBossDifficulty::ultraNightmare;
    // crit factor 1 + 0.8 × 1.5 = 2.2; 1 + 1.0 × 2.0 = 3 with the rate capped at 100
    const Case cases[] = {
        {"ATK role factor, NM pace", withStats(striker, stats(40000, 4000, 2000, 170, 80, 150)),
         ClanBossDifficulty::nightmare, 2.2 * 1.0 * 12 * 1.0},
        {"crit rate capped at 100", withStats(striker, stats(40000, 2000, 2000, 190, 120, 200)), UNM, 3 * 0.5 * 12},
        {"570 SPD hits the pace cap", withStats(striker, stats(40000, 4000, 2000, 570, 0, 0)), UNM, 36.0},
        {"760 SPD stays at the cap", withStats(striker, stats(40000, 4000, 2000, 760, 0, 0)), UNM, 36.0},
        {"max-HP strike", withStats(maxHP, stats(40000, 1000, 2000, 190, 80, 150)), UNM, 2.2 * 3 * 12},
        {"DEF role factor", withStats(tank, stats(40000, 1000, 7000, 95, 0, 0)), UNM, 2.0 * 12 * 0.5},
        {"support without an attack is 0", withStats(support, stats(40000, 4000, 2000, 190, 80, 150)), UNM, 0.0},
        {"no stats, no value", support, UNM, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto v = damagePotential(c.c, c.d);
        ASSERT_EQ(v.has_value(), c.value.has_value()) << c.what;
        if (v) {
            EXPECT_NEAR(*v, *c.value, 1e-9) << c.what;
        }
    }
}

}  // namespace clan_boss_champion_profile_test
}  // namespace raid::ClanBossTeamScoring
