/*
 * Exercises the Clan Boss measures on small hand-built teams whose expected values can be traced
 * by hand. Helpers build stats, effects, members and passives; the Fixture owns the members and
 * hands out a Team of spans over them, filling each member's effect kinds so the kind-based
 * skipping is exercised too. Each test covers one measure or a close group: uses per boss turn,
 * landing chance, debuff coverage, buff uptime, damage reduction, durability and supplies, poison,
 * ally-attack recipients, aura-scoped stats and the shield assessment.
 */
#include "scoring/clan_boss_team_measures.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "testing/catalogue_fixtures.hpp"

namespace raid::ClanBossTeamScoring {
namespace clan_boss_team_measures_test {

using raid::testing::champion;
using raid::testing::skill;
using ::testing::ElementsAre;
using ::testing::DoubleNear;

// Only HP, DEF, SPD, ACC and critical damage vary; the other three positions stay fixed, so
// members built here differ only in what the call names. ACC is the last position, which the aura
// test relies on when it expects 100 + 40 = 140 there.
EquippedStats stats(double hp, double def, double spd, double acc, double critDamage = 50) {
    return EquippedStats{hp, 3000.0, def, spd, 30.0, critDamage, 50.0, acc};
}

// Amount, duration and chance are assigned even when absent, so an effect built here never carries
// a value the base fixture effect might set.
SkillEffect fx(EffectKind kind, std::optional<SkillTarget> target = std::nullopt, std::optional<double> amount = {},
               std::optional<std::int64_t> duration = {}, std::optional<double> chance = {}) {
    SkillEffect e = raid::testing::effect(kind, target);
    e.amount = amount;
    e.duration = duration;
    e.chance = chance;
    return e;
}

// One member: a champion whose skills are used at the given frequencies.
Profile member(std::string id, std::vector<std::pair<Skill, double>> skills) {
    Profile p;
    p.champion = champion(id, "Name " + id);
    for (auto& [s, f] : skills) {
        p.champion.skills.push_back(s);
        p.skills.push_back(s);
        p.frequency.push_back(f);
        // Each effect entry carries its skill and that skill's frequency, so passives added
        // through member() get a frequency as well, though their uses follow the trigger.
        for (const SkillEffect& e : s.effects) p.effects.push_back({s, e, f});
    }
    return p;
}

// With no trigger the passive counts as never used, which several cases rely on to get zero uses
// or zero reduction.
Skill passive(std::string name, std::vector<SkillEffect> effects, std::optional<PassiveTrigger> trigger = {}) {
    Skill s = skill(std::move(name), SkillTarget::selfOnly, std::move(effects));
    s.kind = SkillKind::passive;
    s.passiveTrigger = trigger;
    return s;
}

// A Team from team() holds spans into these vectors: members must be added before it is built, and
// edits to profiles or stats made later are seen by it.
struct Fixture {
    std::vector<Profile> profiles;
    std::vector<std::optional<EquippedStats>> stats;
    std::vector<double> turns;
    // Ultra Nightmare here, unlike the Team default of Nightmare, so accuracy is measured against
    // the harder reference unless a test sets otherwise.
    ClanBossDifficulty difficulty = ClanBossDifficulty::ultraNightmare;
    std::optional<Affinity> boss;
    std::vector<const Profile*> pointers;
    std::vector<EffectKindSet> kinds;

