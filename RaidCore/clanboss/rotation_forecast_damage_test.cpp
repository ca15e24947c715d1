/*
 * Tests how the simulation forecasts a member's skill damage and the boss's attacks. Each test
 * builds an OutcomeState from member builds and a seed, wraps it in a Fight over a magic boss, and
 * sets statuses, HP and counters directly. It then calls forecastSkillDamage or forecastBossAttack
 * and reads back the credited damage, HP, statuses and generator state. Rolls are steered by
 * choosing a seed whose first draws fall in given ranges, so each case lists every draw the code
 * makes, in order; one draw more or less shifts all the later ones.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "clanboss/rotation_simulation.hpp"
#include "testing/rotation_fixtures.hpp"

namespace raid::ClanBossRotation {
namespace rotation_forecast_damage_test {

using namespace testing::rotation;

// The boss defense factor with nothing lowering the boss's defense.
const double kPlainDefense = 0.85 * std::exp(-1520.0 / 1500) + 0.15;

// The first seed whose first uniform draws fall in the given [low, high) ranges: a fight
// steered down one branch of its rolls without touching the generator.
std::uint64_t seedWithDraws(const std::vector<std::pair<double, double>>& ranges) {
    // Tries seeds from 1 upward, drawing one uniform value per range in order; all_of stops at the
    // first range missed. With no ranges all_of is true and seed 1 comes back at once, which the
    // unsteered cases rely on. The loop ends only when some seed matches every range.
    for (std::uint64_t seed = 1;; ++seed) {
        ClanBossOutcome::Random r{seed};
        if (std::all_of(ranges.begin(), ranges.end(), [&](const auto& range) {
                const double u = r.uniform();
                return u >= range.first && u < range.second;
            }))
            return seed;
    }
}

// Leaves every other Skill field at its default. A hit tuple reads ATK, DEF, HP and target-HP
// multipliers, then the hit count, as the combined-factors test spells out.
ClanBossFormulas::Skill hits(std::vector<ClanBossFormulas::Hit> h) {
    ClanBossFormulas::Skill s;
    s.hits = std::move(h);
    return s;
}

// Skill ID 101 maps to the build's only skill, so an A1 cast is credited under 101. HP 40000
// matches the starting HP DamageFight gives "m".
ClanBossOutcome::Build build(Affinity affinity, ClanBossFormulas::Skill a1, double criticalRate = 0) {
    ClanBossOutcome::Build b;
    b.affinity = affinity;
    b.stats.hp = 40000;
    b.stats.defense = 1000;
    b.stats.criticalRate = criticalRate;
    b.skillIDs = {101};
    b.skills = {std::move(a1)};
    return b;
}

// A magic boss fight with one member "m" (ATK 1000, C.DMG 50 %) at full HP.
struct DamageFight {
    // The fight receives &state, so state must already be built; member initialisation follows
    // declaration order.
    DamageFight(ClanBossOutcome::Build b, std::uint64_t seed = 1)
        : state({std::move(b)}, seed), fight(magicInput(), std::nullopt, {{"m", 40000}}, &state) {
        // Current HP equals starting HP, so "m" counts as being at full HP, which Heart of Glory
        // checks.
        fight.state(0).hp = 40000;
    }
    static Input magicInput() {
        Input in = input({member("m", 100)});
        in.affinity = Affinity::magic;
        return in;
    }
    // Returns 0 when nothing was credited to "m" or to that code.
    double credited(std::int64_t skill) {
        const auto copy = state.damage.find("m");
        if (copy == state.damage.end()) return 0;
        const auto it = copy->second.find(skill);
        return it == copy->second.end() ? 0 : it->second;
    }

    // Must stay declared before fight, because fight's constructor takes its address.
    OutcomeState state;
    Fight fight;
};

// The boss is magic, so a magic member is neutral, force is strong and spirit is weak. The neutral
// cases need no steering because a critical rate of 0 or 100 decides the roll whatever is drawn.
TEST(ForecastSkillDamage, RollsEachHitWithItsMultipliers) {
    const ClanBossFormulas::Skill oneHit = hits({{1.0, 0, 0, 0, 1}});
    const struct {
        const char* name;
        Affinity affinity;
        double criticalRate;
        std::vector<std::pair<double, double>> draws;   // steering of the rolls
        double multiplier;                                // of one plain hit
    } cases[] = {
        {"neutral, no critical chance", Affinity::magic, 0, {}, 1.0},
        {"neutral, always critical", Affinity::magic, 100, {}, 1.5},
        {"strong: 15 points of critical chance", Affinity::force, 0, {{0, 0.15}}, 1.5},
        {"strong, not critical, strong hit", Affinity::force, 0, {{0.15, 1}, {0, 0.5}}, 1.3},
        {"strong, not critical, plain hit", Affinity::force, 0, {{0.15, 1}, {0.5, 1}}, 1.0},
        {"weak: a weak hit", Affinity::spirit, 100, {{0, 0.35}}, 0.7 * 0.8},
        {"weak: a normal hit still takes 0.8", Affinity::spirit, 100, {{0.35, 1}}, 1.5 * 0.8},
    };
    // Strong member: a first draw below 0.15 is a critical hit even at a 0 % rate; otherwise a
    // second draw below 0.5 gives a 1.3 strong hit. Weak member: a first draw below 0.35 gives a
    // 0.7 weak hit with no critical. Every weak-member hit keeps the 0.8 factor, e.g. 1.5 × 0.8 =
    // 1.2 for a normal critical hit.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DamageFight f(build(c.affinity, oneHit, c.criticalRate), seedWithDraws(c.draws));
        // The return value is true only when every hit was weak; with one hit that is the 0.7 ×
        // 0.8 case.
        const bool weakOnly = f.fight.sim.forecastSkillDamage(0, "a1", false);
        EXPECT_EQ(weakOnly, c.multiplier == 0.7 * 0.8);
        // Multiplier × ATK 1000 × defense factor, e.g. 1.3 × 1000 × kPlainDefense for the strong
        // hit.
        EXPECT_NEAR(f.credited(101), c.multiplier * 1000 * kPlainDefense, 1e-9);
    }
}

// The defense input is 1520 × 0.5 (Decrease DEF) × 0.9 (destroyed) × 0.8 (ignore DEF) = 547.2. The
// base per hit is 500 + 0.2 × 1300 + 4000 + 75000 = 79760; the DEF term uses 1000 raised by the 30
// Increase DEF. That base is then multiplied by 2 hits, the 1.14 damage bonus, the 1.25 from
// Weaken, and 0.75.
TEST(ForecastSkillDamage, BaseAndFactorsCombine) {
    // 0.5 ATK + 0.2 DEF + 0.1 HP + a target-HP hit, twice; Weaken 25, Decrease DEF 50,
    // 10 % of the defense destroyed, a 20 % ignore-DEF build, a counterattack.
    ClanBossOutcome::Build b = build(Affinity::magic, hits({{0.5, 0.2, 0.1, 0.01, 2}}));
    b.ignoreDefense = 0.2;
    b.damageBonus = 0.14;
    DamageFight f(b);
    f.fight.sim.bossStatuses = {{StatusKind::weaken, 2, 25, "skill"}, {StatusKind::decreaseDefense, 2, 50, "skill"}};
    f.state.destroyedBossDefense = 0.1;
    f.fight.give(0, status(StatusKind::increaseDefense, 2, 30));
    // The third argument flags the cast as a counterattack, which the expected value pays as the
    // 0.75 factor.
    f.fight.sim.forecastSkillDamage(0, "a1", true);

    const double defense = 0.85 * std::exp(-0.5 * 0.9 * 1520 * 0.8 / 1500) + 0.15;
    const double base = 0.5 * 1000 + 0.2 * 1000 * 1.3 + 0.1 * 40000 + 75000;
    EXPECT_NEAR(f.credited(101), 2 * 1.14 * 1.25 * defense * base * 0.75, 1e-6);
}

TEST(ForecastSkillDamage, MasteryAndBuildBonuses) {
    const ClanBossFormulas::Skill oneHit = hits({{1.0, 0, 0, 0, 1}});
    {
        SCOPED_TRACE("Methodical: nothing on the first A1, +0.1 from the sixth on");
        ClanBossOutcome::Build b = build(Affinity::magic, oneHit);
        b.methodical = true;
        DamageFight f(b);
        f.fight.sim.forecastSkillDamage(0, "a1", false);
        EXPECT_NEAR(f.credited(101), 1000 * kPlainDefense, 1e-9);
        f.state.damage.clear();
        // Five earlier default-skill uses make this cast the sixth, the first one to get +0.1; the
        // cast then raises the count to 6.
        f.state.defaultSkillUses[0] = 5;
        f.fight.sim.forecastSkillDamage(0, "a1", false);
        EXPECT_NEAR(f.credited(101), 1.1 * 1000 * kPlainDefense, 1e-9);
        EXPECT_EQ(f.state.defaultSkillUses[0], 6);
    }
    {
        SCOPED_TRACE("Heart of Glory: +0.05 at full HP, nothing without a starting HP");
        ClanBossOutcome::Build b = build(Affinity::magic, oneHit);
        b.heartOfGlory = true;
        DamageFight full(b);
        full.fight.sim.forecastSkillDamage(0, "a1", false);
        EXPECT_NEAR(full.credited(101), 1.05 * 1000 * kPlainDefense, 1e-9);
        DamageFight unknown(b);
        // With no starting HP recorded, full HP cannot be judged, so no bonus is paid.
        unknown.fight.sim.startingHPByCopy.clear();
        unknown.fight.sim.forecastSkillDamage(0, "a1", false);
        EXPECT_NEAR(unknown.credited(101), 1000 * kPlainDefense, 1e-9);
    }
    {
        SCOPED_TRACE("Giant Slayer and Warmaster credit their own codes; Warmaster once per turn");
        ClanBossOutcome::Build b = build(Affinity::magic, oneHit);
        b.giantSlayer = true;
        b.warmaster = true;
        // crit roll, Giant Slayer roll, Warmaster roll
        DamageFight f(b, seedWithDraws({{0, 1}, {0, 0.3}, {0, 0.6}}));
        // The crit draw is taken even at a 0 % rate, so the seed steers it with the full range to
        // keep the Giant Slayer and Warmaster draws aligned.
        f.fight.sim.forecastSkillDamage(0, "a1", false);
        // Both passives are paid the target-HP amount, 75000 × kPlainDefense, each under its own
        // code.
        EXPECT_NEAR(f.credited(500163), kPlainDefense * 75000, 1e-9);
        EXPECT_NEAR(f.credited(500161), kPlainDefense * 75000, 1e-9);
        // Each draw moves the state by the same fixed step, so the difference counts draws. Two
        // steps mean Warmaster, already paid this turn, drew nothing.
        const std::uint64_t before = f.state.random.state;
        f.fight.sim.forecastSkillDamage(0, "a1", false);   // same turn: one crit and one Giant Slayer draw
        EXPECT_EQ(f.state.random.state, before + 2 * 0x9E3779B97F4A7C15ull);
    }
}

TEST(ForecastSkillDamage, SideEffectsOfTheCast) {
    ClanBossFormulas::Skill skill = hits({{1.0, 0, 0, 0, 3}});
    skill.destroyDefense = 0.05;
    skill.lifesteal = 0.3;
    {
        SCOPED_TRACE("Destroy DEF stops at 0.3; lifesteal stops at the starting HP");
        DamageFight f(build(Affinity::magic, skill));
        // Starting at 0.2, adding 0.05 for each of the three hits would reach 0.35; the total is
        // held at 0.3.
        f.state.destroyedBossDefense = 0.2;
        // 100 below the starting HP, so lifesteal can heal only those 100.
        f.fight.state(0).hp = 39900;
        f.fight.sim.forecastSkillDamage(0, "a1", false);
        EXPECT_EQ(f.state.destroyedBossDefense, 0.3);
        EXPECT_EQ(f.fight.state(0).hp, 40000);
    }
    {
        SCOPED_TRACE("all hits weak: no Destroy DEF, no Smite");
        ClanBossOutcome::Build b = build(Affinity::spirit, skill);
        b.brimstoneChance = 1.0;
        // All three hits draw below 0.35, so each is a weak hit and takes no crit draw.
        DamageFight f(b, seedWithDraws({{0, 0.35}, {0, 0.35}, {0, 0.35}}));
        EXPECT_TRUE(f.fight.sim.forecastSkillDamage(0, "a1", false));
        EXPECT_EQ(f.state.destroyedBossDefense, 0);
        EXPECT_FALSE(f.state.smite);
    }
    {
        SCOPED_TRACE("Brimstone and buff steal");
        ClanBossOutcome::Build b = build(Affinity::magic, skill);
        b.brimstoneChance = 1.0;
        b.buffStealChance = 1.0;
        DamageFight f(b);
        // Buff steal removes the boss's Increase ATK and leaves its Weaken in place.
        f.fight.sim.bossStatuses = {{StatusKind::increaseAttack, 2, 25, "skill"}, {StatusKind::weaken, 2, 25, "skill"}};
        f.fight.sim.forecastSkillDamage(0, "a1", false);
        ASSERT_TRUE(f.state.smite);
        EXPECT_EQ(f.state.smite->remaining, 2);
        ASSERT_EQ(f.fight.sim.bossStatuses.size(), 1u);
        EXPECT_EQ(f.fight.sim.bossStatuses[0].kind, StatusKind::weaken);
    }
    {
        SCOPED_TRACE("a skill without hits: false and nothing drawn or credited");
        ClanBossOutcome::Build b = build(Affinity::magic, hits({}));
        b.buffStealChance = 1.0;
        DamageFight f(b, 7);
        f.fight.sim.bossStatuses = {{StatusKind::increaseAttack, 2, 25, "skill"}};
        // An empty hit list returns before any draw, so buff steal does not run even at chance 1.
        EXPECT_FALSE(f.fight.sim.forecastSkillDamage(0, "a1", false));
        // The generator state starts equal to the seed, so 7 means no draw was made.
        EXPECT_EQ(f.state.random.state, 7u);
        EXPECT_TRUE(f.state.damage.empty());
        EXPECT_EQ(f.fight.sim.bossStatuses.size(), 1u);
    }
}

// A magic boss against members "a" and "b" of 10000 HP (defense 0 unless set).
struct BossFight {
    // The input always lists "a" and "b" with a starting HP of 10000. Builds map to them by index;
    // some tests pass only the build for "a" and set "b" to 0 HP.
    BossFight(std::vector<ClanBossOutcome::Build> b, std::uint64_t seed = 1)
        : state(std::move(b), seed), fight(magicInput(), std::nullopt, {{"a", 10000}, {"b", 10000}}, &state) {
        fight.state(0).hp = 10000;
        fight.state(1).hp = 10000;
    }
    static Input magicInput() {
        Input in = input({member("a", 100), member("b", 100)});
        in.affinity = Affinity::magic;
        return in;
    }
    // Void affinity leaves each boss hit only a crit roll to steer; DEF and RES start at 0 for
    // tests to raise.
    static ClanBossOutcome::Build plain(Affinity affinity = Affinity::void_) {
        ClanBossOutcome::Build b;
        b.affinity = affinity;
        b.stats.hp = 10000;
        b.stats.defense = 0;
        b.stats.resistance = 0;
        b.skillIDs = {101};
        b.skills = {hits({{1.0, 0, 0, 0, 1}})};
        return b;
    }
    double hp(int m) { return *fight.state(m).hp; }

    OutcomeState state;
    Fight fight;
};

// The attack is named explicitly, so the boss turn changes only the factor. At turn 20: 0.1 damage
// taken × 9.5 × 10000 × 0.2 = 1900 HP lost by "a".
TEST(ForecastBossAttack, StunGrowsWithTheBossTurn) {
    // The stun hits the first pick with 20 % of its starting HP times the attack factor.
    const struct { std::int64_t bossTurn; double factor; } cases[] = {{9, 1}, {10, 1.75}, {20, 9.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bossTurn);
        ClanBossOutcome::Build a = BossFight::plain();
        a.damageTaken = 0.1;
        BossFight f({a, BossFight::plain()});
        f.fight.state(0).hp = 9999;   // the lower HP fraction is the pick
        f.fight.sim.bossTurn = c.bossTurn;
        f.fight.sim.forecastBossAttack("stun");
        EXPECT_NEAR(9999 - f.hp(0), 0.1 * c.factor * 10000 * 0.2, 1e-9);
        EXPECT_EQ(f.hp(1), 10000);
        EXPECT_TRUE(f.fight.state(0).has(StatusKind::stun));
        EXPECT_EQ(f.state.bossHitsTaken[0], 1);
    }
}

// Block Debuffs stops the stun, and Intercept keeps its 2. Without Block Debuffs, the single
// Intercept absorbs the stun and is then removed.
TEST(ForecastBossAttack, StunIsBlockedOrIntercepted) {
    BossFight blocked({BossFight::plain(), BossFight::plain()});
    blocked.fight.give(0, status(StatusKind::blockDebuffs, 1));
    blocked.fight.give(0, status(StatusKind::intercept, 2));
    blocked.fight.state(1).hp = 10000;
    // 5000 of 10000 is the lower HP fraction, so "a" is the stun's pick.
    blocked.fight.state(0).hp = 5000;
    blocked.fight.sim.bossTurn = 3;
    blocked.fight.sim.forecastBossAttack("stun");
    EXPECT_FALSE(blocked.fight.state(0).has(StatusKind::stun));
    EXPECT_EQ(blocked.fight.statuses(0)[1].remaining, 2);   // Intercept kept

    BossFight intercepted({BossFight::plain(), BossFight::plain()});
    intercepted.fight.give(0, status(StatusKind::intercept, 1));
    intercepted.fight.state(0).hp = 5000;
    intercepted.fight.sim.bossTurn = 3;
    intercepted.fight.sim.forecastBossAttack("stun");
    EXPECT_FALSE(intercepted.fight.state(0).has(StatusKind::stun));
    EXPECT_FALSE(intercepted.fight.state(0).has(StatusKind::intercept));   // its last stack spent
}

// Only "a" is hit, four times. Both one-turn boss statuses are ticked off before the hits, so
// neither the 25 nor the 15 enters perHit.
TEST(ForecastBossAttack, AreaHitsAndDelayDeath) {
    // A void target: each hit rolls only for a critical hit (15 %). Steer four plain hits.
    ClanBossOutcome::Build a = BossFight::plain();
    a.delayDeath = true;
    a.stats.defense = 1500;
    BossFight f({a}, seedWithDraws({{0.15, 1}, {0.15, 1}, {0.15, 1}, {0.15, 1}}));
    f.fight.state(1).hp = 0;   // "b" has fallen: no hits, no draws
    f.state.bossHitsTaken[0] = 7;
    f.fight.state(0).hp = 1e6;
    f.fight.sim.bossTurn = 1;
    f.fight.sim.bossStatuses = {{StatusKind::increaseAttack, 1, 25, "skill"}, {StatusKind::decreaseAttack, 1, 15, "skill"}};
    f.fight.sim.forecastBossAttack("aoe1");
    // exp(-1) is the defense term for DEF 1500 over 1500.
    const double perHit = (0.85 * std::exp(-1.0) + 0.15) * 6993 * 1.10;
    // hits 8 and 9 to 11: 7 × 0.75 % less, then 8 × 0.75 % less
    EXPECT_NEAR(1e6 - f.hp(0), perHit * ((1 - 0.0525) + 3 * 0.94), 1e-6);
    EXPECT_EQ(f.state.bossHitsTaken[0], 11);
    // the tick removed both one-turn statuses, then AoE 1 placed its attack buff
    ASSERT_EQ(f.fight.sim.bossStatuses.size(), 1u);
    EXPECT_EQ(f.fight.sim.bossStatuses[0].kind, StatusKind::increaseAttack);
    EXPECT_EQ(f.fight.sim.bossStatuses[0].remaining, 2);
}

TEST(ForecastBossAttack, DecreaseAccuracyMissesACopyWhoseLastHitWasWeak) {
    // A force target is strong: each hit first rolls for a weak hit. Then one draw for the
    // Decrease ACC (about 97 % at 0 RES) unless the last hit was weak.
    BossFight weakLast({BossFight::plain(Affinity::force)}, seedWithDraws({{0.35, 1}, {0, 1}, {0, 0.35}}));
    weakLast.fight.state(0).hp = 1e6;
    weakLast.fight.state(1).hp = 0;
    weakLast.fight.sim.bossTurn = 2;
    weakLast.fight.sim.forecastBossAttack("aoe2");
    EXPECT_FALSE(weakLast.fight.state(0).has(StatusKind::decreaseAccuracy));

    // Two normal hits, each with a crit draw, then a Decrease ACC draw below 0.9 that lands.
    BossFight normal({BossFight::plain(Affinity::force)}, seedWithDraws({{0.35, 1}, {0, 1}, {0.35, 1}, {0, 1}, {0, 0.9}}));
    normal.fight.state(0).hp = 1e6;
    normal.fight.state(1).hp = 0;
    normal.fight.sim.bossTurn = 2;
    normal.fight.sim.forecastBossAttack("aoe2");
    EXPECT_TRUE(normal.fight.state(0).has(StatusKind::decreaseAccuracy));
}

TEST(ForecastBossAttack, CreditsBurnSmiteAndEmptyTurns) {
    {
        SCOPED_TRACE("a pending Smite pays on AoE 2, HP Burn on every attack");
        BossFight f({BossFight::plain(), BossFight::plain()});
        // As the checks show, the Smite is paid to member 1 ("b") and has two turns left. The
        // Burn's owner is member 0 ("a") and it is credited under code 4242 while the boss carries
        // HP Burn.
        f.state.smite = OutcomeState::Smite{1, 2};
        f.state.burn = OutcomeState::Burn{0, 4242};
        f.fight.sim.bossStatuses = {{StatusKind::hpBurn, 3, 0, "skill"}};
        f.fight.sim.bossTurn = 2;
        f.fight.sim.forecastBossAttack("aoe2");
        EXPECT_EQ(f.state.damage["b"][600190], 250000);
        EXPECT_EQ(f.state.damage["a"][4242], 75000);
        EXPECT_FALSE(f.state.smite);
    }
    {
        SCOPED_TRACE("a Smite reaching AoE 1 with one turn left expires unpaid");
        BossFight f({BossFight::plain(), BossFight::plain()});
        // With one turn left at AoE 1, the Smite runs out before AoE 2 can pay it.
        f.state.smite = OutcomeState::Smite{1, 1};
        f.fight.sim.bossTurn = 4;
        f.fight.sim.forecastBossAttack("aoe1");
        EXPECT_TRUE(f.state.damage.empty());
        EXPECT_FALSE(f.state.smite);
    }
    {
        SCOPED_TRACE("nobody living: the tick and the AoE 1 buff still happen");
        BossFight f({BossFight::plain(), BossFight::plain()});
        f.fight.state(0).hp = 0;
        f.fight.state(1).hp = 0;
        f.fight.sim.bossStatuses = {{StatusKind::weaken, 1, 25, "skill"}};
        f.fight.sim.bossTurn = 7;
        // The one-turn Weaken is ticked off and replaced by AoE 1's Increase ATK.
        f.fight.sim.forecastBossAttack("aoe1");
        ASSERT_EQ(f.fight.sim.bossStatuses.size(), 1u);
        EXPECT_EQ(f.fight.sim.bossStatuses[0].kind, StatusKind::increaseAttack);
    }
}

TEST(ForecastBossAttack, ExpiringDebuffMayFillItsOwnersMeterWithArcaneCelerity) {
    ClanBossOutcome::Build a = BossFight::plain();
    a.arcaneCelerity = true;
    // the stun on "b" (lower HP) draws nothing; then the Arcane Celerity roll
    BossFight f({a, BossFight::plain()}, seedWithDraws({{0, 0.3}}));
    f.fight.state(1).hp = 5000;
    f.fight.sim.bossStatuses = {{StatusKind::decreaseDefense, 1, 30, "skill"}};
    // Member 0 owns the one-turn Decrease DEF, so its expiry on this boss turn is what triggers
    // the roll.
    f.state.debuffOwner[StatusKind::decreaseDefense] = 0;
    f.fight.sim.bossTurn = 3;
    f.fight.sim.forecastBossAttack("stun");
    EXPECT_DOUBLE_EQ(f.fight.state(0).meter.percent(), 10);
    // Expiry removes both the status and its owner record.
    EXPECT_TRUE(f.state.debuffOwner.empty());
    EXPECT_TRUE(f.fight.sim.bossStatuses.empty());
}

}  // namespace rotation_forecast_damage_test
}  // namespace raid::ClanBossRotation
