/*
 * Tests the shield scenario check and the boss-hit replay that uses it. ReplaySetup builds a
 * scenario that passes validate. The table test applies one change per case and expects either the
 * exact sentence of the rule it breaks or no throw. The replay tests either drive a Fight through
 * applyBossHits directly or run the full simulate, checking how shields soak damage, where the
 * replay stops after a death, and how a forecast run differs from a recorded one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "account/account_snapshot_error.hpp"
#include "clanboss/rotation_simulation.hpp"
#include "testing/rotation_fixtures.hpp"

namespace raid::ClanBossRotation {
namespace shield_scenario_test {

using namespace testing::rotation;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

using HPMap = std::map<std::string, double>;

// Messages are compared with StrEq, so these must match the sentences in validate character for
// character.
const char* const kInvalid = "Invalid shield scenario or starting HP.";
const char* const kCapacities =
    "Supply capacities for shield skills without a reviewed formula. Put starting shields in the scenario.";
const char* const kGrowth = "Supply a growth percentage for shield growth without a reviewed formula.";

// Two members; "a" casts an unreviewed team shield (A2) and a reviewed self shield (A3);
// the boss stuns "b". Four boss turns, every row filled.
struct ReplaySetup {
    Input in;
    ShieldScenario scenario;
    // Starting HP for exactly the two members, as validate requires.
    HPMap hp = {{"a", 30000}, {"b", 40000}};

    ReplaySetup() {
        // A3's shield has shieldScaling and so needs no capacity; A2's shield has none, which is
        // why a2 gets 5000 in skillShieldHPByCaster below.
        Effect reviewed = place(Target::selfOnly, status(StatusKind::shield, 2));
        reviewed.shieldScaling = ShieldScaling{ShieldStat::maxHP, 0.2};
        Effect grow = effect(Operation::growShields, Target::allAllies);
        // Because this effect carries its own percentage, growth passes even though the scenario
        // leaves growthPercent empty.
        grow.growthPercentPerExtendedTurn = 5;
        in = input({member("a", 100, {skill("a1", 0, {grow}), skill("a2", 3, {place(Target::allAllies, status(StatusKind::shield, 2))}),
                                      skill("a3", 3, {reviewed})}),
                    member("b", 100)},
                   4);
        // Makes boss turn 3 a stun turn whose row may name only b.
        in.stunTargetID = "b";
        scenario.skillShieldHPByCaster = {{"a", {{"a2", 5000}}}};
        scenario.shieldHPCap = 100000;
        // Index 2 is boss turn 3, the stun turn, so it names only b; the other rows name both
        // members, zeros included.
        scenario.incomingDamage = {{{"a", 1}, {"b", 2}}, {{"a", 0}, {"b", 0}}, {{"b", 3}}, {{"a", 4}, {"b", 5}}};
        scenario.evidence = "Measured on stage 6.";
    }
};

TEST(ShieldScenarioCheck, RefusesEachRuleWithItsSentence) {
    // Notable edges: 4094 'e' plus 'é', two bytes in UTF-8, makes exactly 4096 bytes and passes,
    // while one more byte fails. A capacity for the scaled A3 is accepted because only a shield
    // action is required. Adding a to the turn-3 row fails on size.
    const struct {
        const char* name;
        void (*change)(ReplaySetup&);
        const char* sentence;   // nullptr: still valid
    } cases[] = {
        {"HP of a stranger", [](ReplaySetup& s) { s.hp["c"] = 1000; }, kInvalid},
        {"HP missing", [](ReplaySetup& s) { s.hp.erase("b"); }, kInvalid},
        {"HP 1 and 1e12, cap 1e12", [](ReplaySetup& s) { s.hp = {{"a", 1}, {"b", 1e12}}; s.scenario.shieldHPCap = 1e12; }, nullptr},
        {"HP 0.5", [](ReplaySetup& s) { s.hp["a"] = 0.5; }, kInvalid},
        {"HP above 1e12", [](ReplaySetup& s) { s.hp["a"] = 1e12 + 1; }, kInvalid},
        {"cap 0.5", [](ReplaySetup& s) { s.scenario.shieldHPCap = 0.5; }, kInvalid},
        {"growth 0 and 100", [](ReplaySetup& s) { s.scenario.growthPercent = 100; }, nullptr},
        {"growth 100.5", [](ReplaySetup& s) { s.scenario.growthPercent = 100.5; }, kInvalid},
        {"evidence of white space", [](ReplaySetup& s) { s.scenario.evidence = " \r\n "; }, kInvalid},
        {"evidence of 4096 bytes", [](ReplaySetup& s) { s.scenario.evidence = std::string(4094, 'e') + "é"; }, nullptr},
        {"evidence of 4097 bytes", [](ReplaySetup& s) { s.scenario.evidence = std::string(4095, 'e') + "é"; }, kInvalid},
        {"opening shield of a stranger", [](ReplaySetup& s) { s.scenario.openingShieldsByCopy = std::map<std::string, ShieldScenario::OpeningShield>{{"c", {100, 3}}}; }, kInvalid},
        {"opening shield at the cap for 1000 turns", [](ReplaySetup& s) { s.scenario.openingShieldsByCopy = std::map<std::string, ShieldScenario::OpeningShield>{{"a", {100000, 1000}}}; }, nullptr},
        {"opening shield above the cap", [](ReplaySetup& s) { s.scenario.openingShieldsByCopy = std::map<std::string, ShieldScenario::OpeningShield>{{"a", {100001, 3}}}; }, kInvalid},
        {"opening shield of 0 turns", [](ReplaySetup& s) { s.scenario.openingShieldsByCopy = std::map<std::string, ShieldScenario::OpeningShield>{{"a", {100, 0}}}; }, kInvalid},
        {"capacities of a stranger", [](ReplaySetup& s) { s.scenario.skillShieldHPByCaster["c"] = {}; }, kInvalid},
        {"growth without its formula", [](ReplaySetup& s) { s.in.members[0].actions[0].effects[0].growthPercentPerExtendedTurn.reset(); }, kGrowth},
        {"growth without its formula but a percentage", [](ReplaySetup& s) { s.in.members[0].actions[0].effects[0].growthPercentPerExtendedTurn.reset(); s.scenario.growthPercent = 0; }, nullptr},
        {"a starting shield among the statuses", [](ReplaySetup& s) { s.in.members[1].initialStatuses = {status(StatusKind::shield, 2)}; }, kCapacities},
        {"unreviewed shield without capacity", [](ReplaySetup& s) { s.scenario.skillShieldHPByCaster.clear(); }, kCapacities},
        {"capacity for a skill without shield", [](ReplaySetup& s) { s.scenario.skillShieldHPByCaster["a"]["a1"] = 100; }, kCapacities},
        {"capacity for a reviewed shield", [](ReplaySetup& s) { s.scenario.skillShieldHPByCaster["a"]["a3"] = 100; }, nullptr},
        {"capacity above the cap", [](ReplaySetup& s) { s.scenario.skillShieldHPByCaster["a"]["a2"] = 100001; }, kCapacities},
        {"shield of another source", [](ReplaySetup& s) { s.in.members[0].actions[2].effects[0].status->source = "set"; }, kCapacities},
        {"a row missing", [](ReplaySetup& s) { s.scenario.incomingDamage.pop_back(); }, "Supply a damage row for every requested boss turn."},
        {"stun row naming everyone", [](ReplaySetup& s) { s.scenario.incomingDamage[2]["a"] = 0; }, "Boss turn 3 requires explicit net damage for each target, including zero when applicable."},
        {"stun row without a stun target", [](ReplaySetup& s) { s.in.stunTargetID.reset(); }, "Boss turn 3 requires explicit net damage for each target, including zero when applicable."},
        {"negative damage", [](ReplaySetup& s) { s.scenario.incomingDamage[3]["b"] = -1; }, "Boss turn 4 requires explicit net damage for each target, including zero when applicable."},
        {"AoE row missing a member", [](ReplaySetup& s) { s.scenario.incomingDamage[0].erase("b"); }, "Boss turn 1 requires explicit net damage for each target, including zero when applicable."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReplaySetup s;
        // Asserting the untouched setup first means a failure can only come from the case's own
        // change.
        ASSERT_NO_THROW(s.scenario.validate(s.in, s.hp));
        c.change(s);
        if (c.sentence)
            EXPECT_THAT([&] { s.scenario.validate(s.in, s.hp); }, ThrowsMessage<AccountSnapshotError>(StrEq(c.sentence)));
        else
            EXPECT_NO_THROW(s.scenario.validate(s.in, s.hp));
    }
}

TEST(ShieldReplay, ShieldsSoakInListedOrderThenHP) {
    ShieldScenario scenario;
    scenario.shieldHPCap = 1e6;
    // Four members but HP only for a, b and c, so d stays outside the replay.
    Fight f(input({member("a", 100), member("b", 100), member("c", 100), member("d", 100)}), scenario,
            {{"a", 10000}, {"b", 10000}, {"c", 10000}});
    // Shields soak in the order given: a's 6000 empties the 3000 artifact shield and takes 3000 of
    // the 5000 skill shield, leaving 2000 and HP untouched.
    f.give(0, status(StatusKind::shield, 2, 0, "artifact"), 3000);
    f.give(0, status(StatusKind::shield, 2, 0, "skill"), 5000);
    // b takes 20000: magma 4000 and skill 1000 absorb 5000, and the remaining 15000 exceeds its
    // 10000 HP, so it drops to 0 and the hit records 4000 magma damage returned.
    f.give(1, status(StatusKind::magmaShield, 2, 0, "magma"), 4000);
    f.give(1, status(StatusKind::shield, 2, 0, "skill"), 1000);
    // c's 2000 shield meets exactly 2000 damage, leaving HP at 10000 and no status behind.
    f.give(2, status(StatusKind::shield, 2, 0, "skill"), 2000);
    std::vector<std::string> notes;
    // This boss turn is the one recorded as the first death.
    f.sim.bossTurn = 1;
    f.sim.applyBossHits({{"a", 6000}, {"b", 20000}, {"c", 2000}, {"d", 500}}, notes);

    ASSERT_EQ(f.sim.resolvedAttacks.size(), 1u);
    const auto& hits = f.sim.resolvedAttacks[0].hits;
    ASSERT_EQ(hits.size(), 3u);   // "d" has no HP: never hit
    // shieldHPAfter lists only shields still standing, so the emptied artifact shield is absent.
    EXPECT_EQ(hits[0], (ShieldReplay::Hit{"a", 6000, {{"artifact", 3000}, {"skill", 5000}}, {{"skill", 2000}}, 10000, 10000, {}}));
    EXPECT_EQ(hits[1], (ShieldReplay::Hit{"b", 20000, {{"magma", 4000}, {"skill", 1000}}, {}, 10000, 0, 4000}));
    EXPECT_EQ(hits[2], (ShieldReplay::Hit{"c", 2000, {{"skill", 2000}}, {}, 10000, 10000, {}}));
    EXPECT_THAT(f.statuses(2), ::testing::IsEmpty());   // used up exactly: removed
    EXPECT_EQ(f.sim.firstDeathBossTurn, 1);
    EXPECT_THAT(notes, ElementsAre("Modeled death: B."));
}

TEST(ShieldReplay, TheReplayStopsAfterTheFirstDeath) {
    ReplaySetup s;
    // 90000 on boss turn 4 kills a, so the rows for turns 5 and 6 added below are never replayed.
    s.scenario.incomingDamage[3] = {{"a", 90000}, {"b", 0}};
    // The horizon grows to six turns with two matching rows, keeping the row count valid; row 6
    // falls on a stun turn and names only b.
    s.in.bossTurns = 6;
    s.scenario.incomingDamage.push_back({{"a", 0}, {"b", 0}});
    s.scenario.incomingDamage.push_back({{"b", 0}});
    const Report report = simulate(s.in, s.scenario, s.hp);
    EXPECT_EQ(report.modelVersion, "unm-shield-replay-12");
    // The replay completes four boss turns, and the stop is warned about as a death rather than as
    // the bounded turn limit.
    EXPECT_EQ(report.completedBossTurns, 4);
    EXPECT_EQ(report.events.back().actorID, "boss");
    EXPECT_THAT(report.events.back().notes, Contains("Modeled death: A."));
    EXPECT_THAT(report.warnings, Contains("Shield replay stopped at the first death on boss turn 4."));
    EXPECT_THAT(report.warnings,
                Not(Contains("Simulation stopped at its bounded turn/tick limit before the requested horizon.")));
    ASSERT_TRUE(report.shieldReplay.has_value());
    EXPECT_EQ(report.shieldReplay->firstDeathBossTurn, 4);
    EXPECT_EQ(report.shieldReplay->attacks.size(), 4u);
    EXPECT_EQ(report.shieldReplay->validationStatus, "unvalidated_shield_scenario");
    EXPECT_EQ(report.assumptions, reportAssumptions(true));
    ASSERT_TRUE(report.events.back().states[0].shieldHPBySource.has_value());

    // Without b's HP the scenario check fails with its general sentence.
    s.hp.erase("b");
    EXPECT_THAT([&] { simulate(s.in, s.scenario, s.hp); }, ThrowsMessage<AccountSnapshotError>(StrEq(kInvalid)));
    s.in.bossTurns = 0;   // the input check runs first
    // The scenario is now also invalid, yet only the input sentence appears.
    EXPECT_THAT([&] { simulate(s.in, s.scenario, s.hp); },
                ThrowsMessage<AccountSnapshotError>(StrEq("Invalid rotation team, horizon or encounter settings.")));
}

TEST(ShieldReplay, ForecastHitsRespectBlockDamageAndUnkillableAndCreditMagma) {
    // Passing an OutcomeState makes this a forecast: hits still change state and feed the
    // forecast, but no resolved attack or note is recorded.
    OutcomeState forecast({}, 1);
    ShieldScenario scenario;
    scenario.shieldHPCap = 1e6;
    Fight f(input({member("a", 100), member("b", 100), member("c", 100)}), scenario,
            {{"a", 10000}, {"b", 10000}, {"c", 10000}}, &forecast);
    // a is unkillable, so 50000 damage leaves it at 1 HP.
    f.give(0, status(StatusKind::unkillable, 1));
    // Block damage is given before the shield, so statuses[1] below is the shield, still at 500
    // because b takes nothing.
    f.give(1, status(StatusKind::blockDamage, 1));
    f.give(1, status(StatusKind::shield, 2), 500);
    // c has only a 4000 magma shield: 46000 gets through, it dies, and the forecast credits the
    // 4000 under the key the test expects.
    f.give(2, status(StatusKind::magmaShield, 2, 0, "magma"), 4000);
    // forecast.deaths records this sim turn, 17, as the time of c's death.
    f.sim.turn = 17;
    std::vector<std::string> notes;
    f.sim.applyBossHits({{"a", 50000}, {"b", 50000}, {"c", 50000}}, notes);

    EXPECT_EQ(f.state(0).hp, 1);
    EXPECT_EQ(f.state(1).hp, 10000);
    EXPECT_EQ(f.state(1).statuses[1].shieldHP, 500);
    EXPECT_EQ(f.state(2).hp, 0);
    EXPECT_EQ(forecast.deaths, (std::map<std::string, std::int64_t>{{"c", 17}}));
    EXPECT_EQ(forecast.damage, (std::map<std::string, std::map<std::int64_t, double>>{{"c", {{3000019, 4000}}}}));
    EXPECT_TRUE(f.sim.resolvedAttacks.empty());
    EXPECT_TRUE(notes.empty());

    f.sim.applyBossHits({{"c", 100}}, notes);   // the fallen take no more hits
    EXPECT_EQ(f.state(2).hp, 0);
}

}  // namespace shield_scenario_test
}  // namespace raid::ClanBossRotation
