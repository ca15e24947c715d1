#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "clanboss/rotation_simulation.hpp"
#include "testing/rotation_fixtures.hpp"

namespace raid::ClanBossRotation {
namespace rotation_simulation_test {

using namespace testing::rotation;
using ::testing::ElementsAre;

struct Turn {
    std::string actor;
    std::int64_t tick;
    friend bool operator==(const Turn&, const Turn&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Turn& t) { return out << t.actor << "@" << t.tick; }
};

std::vector<Turn> turnsOf(const Report& report) {
    std::vector<Turn> turns;
    for (const Event& e : report.events)
        if (e.kind == kTurnEvent || e.kind == kSkippedEvent) turns.push_back({e.actorID, e.tick});
    return turns;
}

std::vector<Turn> turnsBetween(const Report& report, std::int64_t first, std::int64_t last) {
    std::vector<Turn> turns;
    for (const Turn& t : turnsOf(report))
        if (t.tick >= first && t.tick <= last) turns.push_back(t);
    return turns;
}

TEST(RotationTickLoop, ExactMeterTiesGoToTheEarlierSlot) {
    // Against a 100 SPD boss, 159 SPD (10 ticks since its last turn) and 106 SPD (15 ticks)
    // both stand at 111.3% on tick 211: an exact tie that summed doubles would break.
    const Input slowFirst = input({member("slow", 106), member("fast", 159)}, 15, 100);
    EXPECT_THAT(turnsBetween(simulate(slowFirst), 210, 212),
                ElementsAre(Turn{"boss", 210}, Turn{"slow", 211}, Turn{"fast", 212}));
    const Input fastFirst = input({member("fast", 159), member("slow", 106)}, 15, 100);
    EXPECT_THAT(turnsBetween(simulate(fastFirst), 210, 212),
                ElementsAre(Turn{"boss", 210}, Turn{"fast", 211}, Turn{"slow", 212}));
}

TEST(RotationTickLoop, OneTurnPerTickWithTheBossLosingExactTies) {
    // Equal SPD reaches 105% on tick 15: the first slot acts, the second waits a tick and has
    // grown by another 7%.
    const Report twins = simulate(input({member("a", 100), member("b", 100)}, 1, 1));
    EXPECT_THAT(turnsBetween(twins, 0, 16), ElementsAre(Turn{"a", 15}, Turn{"b", 16}));
    EXPECT_EQ(twins.events[1].meterBeforeReset, 112);

    // A member level with the boss acts first; the run ends right after the only boss turn.
    const Report level = simulate(input({member("a", 100)}, 1, 100));
    EXPECT_THAT(turnsOf(level), ElementsAre(Turn{"a", 15}, Turn{"boss", 16}));
    EXPECT_TRUE(level.horizonReached);
    EXPECT_EQ(level.events.back().actorID, "boss");
}

TEST(RotationTickLoop, StopsAtItsTickAndTurnBoundsAndWarns) {
    const char* bounded = "Simulation stopped at its bounded turn/tick limit before the requested horizon.";
    const Report slow = simulate(input({member("a", 1)}, 200, 1));
    // 1 SPD needs 1429 ticks a turn; the boss's 69th turn on tick 98602 is the last before
    // tick 100000.
    EXPECT_EQ(slow.events.back().tick, 98602);
    EXPECT_FALSE(slow.horizonReached);
    EXPECT_LT(slow.completedBossTurns, 200);
    EXPECT_THAT(slow.warnings, ::testing::Contains(bounded));

    std::vector<Member> fast;
    for (const char* id : {"a", "b", "c", "d", "e"}) fast.push_back(member(id, 2000));
    const Report swift = simulate(input(fast, 200, 1));
    EXPECT_EQ(swift.events.size(), 1500u);
    EXPECT_EQ(swift.completedBossTurns, 0);
    EXPECT_EQ(swift.events.back().turn, 1500);
    EXPECT_EQ(swift.events.back().tick, 1500);   // one member turn per tick
    EXPECT_THAT(swift.warnings, ::testing::Contains(bounded));

    const Report done = simulate(input({member("a", 150)}, 3, 150));
    EXPECT_TRUE(done.horizonReached);
    EXPECT_THAT(done.warnings, ::testing::Not(::testing::Contains(bounded)));
}

// Five members at 2000 SPD behind a 1 SPD boss, each of whose "a1" carries `joins` joined
// attacks of the whole team and the given statuses from the start.
Input everyoneJoins(int joins, const std::vector<Status>& statuses = {}) {
    Effect join = effect(Operation::allyAttack, Target::allAllies);
    join.includesCasterInAllyAttack = true;
    std::vector<Member> team;
    for (const char* id : {"a", "b", "c", "d", "e"}) {
        team.push_back(member(id, 2000, {skill("a1", 0, std::vector<Effect>(static_cast<std::size_t>(joins), join))}));
        team.back().initialStatuses = statuses;
    }
    return input(team, 200, 1);
}

// Twenty statuses whose sources are at their 256-byte limit.
std::vector<Status> longSourcedStatuses() {
    std::vector<Status> statuses;
    for (int i = 0; i < 20; ++i)
        statuses.push_back(status(StatusKind::increaseDefense, 1000, 1, std::to_string(100 + i) + std::string(253, 's')));
    return statuses;
}

TEST(RotationWorkBound, JoinedAttacksCountAsWorkYetEveryTurnJoinedByAllStaysWhole) {
    const char* turnBound = "Simulation stopped at its bounded turn/tick limit before the requested horizon.";
    // Every turn joined by the whole team once: 1500 turns and their 7500 joined attacks.
    const Report whole = simulate(everyoneJoins(1));
    EXPECT_EQ(whole.events.size(), 9000u);
    EXPECT_THAT(whole.warnings, ::testing::Contains(turnBound));
    EXPECT_THAT(whole.warnings, ::testing::Not(::testing::Contains(std::string(kWorkLimitWarning))));

    // Ten joins a turn would be 75000 events within the turn bound.
    const Report stopped = simulate(everyoneJoins(10));
    EXPECT_THAT(stopped.warnings, ::testing::Contains(std::string(kWorkLimitWarning)));
    EXPECT_THAT(stopped.warnings, ::testing::Not(::testing::Contains(turnBound)));
    EXPECT_FALSE(stopped.horizonReached);
    EXPECT_GE(stopped.events.size(), 10000u);
    EXPECT_LE(stopped.events.size(), 10000u + 50);   // the last turn finishes its joined attacks
}

TEST(RotationWorkBound, EventsStopAtTheirSizeBound) {
    // About 40 KB an event: the size bound comes long before the event bound.
    Fight fight(everyoneJoins(1, longSourcedStatuses()));
    const Report report = fight.sim.makeReport();
    EXPECT_THAT(report.warnings, ::testing::Contains(std::string(kWorkLimitWarning)));
    EXPECT_LE(fight.sim.eventBytes, kMaxRunEventBytes);
    EXPECT_LT(report.events.size(), 2000u);
}

TEST(RotationWorkBound, TheEventSizeIsNearAndNotBelowTheReportsText) {
    const struct {
        const char* name;
        Input in;
    } cases[] = {
        {"plain members", everyoneJoins(1)},
        {"long status sources", everyoneJoins(0, longSourcedStatuses())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Input in = c.in;
        in.bossTurns = 1;
        in.bossSpeed = 400;   // a few dozen turns
        Fight fight(in);
        const Report report = fight.sim.makeReport();
        Report bare = report;
        bare.events.clear();
        const std::size_t written = report.encoded().size() - bare.encoded().size();
        EXPECT_GE(fight.sim.eventBytes, written);
        EXPECT_LE(fight.sim.eventBytes, written + written / 2);
    }
}

TEST(RotationProcs, ExtraTurnsAreTakenInQueueOrderWithoutATick) {
    Input in = input({member("a", 100), member("b", 90)}, 1, 50);
    in.procs = {Proc::afterTurnNumber(1, "b", Operation::extraTurn, 0, std::nullopt, "clip"),
                Proc::afterTurnNumber(1, "a", Operation::extraTurn, 0, std::nullopt, "clip")};
    const Report report = simulate(in);
    EXPECT_THAT(turnsBetween(report, 0, 16), ElementsAre(Turn{"a", 15}, Turn{"b", 15}, Turn{"a", 15}));
    EXPECT_EQ(report.events[1].kind, kProcEvent);
    EXPECT_EQ(report.events[1].notes, std::vector<std::string>{"Explicit outcome: clip"});
    EXPECT_EQ(report.events[3].meterBeforeReset, 94.5);   // b's meter, not grown by the extra turn
}

TEST(RotationProcs, ApplyAfterTheirTurnOrCastOnly) {
    Member caster = member("a", 100, {skill("a1"), skill("a2", 3)});
    caster.preset.priorities = {"a2"};
    caster.hasMercilessCooldown = true;
    Input in = input({caster, member("b", 10)}, 2, 80);
    in.procs = {
        // After turn 2, the boss's: a fill of 50 on "a".
        Proc::afterTurnNumber(2, "a", Operation::fillTurnMeter, 50, std::nullopt, "fill"),
        // A2 is on cooldown 3 after a's first turn: 2 less leaves 1, then 5 less leaves 0.
        Proc::cooldownAfter({"a", 1, "a2"}, "a", 2, "a2", "cd"),
        Proc::afterTurnNumber(1, "a", Operation::reduceCooldowns, 5, "a2", "cd big"),
        // On a's second turn A2 is ready again and A1 is never used: this cast never happens.
        Proc::cooldownAfter({"a", 2, "a1"}, "a", 1, "a2", "cd unused"),
        // Merciless after A2 lands on a's first turn, when A2's cooldown still runs.
        Proc::afterTurnNumber(3, "a", Operation::reduceCooldowns, 1, "a2", "m", "a1"),
    };
    const Report report = simulate(in);
    ASSERT_GE(report.events.size(), 5u);
    EXPECT_EQ(report.events[0].skillID, "a2");
    EXPECT_EQ(report.events[1].skillName, "reduceCooldowns");
    EXPECT_EQ(report.events[1].notes, std::vector<std::string>{"Explicit outcome: cd"});
    EXPECT_EQ(report.events[1].states[0].cooldowns.at("a2"), 1);
    EXPECT_EQ(report.events[2].states[0].cooldowns.at("a2"), 0);   // 1 - 5 stops at 0
    EXPECT_EQ(report.events[3].actorID, "boss");
    EXPECT_EQ(report.events[4].skillID, "fillTurnMeter");
    EXPECT_EQ(report.events[4].states[0].turnMeterPercent, report.events[3].states[0].turnMeterPercent + 50);
    EXPECT_THAT(report.warnings,
                ::testing::IsSupersetOf(
                    {"Some Merciless outcomes were unused because the specified attack or active cooldown was not reached.",
                     "Some recorded cooldown outcomes were unused because the specified scheduled action or active "
                     "cooldown was not reached."}));
}

TEST(RotationProcs, MercilessLowersTheNamedCooldownByOneAfterTheDamagingSkill) {
    Member caster = member("a", 100, {skill("a1"), skill("a2", 4)});
    caster.preset.priorities = {"a2"};
    caster.hasMercilessCooldown = true;
    Input in = input({caster}, 1, 10);
    in.procs = {Proc::afterTurnNumber(1, "a", Operation::reduceCooldowns, 1, "a2", "seen", "a2")};
    const Report report = simulate(in);
    ASSERT_GE(report.events.size(), 2u);
    const Event& proc = report.events[1];
    EXPECT_EQ(proc.kind, kProcEvent);
    EXPECT_EQ(proc.skillID, "a2");
    EXPECT_EQ(proc.skillName, "Merciless");
    EXPECT_EQ(proc.notes, std::vector<std::string>{"Explicit Merciless outcome after A2: seen"});
    EXPECT_EQ(proc.states[0].cooldowns.at("a2"), 3);
    EXPECT_THAT(report.warnings, ::testing::Not(::testing::Contains(::testing::HasSubstr("Merciless"))));
}

TEST(RotationSetUp, PlacesPassiveCounterattackAndOpeningLayersInOrder) {
    Member a = member("a", 100);
    a.refreshCounterattack = true;
    a.openingArtifactShieldHP = 6000;
    a.openingMagmaShieldHP = 4000;
    a.openingArtifactShieldAfterMagma = true;
    Member b = member("b", 100);
    b.openingArtifactShieldHP = 6000;
    const Input in = input({a, b});

    const Simulation timing(in, std::nullopt, {}, nullptr);
    std::vector<Status> statuses;
    for (const TimedStatus& t : timing.states[0].statuses) statuses.push_back(t.value);
    EXPECT_THAT(statuses, ElementsAre(Status{StatusKind::counterattack, 1, 0, "passive"},
                                      Status{StatusKind::magmaShield, 2, 0, "magma"},
                                      Status{StatusKind::shield, 3, 0, "artifact"}));
    EXPECT_FALSE(timing.states[0].statuses[1].shieldHP.has_value());

    ShieldScenario scenario;
    scenario.shieldHPCap = 5000;
    scenario.openingShieldsByCopy = std::map<std::string, ShieldScenario::OpeningShield>{{"a", {7000, 4}}};
    const Simulation replay(in, scenario, {{"a", 20000}, {"b", 20000}}, nullptr);
    EXPECT_EQ(replay.states[0].statuses[1].shieldHP, 4000);          // Magma under the cap
    EXPECT_EQ(replay.states[0].statuses[2].value.remaining, 4);      // the scenario's opening shield
    EXPECT_EQ(replay.states[0].statuses[2].shieldHP, 5000);          // cut to the cap
    EXPECT_TRUE(replay.states[1].statuses.empty());                  // unlisted: no artifact layer
    EXPECT_EQ(replay.states[1].hp, 20000);
}

TEST(RotationSnapshots, ReportEffectiveSpeedAndAccuracyFromTheStrongestStatuses) {
    Member a = member("a", 200);
    a.accuracy = 250;
    Fight f(input({a, member("b", 150)}));
    f.give(0, status(StatusKind::increaseSpeed, 2, 15, "set"));
    f.give(0, status(StatusKind::increaseSpeed, 2, 30));
    f.give(0, status(StatusKind::decreaseSpeed, 2, 15));
    f.give(0, status(StatusKind::decreaseAccuracy, 2, 25));
    f.state(0).meter.add(TurnMeter::percentUnits(toQ32(42.5)));
    const std::vector<ActorState> states = f.sim.actorStates();
    EXPECT_DOUBLE_EQ(states[0].effectiveSpeed, 230);   // 200 × (1 + (30 − 15) / 100)
    EXPECT_EQ(states[0].effectiveAccuracy, 187.5);
    EXPECT_EQ(states[0].turnMeterPercent, 42.5);
    EXPECT_FALSE(states[1].effectiveAccuracy.has_value());
    EXPECT_FALSE(states[1].shieldHPBySource.has_value());
}

TEST(RotationForecastMode, OnlyLivingMembersActAndRecordedProcsStayOff) {
    Input in = input({member("a", 100), member("b", 100)}, 1, 1);
    in.procs = {Proc::afterTurnNumber(1, "a", Operation::extraTurn, 0, std::nullopt, "clip")};
    // A build that takes no damage: the boss never ends the fight before the turn bound.
    ClanBossOutcome::Build untouchable;
    untouchable.damageTaken = 0;
    OutcomeState forecast({untouchable, untouchable}, 3);
    Fight f(in, std::nullopt, {{"a", 1000}, {"b", 1000}}, &forecast);
    f.state(1).hp = 0;
    f.sim.run();
    EXPECT_EQ(f.sim.turn, 1500);              // no horizon: the turn bound ends it
    EXPECT_EQ(f.state(0).turns, 1500 - f.sim.bossTurn);
    EXPECT_EQ(f.state(1).turns, 0);
    EXPECT_TRUE(f.sim.events.empty());
    EXPECT_TRUE(f.sim.extraTurns.empty());   // the recorded extra turn was not applied

    Fight none(in, std::nullopt, {{"a", 1000}, {"b", 1000}}, &forecast);
    none.state(0).hp = 0;
    none.state(1).hp = 0;
    none.sim.run();
    EXPECT_EQ(none.sim.tick, 0);   // nobody alive: nothing to play
}

TEST(RotationForecastMode, CritShieldsAndTheShadowkinPickDrawFromTheFight) {
    Effect shield = place(Target::selfOnly, status(StatusKind::shield, 2));
    Member a = member("a", 100, {skill("a1"), skill("a2", 3, {shield})});
    Member b = member("b", 100);
    b.faction = Faction::shadowkin;
    Member c = member("c", 100);
    c.faction = Faction::shadowkin;
    ClanBossOutcome::Build build;
    build.rules = ClanBossFormulas::Rules{};
    build.rules->critShield = ClanBossFormulas::Rules::CritShield{"a2", 0.05};
    OutcomeState forecast({build}, 11);
    ShieldScenario scenario;
    scenario.shieldHPCap = 1e6;
    Fight f(input({a, b, c}), scenario, {{"a", 40000}, {"b", 30000}, {"c", 30000}}, &forecast);

    forecast.criticalHits[0] = 3;
    TurnAccumulators acc;
    f.sim.applyEffect(shield, "a2", 0, std::nullopt, false, acc);
    ASSERT_TRUE(f.state(0).has(StatusKind::shield));
    EXPECT_EQ(f.state(0).statuses[0].shieldHP, 0.05 * 40000 * 3);
    EXPECT_FALSE(forecast.criticalHits.count(0));   // spent
    f.state(0).statuses.clear();
    f.sim.applyEffect(shield, "a2", 0, std::nullopt, false, acc);
    EXPECT_FALSE(f.state(0).has(StatusKind::shield));   // no critical hit since: no Shield

    ClanBossOutcome::Random expected{forecast.random.state};
    const int pick = 1 + static_cast<int>(expected.next() % 2);
    EXPECT_THAT(f.sim.targets(effect(Operation::allyAttack, Target::soleShadowkinAlly), 0), ElementsAre(pick));
}

}  // namespace rotation_simulation_test
}  // namespace raid::ClanBossRotation