    void add(Profile p, std::optional<EquippedStats> s, double t) {
        profiles.push_back(std::move(p));
        stats.push_back(s);
        turns.push_back(t);
    }
    // With each member's effect kinds, as the assessor builds its teams: members without a
    // kind must be skipped without changing any measure.
    Team team() {
        pointers.clear();
        kinds.clear();
        for (const Profile& p : profiles) {
            pointers.push_back(&p);
            kinds.push_back(effectKindsOf(p));
        }
        // A null assumptions pointer makes every measure use the baseline assumptions.
        return Team{pointers, stats, turns, difficulty, boss, nullptr, kinds};
    }
};

// All cases use 2 turns per boss turn: a turn-start passive counts both turns, an on-hit passive
// 2/3 whatever the turns, an untriggered or revive passive 0 despite frequency 1, and an active
// skill 0.25 × 2 = 0.5.
TEST(ClanBossMeasures, UsesPerBossTurnFollowTheTriggerOrTheFrequency) {
    const struct {
        const char* name;
        Skill skill;
        double frequency;
        double expected;
    } cases[] = {
        {"turn start passive", passive("P", {}, PassiveTrigger::ownerTurnStart), 0, 2},
        {"on-hit passive", passive("P", {}, PassiveTrigger::hitReceived), 0, 2.0 / 3.0},
        {"untriggered passive", passive("P", {}), 1, 0},
        {"revive passive", passive("P", {}, PassiveTrigger::enemyReviveAttempt), 1, 0},
        {"active", skill("A", SkillTarget::enemySingle), 0.25, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The entry is skill, effect and frequency; the effect is left empty since uses depend
        // only on the trigger or frequency.
        EXPECT_DOUBLE_EQ(usesPerBossTurn({c.skill, {}, c.frequency}, 2.0), c.expected);
    }
}

// From the cases, ACC 125 lands half the time on Ultra Nightmare and 0.625 on Nightmare; the
// chance is capped at 1 before the 0.65 weakness factor, so ACC 300 weak on Nightmare gives
// exactly 0.65.
TEST(ClanBossMeasures, LandingChanceByAccuracyDifficultyAndAffinity) {
    const struct {
        const char* name;
        double accuracy;
        ClanBossDifficulty difficulty;
        std::optional<Affinity> boss;
        double expected;
    } cases[] = {
        {"ACC 300 on UNM", 300, ClanBossDifficulty::ultraNightmare, {}, 1},
        {"ACC 125 on UNM", 125, ClanBossDifficulty::ultraNightmare, {}, 0.5},
        {"ACC 125 on NM", 125, ClanBossDifficulty::nightmare, {}, 0.625},
        {"weak to a force boss", 125, ClanBossDifficulty::ultraNightmare, Affinity::force, 0.5 * 0.65},
        {"weak and capped", 300, ClanBossDifficulty::nightmare, Affinity::force, 0.65},
        {"void boss", 125, ClanBossDifficulty::ultraNightmare, Affinity::void_, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.difficulty = c.difficulty;
        f.boss = c.boss;
        f.add(member("m", {}), stats(20000, 1000, 200, c.accuracy), 1);   // a magic champion
        // A member without stats has no accuracy and so lands nothing.
        f.add(member("none", {}), std::nullopt, 1);
        EXPECT_DOUBLE_EQ(landingChance(f.team(), 0), c.expected);
        EXPECT_EQ(landingChance(f.team(), 1), 0);
    }
}

TEST(ClanBossMeasures, DebuffCoverageIsCappedAndStrongerSourcesFillTheFightFirst) {
    // Coverage 0.6 each: chance 1 × duration 2 × 0.3 uses × landing 1.
    Fixture f;
    f.add(member("weak", {{skill("A", SkillTarget::enemySingle, {fx(EffectKind::decreaseDef, {}, 30.0, 2)}), 0.3}}),
          stats(20000, 1000, 190, 250), 1);
    f.add(member("strong", {{skill("A", SkillTarget::enemyAll, {fx(EffectKind::decreaseDef, {}, 75.0, 2)}), 0.3}}),
          stats(20000, 1000, 190, 250), 1);
    // The two sources of 0.6 add to 1.2, which is capped at 1.
    EXPECT_DOUBLE_EQ(debuffCoverage(f.team(), EffectKind::decreaseDef), 1.0);
    // The 75 source fills its 0.6 of the boss's turns first at weight 1.25; the 30 source only
    // fills the remaining 0.4, at weight 0.5.
    EXPECT_DOUBLE_EQ(weightedDebuffCoverage(f.team(), EffectKind::decreaseDef), 0.6 * 1.25 + 0.4 * 0.5);

    // A debuff without duration counts one turn; the same buff without duration counts none.
    Fixture g;
    // Weaken without duration: 0.5 uses × 1 turn × landing 1 (ACC 250 on Ultra Nightmare) = 0.5.
    g.add(member("m", {{skill("A", SkillTarget::enemySingle, {fx(EffectKind::weaken)}), 0.5},
                       {skill("B", SkillTarget::allyAll, {fx(EffectKind::increaseAtk, {}, 50.0)}), 0.5}}),
          stats(20000, 1000, 190, 250), 1);
    EXPECT_DOUBLE_EQ(debuffCoverage(g.team(), EffectKind::weaken), 0.5);
    EXPECT_EQ(buffUptime(g.team(), EffectKind::increaseAtk, 0, false, 0), 0);
}

// The caster spends the SPD buff on its ally team; uptime is supply divided by the receiving
// member's turns, with those turns floored at 0.2.
TEST(ClanBossMeasures, BuffUptimeDividesBySlowMembersTurnsNoLowerThanAFifth) {
    Fixture f;
    f.add(member("caster", {{skill("S", SkillTarget::allyAll, {fx(EffectKind::increaseSpeed, {}, 30.0, 2)}), 0.05},
                            {skill("Self", SkillTarget::selfOnly, {fx(EffectKind::increaseDef, {}, 60.0, 2)}), 0.1}}),
          stats(20000, 1000, 190, 250), 1.0);
    f.add(member("slow", {}), stats(20000, 1000, 19, 250), 0.1);
    const Team team = f.team();
    // Supply 2 × 0.05 × 1 = 0.1 turns of buff per boss turn.
    EXPECT_DOUBLE_EQ(buffUptime(team, EffectKind::increaseSpeed, 0, false, 0), 0.1);
    // The slow member's 0.1 turns is raised to 0.2, so 0.1 / 0.2 = 0.5.
    EXPECT_DOUBLE_EQ(buffUptime(team, EffectKind::increaseSpeed, 1, false, 0), 0.5);     // / 0.2, not / 0.1
    // 0.1 − 0.5 would be negative, so the floor of 0.2 holds and the result stays 0.5.
    EXPECT_DOUBLE_EQ(buffUptime(team, EffectKind::increaseSpeed, 1, true, 0.5), 0.5);    // extension above its turns
    EXPECT_DOUBLE_EQ(buffUptime(team, EffectKind::increaseSpeed, 0, true, 0.5), 0.2);    // 0.1 / (1 - 0.5)
    // A self buff reaches its caster only.
    EXPECT_DOUBLE_EQ(strongestBuff(team, EffectKind::increaseDef, 0), 60);
    // The self DEF buff does not reach the slow member, so both its strength and uptime there are
    // 0.
    EXPECT_EQ(strongestBuff(team, EffectKind::increaseDef, 1), 0);
    EXPECT_EQ(buffUptime(team, EffectKind::increaseDef, 1, false, 0), 0);
}

// Only an untriggered passive with an amount below 100, no duration and no chance, aimed at
// allies, counts; the percentage is returned as a fraction, 15 giving 0.15.
TEST(ClanBossMeasures, DamageReductionCountsOnlyPermanentPassivesThatReachTheMember) {
    const struct {
        const char* name;
        Skill skill;
        double expected;
    } cases[] = {
        {"team passive", passive("Aegis", {fx(EffectKind::damageReduction, SkillTarget::allyAll, 15.0)}), 0.15},
        {"boss damage", passive("Aegis", {fx(EffectKind::bossDamageReduction, SkillTarget::allyAll, 20.0)}), 0.2},
        {"amount 100", passive("Aegis", {fx(EffectKind::damageReduction, SkillTarget::allyAll, 100.0)}), 0},
        {"no amount", passive("Aegis", {fx(EffectKind::damageReduction, SkillTarget::allyAll)}), 0},
        {"with duration", passive("Aegis", {fx(EffectKind::damageReduction, SkillTarget::allyAll, 15.0, 2)}), 0},
        {"triggered", passive("Aegis", {fx(EffectKind::damageReduction, SkillTarget::allyAll, 15.0)},
                              PassiveTrigger::hitReceived), 0},
        {"uncertain", passive("Aegis", {fx(EffectKind::damageReduction, SkillTarget::allyAll, 15.0, {}, 0.5)}), 0},
        {"another's self buff", passive("Aegis", {fx(EffectKind::damageReduction, SkillTarget::selfOnly, 15.0)}), 0},
        {"active skill", skill("Aegis", SkillTarget::allyAll, {fx(EffectKind::damageReduction, {}, 15.0)}), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        // Frequency 0 does not matter for passives; the measure is read on the other member, so
        // the self-target case shows a giver's self buff not reaching allies.
        f.add(member("giver", {{c.skill, 0}}), stats(20000, 1000, 190, 250), 1);
        f.add(member("other", {}), stats(20000, 1000, 190, 250), 1);
        EXPECT_DOUBLE_EQ(damageReduction(f.team(), 1), c.expected);
    }
}

TEST(ClanBossMeasures, DurabilityRetaliationAndSupplies) {
    Fixture f;
    Profile burner = member("burner", {{skill("Burn", SkillTarget::enemyAll, {fx(EffectKind::hpBurn, {}, {}, 3),
                                                                           fx(EffectKind::activateHpBurn, {}, 1.0)}),
                                        0.25}});
    burner.champion.traits = {SynergyTrait::burnRetaliation};
    f.add(burner, stats(45000, 3500, 190, 125), 2);
    f.add(member("rival", {{skill("Burn", SkillTarget::enemySingle, {fx(EffectKind::hpBurn, {}, {}, 2)}), 0.5}}),
          stats(90000, 3500, 190, 250), 1);
    f.add(member("support",
                 {{skill("Aid", SkillTarget::allyAll,
                         {fx(EffectKind::turnMeterBoost, {}, 15.0), fx(EffectKind::extendBuffs, {}, 1.0),
                          fx(EffectKind::heal, {}, 10.0), fx(EffectKind::allyCooldownReduction, {}, 1.0, {}, 0.5)}),
                   0.5}}),
          std::nullopt, 1.5);
    const Team team = f.team();
    const std::vector<double> reductions{0.0, 0.5, 0.0};
    // The burner with no reduction measures 1.0; the rival, with twice the HP and a 0.5 reduction,
    // exceeds the cap of 2.
    EXPECT_DOUBLE_EQ(durability(team, 0, reductions, 0), 1.0);
    EXPECT_DOUBLE_EQ(durability(team, 1, reductions, 0), 2.0);   // sqrt(4) capped at 2
    EXPECT_EQ(durability(team, 2, reductions, 0), 0);              // no stats
    // Own burn: landing 0.5 × 3 turns × 2 turns × 0.25 = 0.75; one competing burn of 0.5.
    EXPECT_DOUBLE_EQ(retaliationValue(team, 0), 0.75 * 3 / 1.5);
    // 0.25 frequency × 2 turns × activation amount 1 = 0.5.
    EXPECT_DOUBLE_EQ(teamSupply(team, Supply::burnActivation, 0), 0.5);
    // The support's 15% Turn Meter, 0.5 frequency and 1.5 turns give 0.1125 of a turn per boss
    // turn.
    EXPECT_DOUBLE_EQ(teamSupply(team, Supply::turnMeter, 2), 15 * 0.5 * 1.5 / 100);
    // Extension amount 1 × 0.5 × 1.5 = 0.75 turns of extension per boss turn.
    EXPECT_DOUBLE_EQ(teamSupply(team, Supply::buffExtension, 2), 0.75);
    EXPECT_DOUBLE_EQ(teamSupply(team, Supply::healing, 2), 0.75);
    // The cooldown reduction needs the member's SPD, which the stat-less support lacks, so it
    // supplies nothing.
    EXPECT_EQ(teamSupply(team, Supply::allyCooldownReduction, 2), 0);   // the profile has no SPD
}

// Landing is 0.5 here, ACC 125 on Ultra Nightmare; a 2.5% poison counts at half a 5% one, and the
// 0.5-chance effect is scaled by that chance.
TEST(ClanBossMeasures, PoisonPlacementWeighsAmountStacksAndLanding) {
    Fixture f;
    f.add(member("m", {{skill("A", SkillTarget::enemySingle, {fx(EffectKind::poison, {}, 2.5, 2)}), 0.5},
                       {skill("B", SkillTarget::enemyAll, {fx(EffectKind::poison, {}, {}, 1, 0.5)}), 0.5}}),
          stats(20000, 1000, 190, 125), 2);
    // Set on the effect entry before team() is built; fx cannot set stacks, and the entry's copy
    // is what the measure reads.
    f.profiles[0].effects[0].effect.stacks = 2;
    // A: 1 × 1 use × 2 turns × 2 stacks × 0.5 strength × 0.5 landing; B: 0.5 × 1 × 1 × 1 × 0.5 × 0.5.
    EXPECT_DOUBLE_EQ(poisonPlacement(f.team(), 0), 1.0 + 0.125);
}

// Member 0 is the caller and never receives its own ally attack; member d has no stats and so has
// no critical damage to rank by.
TEST(ClanBossMeasures, HighestCriticalDamageSharesTheLastPlacesAmongTies) {
    Fixture f;
    f.add(member("caller", {}), stats(20000, 1000, 190, 250, 300), 1);
    f.add(member("b", {}), stats(20000, 1000, 190, 250, 200), 1);
    f.add(member("a", {}), stats(20000, 1000, 190, 250, 250), 1);
    f.add(member("c", {}), stats(20000, 1000, 190, 250, 200), 1);
    f.add(member("d", {}), std::nullopt, 1);
    const Team team = f.team();
    auto weights = [&](AllyAttack::Selection selection, std::int64_t count) {
        return allyAttackWeights(team, 0, AllyAttack{selection, count, std::nullopt});
    };
    // Two places: a (250) takes the first outright; b and c tie at 200 for the second and each get
    // half of it.
    EXPECT_THAT(weights(AllyAttack::Selection::highestCriticalDamage, 2).weights, ElementsAre(0, 0.5, 1, 0.5, 0));
    // A count above the four candidates gives each of them a full weight, the stat-less member
    // included.
    EXPECT_THAT(weights(AllyAttack::Selection::highestCriticalDamage, 9).weights, ElementsAre(0, 1, 1, 1, 1));
    EXPECT_THAT(weights(AllyAttack::Selection::highestCriticalDamage, 0).weights, ElementsAre(0, 0, 0, 0, 0));
    const AllyAttackRecipients random = weights(AllyAttack::Selection::random, 1);
    // Random selection counts all four non-caller members as candidates, each weighted 1.
    EXPECT_THAT(random.weights, ElementsAre(0, 1, 1, 1, 1));
    EXPECT_EQ(random.candidates, 4u);

    f.profiles[2].champion.faction = Faction::knightsRevenant;
    const Team filtered = f.team();
    // Only the member of the required faction is a candidate, so it alone joins although the count
    // is 3.
    EXPECT_THAT(allyAttackWeights(filtered, 0, {AllyAttack::Selection::all, 3, Faction::knightsRevenant}).weights,
                ElementsAre(0, 0, 1, 0, 0));
}

// Both builds share static data revision 7, so the leader's captured auras apply and the catalogue
// aura does not.
TEST(ClanBossMeasures, ScopedStatsTakeCapturedAurasOnlyFromTheSameStaticData) {
    const EquippedStats own = stats(20000, 1000, 190, 100);
    Profile leader = member("leader", {});
    leader.champion.aura = Aura{AuraStat::accuracy, 40, AuraArea::all, {}, {}, {}};
    ClanBossBuild leaderBuild;
    leaderBuild.staticDataRevision = 7;
    leaderBuild.leaderAuras = std::vector<CapturedClanBossAura>{
        {{ChampionStat::criticalRate, 4294967296 / 10, true}, {}, {}, {}},        // +10 CRIT rate
        {{ChampionStat::hp, 4294967296 / 4, true}, {}, {}, {}},                 // +25% of base HP
        {{ChampionStat::speed, 4294967296 * 19, false}, std::int64_t{3}, {}, {}},   // +19 SPD, affinity 3 only
    };
    leader.champion.clanBossBuild = leaderBuild;
    Profile recipient = member("r", {});
    ClanBossBuild recipientBuild;
    recipientBuild.staticDataRevision = 7;
    recipientBuild.affinityID = 3;
    recipient.champion.clanBossBuild = recipientBuild;
    recipient.base = EquippedStats{8000.0, {}, {}, {}, {}, {}, {}, {}};

    const EquippedStats captured = scopedStats(own, recipient, leader);
    EXPECT_NEAR(*captured.criticalRate, 40, 1e-6);
    // 20000 own HP plus 25% of the 8000 base HP.
    EXPECT_DOUBLE_EQ(*captured.hp, 22000);
    // The SPD aura passes its affinity filter because the recipient's affinity is 3, giving 190 +
    // 19.
    EXPECT_NEAR(*captured.speed, 209, 1e-6);
    EXPECT_EQ(captured.accuracy, 100);   // the catalogue aura is not added on top

    recipient.champion.clanBossBuild->affinityID = 2;   // no captured aura passes its filters
    recipient.base.reset();
    // With affinity 2 the SPD aura is filtered out, and with no base stats the HP percentage
    // cannot be computed; the critical rate aura still applies.
    const EquippedStats filtered = scopedStats(own, recipient, leader);
    EXPECT_NEAR(*filtered.criticalRate, 40, 1e-6);
    EXPECT_EQ(filtered.hp, 20000);   // a percentage aura without base stats is skipped
    EXPECT_EQ(filtered.speed, 190);

    recipient.champion.clanBossBuild->staticDataRevision = 8;   // another revision: the catalogue aura
    // Revisions now differ, so the catalogue aura of +40 ACC over all areas is added: 100 + 40 =
    // 140.
    EXPECT_EQ(scopedStats(own, recipient, leader), (EquippedStats{20000.0, 3000.0, 1000.0, 190.0, 30.0, 50.0, 50.0, 140.0}));
    leader.champion.aura->stat = AuraStat::speed;
    // A catalogue SPD aura leaves the stats unchanged.
    EXPECT_EQ(scopedStats(own, recipient, leader), own);
    leader.champion.aura->stat = AuraStat::accuracy;
    leader.champion.aura->area = AuraArea::arena;
    // An aura limited to the arena does not cover all areas and is not applied.
    EXPECT_EQ(scopedStats(own, recipient, leader), own);
}

// The third member has no stats and 0 turns; survival holds one profile per member, only the first
// with a shield source, and the reductions are one per member.
TEST(ClanBossMeasures, ShieldAssessmentOfAGrowingShieldTeam) {
    Fixture f;
    f.add(member("shielder", {}), stats(45000, 3500, 190, 250), 1.2);
    f.add(member("grower", {}), stats(45000 / 4.0, 3500, 190, 250), 1.0);
    f.add(member("extender", {}), std::nullopt, 0);
    std::vector<ClanBossSurvival::Profile> survival(3);
    survival[0].shield = ClanBossSurvival::Source{"shielder", "S", "Shield", EffectKind::shield, 3, 2, 0};
    ClanBossSurvival::Plan plan{ClanBossSurvival::Plan::Kind::growingShields, {*survival[0].shield}};
    const std::vector<double> reductions{0.1, 0.2, 0.3};

    ClanBossShieldAssessment a = shieldAssessment(f.team(), plan, reductions, survival, 1.5, 2.0);
    // The plan names only the shielder as a source, and it has stats, so source stats count as
    // complete.
    EXPECT_EQ(a, (ClanBossShieldAssessment{0.75, 0.0, 1.2, true, 0.9}));   // the third member has no stats
    plan.sources.push_back({"extender", "E", "Extend", EffectKind::extendBuffs, 3, 0, 1});
    a = shieldAssessment(f.team(), plan, reductions, survival, 1.5, 2.0);
    // Adding the stat-less extender as a source makes the source stats incomplete.
    EXPECT_FALSE(a.sourceStatsComplete);

    f.stats[2] = stats(45000, 3500, 190, 250);
    // Once the extender has stats, the startup durability takes the 0.5 shown.
    EXPECT_DOUBLE_EQ(shieldAssessment(f.team(), plan, reductions, survival, 1.5, 2.0).startupDurability, 0.5);
}

}  // namespace clan_boss_team_measures_test
}  // namespace raid::ClanBossTeamScoring
