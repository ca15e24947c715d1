/*
 * Tests how the simulation plays single member turns and boss turns. Member tests call
 * playMemberTurn and read the last Event for the skill used, the notes and the meter, along with
 * each member's turns, cooldowns and statuses: stun handling, turn-start cleanse, cooldown and
 * duration timing, passive counterattack refresh, joined attacks and the Cycle of Magic cooldown
 * pick. Boss tests set bossTurn to one before the turn to play, call playBossTurn, and check the
 * notes, the statuses placed only from supplied outcomes, the boss's own buff renewal and the
 * recorded shield window.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "clanboss/rotation_simulation.hpp"
#include "testing/rotation_fixtures.hpp"

namespace raid::ClanBossRotation {
namespace rotation_turns_test {

using namespace testing::rotation;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The opener is a2, a skill with cooldown 3, so the tests can see whether it fires first.
Member withOpener() {
    Member a = member("a", 100, {skill("a1"), skill("a2", 3)});
    a.preset.opener = "a2";
    return a;
}

// --- member turn -------------------------------------------------------------------------

TEST(RotationMemberTurn, AStunnedMemberLosesTheTurnButKeepsItsOpener) {
    // A stun lasting 1 turn, on a meter at 104%.
    Fight f(input({withOpener()}));
    f.state(0).meter.add(TurnMeter::percentUnits(toQ32(104)));
    f.state(0).cooldowns["a3"] = 2;
    f.give(0, status(StatusKind::stun, 1));
    f.sim.playMemberTurn(0);

    const Event& lost = f.sim.events.back();
    EXPECT_EQ(lost.kind, kSkippedEvent);
    EXPECT_EQ(lost.skillID, "stunned");
    EXPECT_EQ(lost.skillName, "Stunned · turn lost");
    EXPECT_EQ(lost.meterBeforeReset, 104);
    // The stun runs out within the lost turn itself, and cooldowns stay frozen.
    EXPECT_THAT(lost.notes, ElementsAre("Duration expired: stun (skill).", "Cooldowns did not decrease."));
    // The turn is counted, but no action is taken.
    EXPECT_EQ(f.state(0).turns, 1);
    EXPECT_EQ(f.state(0).actionsTaken, 0);
    EXPECT_EQ(f.state(0).cooldowns.at("a3"), 2);
    // The meter is reset even though the turn was lost.
    EXPECT_EQ(f.state(0).meter.percent(), 0);

    f.sim.playMemberTurn(0);
    EXPECT_EQ(f.sim.events.back().skillID, "a2");   // the opener waits for the first skill used
}

TEST(RotationMemberTurn, ATurnStartCleanseLiftsTheStunButNotTheFrozenCooldowns) {
    Member a = member("a", 100, {skill("a1"), skill("a2", 3)});
    // With this set, the cleanse at turn start runs before the stun can cost the turn; the attack
    // of 3000 makes "a" the highest-attack member.
    a.cleanseHighestAttackAtStart = true;
    a.attack = 3000;
    Fight f(input({a, member("b", 100)}));
    f.state(0).cooldowns["a2"] = 2;
    f.give(0, status(StatusKind::stun, 1));
    f.give(0, status(StatusKind::weaken, 2, 25));
    f.give(1, status(StatusKind::weaken, 2, 25));
    f.sim.playMemberTurn(0);

    const Event& turn = f.sim.events.back();
    EXPECT_EQ(turn.kind, kTurnEvent);
    EXPECT_EQ(turn.skillID, "a1");
    // Two debuffs were lifted: the stun and the weaken.
    EXPECT_EQ(turn.notes.front(), "Turn-start cleanse: A, 2 debuff(s).");
    // a2 stays on cooldown 2, so the turn uses a1.
    EXPECT_EQ(f.state(0).cooldowns.at("a2"), 2);
    EXPECT_EQ(f.statuses(1).size(), 1u);   // only the highest effective ATK is cleansed
}

TEST(RotationMemberTurn, CooldownsAndStatusesRunOnTheBearersOwnTurns) {
    // A2 (cooldown 3) sits out two own turns; a two-turn buff placed on oneself keeps both turns
    // through the turn it was placed in; the boss's debuff loses one at the next own turn.
    Member a = member("a", 100, {skill("a1"), skill("a2", 3, {place(Target::selfOnly, status(StatusKind::increaseDefense, 2, 60))})});
    a.preset.priorities = {"a2"};
    Fight f(input({a}));
    // Placed by the boss as a debuff on member 0 with 2 turns; it ticks on member 0's own turns.
    f.sim.placeStatus(status(StatusKind::decreaseSpeed, 2, 15), 0, f.sim.bossIndex(), true, std::nullopt, std::nullopt);

    std::vector<std::string> skills;
    std::vector<std::int64_t> buffTurns;
    for (int turn = 0; turn < 4; ++turn) {
        f.sim.playMemberTurn(0);
        skills.push_back(f.sim.events.back().skillID);
        std::int64_t left = 0;
        // A remaining count of 0 means the buff is absent or has run out.
        for (const Status& s : f.statuses(0))
            if (s.kind == StatusKind::increaseDefense) left = s.remaining;
        buffTurns.push_back(left);
    }
    // After a2 is used, its cooldown of 3 keeps it out of the next two own turns.
    EXPECT_THAT(skills, ElementsAre("a2", "a1", "a1", "a2"));
    EXPECT_THAT(buffTurns, ElementsAre(2, 1, 0, 2));
    // events[1] is the second own turn, when the boss's decreaseSpeed expires.
    EXPECT_THAT(f.sim.events[1].notes, ElementsAre("Duration expired: decreaseSpeed (skill)."));
}

// The passive counterattack lasts 1 turn, so it expires on each own turn and is placed again.
TEST(RotationMemberTurn, PassiveCounterattackExpiresAndReturnsEveryTurn) {
    Member a = member("a", 100);
    a.refreshCounterattack = true;
    Fight f(input({a}));
    for (int turn = 0; turn < 2; ++turn) {
        f.sim.playMemberTurn(0);
        EXPECT_THAT(f.sim.events.back().notes, ElementsAre("Duration expired: counterattack (passive)."));
        EXPECT_THAT(f.statuses(0), ElementsAre(Status{StatusKind::counterattack, 1, 0, "passive"}));
    }
}

// "a" calls allies to join; "b"'s a1 places weaken and would grant an extra turn and call allies
// itself.
TEST(RotationMemberTurn, JoinedAttacksUseA1WithoutClocksAndSkipStunnedAllies) {
    Effect join = effect(Operation::allyAttack, Target::allAllies);
    Member a = member("a", 100, {skill("a1", 0, {join})});
    Member b = member("b", 100, {skill("a1", 0, {placeOnBoss(status(StatusKind::weaken, 2, 25)),
                                                 effect(Operation::extraTurn, Target::selfOnly),
                                                 effect(Operation::allyAttack, Target::allAllies)})});
    Member c = member("c", 100);
    Fight f(input({a, b, c}));
    // A meter of 40% lets the test show that joining neither reads nor resets it.
    f.state(1).meter.add(TurnMeter::percentUnits(toQ32(40)));
    // The stunned "c" should not join.
    f.give(2, status(StatusKind::stun, 1));
    f.sim.playMemberTurn(0);

    // Only a's own turn and b's join are recorded: "c" is skipped, and b's allyAttack starts no
    // further joins.
    ASSERT_EQ(f.sim.events.size(), 2u);
    const Event& joined = f.sim.events[1];
    EXPECT_EQ(joined.kind, kAllyAttackEvent);
    EXPECT_EQ(joined.actorID, "b");
    EXPECT_EQ(joined.skillID, "a1");
    // The meter value is recorded, but the meter stays at 40 below.
    EXPECT_EQ(joined.meterBeforeReset, 40);
    EXPECT_THAT(joined.notes, ElementsAre("Joined A; no owner clock advanced."));
    EXPECT_THAT(f.sim.bossStatuses, ElementsAre(status(StatusKind::weaken, 2, 25)));
    EXPECT_THAT(f.sim.extraTurns, IsEmpty());   // a joined attack grants no extra turn
    // A joined attack does not count as one of b's turns.
    EXPECT_EQ(f.state(1).turns, 0);
    EXPECT_EQ(f.state(1).meter.percent(), 40);
}

TEST(RotationMemberTurn, CycleOfMagicLowersOneRunningCooldownBySortedPosition) {
    Fight f(input({member("a", 100, {skill("a1"), skill("a2", 3), skill("a3", 3)})}));
    // Seed 7; the expected pick is worked out below by drawing once from a generator with the same
    // seed.
    OutcomeState forecast({}, 7);
    f.sim.forecast = &forecast;
    // a1 is at 0, so only a2 and a3 are running; inserting a3 first shows that the pick follows
    // sorted order, not insertion order.
    f.state(0).cooldowns = {{"a3", 1}, {"a2", 1}, {"a1", 0}};
    ClanBossOutcome::Random expected{7};
    // Even draws pick the first sorted running cooldown (a2), odd draws the second (a3).
    const std::string lowered = expected.next() % 2 == 0 ? "a2" : "a3";
    f.sim.cycleOfMagicProc(0);
    EXPECT_EQ(f.state(0).cooldowns.at(lowered), 0);
    EXPECT_EQ(f.state(0).cooldowns.at(lowered == "a2" ? "a3" : "a2"), 1);
    // Clears the pointer before the local forecast goes out of scope, since forecast is destroyed
    // before f.
    f.sim.forecast = nullptr;
}

// --- boss turn ---------------------------------------------------------------------------

struct BossTurnCase {
    const char* name;
    std::int64_t bossTurn;   // the turn about to be played
    Affinity affinity;
    // Per-case setup, run after the Fight is built and before the boss turn.
    void (*prepare)(Fight&);
    // The expected notes on the boss turn's event.
    std::vector<std::string> notes;
    std::vector<Status> target;   // the stun target's (or first member's) statuses afterwards
};

// Each case plays one boss turn with "a" as the stun target and the only Spirit slow recipient,
// and checks that only supplied outcomes are applied.
TEST(RotationBossTurn, StunSlowAndAccuracyLandOnlyAsTheInputSays) {
    const Status intercept = status(StatusKind::intercept, 2, 0, "pinpoint");
    const Status blockDebuffs = status(StatusKind::blockDebuffs, 2);
    const BossTurnCase cases[] = {
        {"stun placed", 3, Affinity::void_, [](Fight&) {}, {"Stun placed on A."}, {status(StatusKind::stun, 1)}},
        {"Block Debuffs keeps the Intercept stacks", 3, Affinity::void_,
         [](Fight& f) { f.give(0, status(StatusKind::blockDebuffs, 2)); f.give(0, status(StatusKind::intercept, 2, 0, "pinpoint")); },
         {"Block Debuffs prevented stun; Intercept stacks retained."}, {blockDebuffs, intercept}},
        {"one Intercept stack is spent", 3, Affinity::void_,
         [](Fight& f) { f.give(0, status(StatusKind::intercept, 1, 0, "pinpoint")); },
         {"Intercept blocked the chosen stun target's stun."}, {}},
        {"a dead stun target", 3, Affinity::void_, [](Fight& f) { f.state(0).hp = 0; }, {}, {}},
        {"Spirit slow with no recipients", 2, Affinity::spirit,
         [](Fight& f) { f.in.spiritSlowTargetIDs.clear(); }, {"Applied only the supplied Spirit slow outcomes."}, {}},
        {"Spirit slow", 2, Affinity::spirit, [](Fight&) {}, {"Applied only the supplied Spirit slow outcomes."},
         {status(StatusKind::decreaseSpeed, 2, 15)}},
        {"AoE 2 of a Force boss", 2, Affinity::force, [](Fight& f) { f.in.spiritSlowTargetIDs.clear(); }, {}, {}},
        {"Magic Decrease ACC", 5, Affinity::magic,
         [](Fight& f) { f.in.spiritSlowTargetIDs.clear(); f.in.magicAccuracyDropTargetsByBossTurn = std::map<std::int64_t, std::vector<std::string>>{{5, {"a"}}}; },
         {"Applied only the supplied Magic Decrease ACC outcomes."}, {status(StatusKind::decreaseAccuracy, 2, 25)}},
    };
    for (const BossTurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        Input in = input({member("a", 100), member("b", 100)}, 10);
        in.affinity = c.affinity;
        in.stunTargetID = "a";
        in.spiritSlowTargetIDs = {"a"};
        Fight f(in);
        c.prepare(f);
        // playBossTurn plays the next turn, so the counter is set to one below the turn under
        // test.
        f.sim.bossTurn = c.bossTurn - 1;
        f.sim.playBossTurn();
        EXPECT_EQ(f.sim.events.back().notes, c.notes);
        EXPECT_EQ(f.statuses(0), c.target);
        // "b" is never named in the inputs, so it must stay untouched in every case.
        EXPECT_THAT(f.statuses(1), IsEmpty());
    }
}

// On a Magic boss, AoE1 renews its attack buff after durations tick.
TEST(RotationBossTurn, MagicAoE1RenewsItsAttackBuffAfterTheStatusTick) {
    Input in = input({member("a", 100)}, 10);
    in.affinity = Affinity::magic;
    Fight f(in);
    f.sim.bossStatuses = {status(StatusKind::increaseAttack, 3, 25), status(StatusKind::weaken, 2, 25),
                          status(StatusKind::decreaseDefense, 1, 60)};
    f.sim.bossTurn = 3;
    // The 101.5% meter is checked below as the value before reset.
    f.sim.bossMeter.add(TurnMeter::percentUnits(toQ32(101.5)));
    f.sim.playBossTurn();
    const Event& e = f.sim.events.back();
    EXPECT_EQ(e.skillID, "aoe1");
    EXPECT_EQ(e.skillName, "AOE1");
    EXPECT_EQ(e.actorName, "Demon Lord");
    EXPECT_EQ(e.meterBeforeReset, 101.5);
    // The counter set to 3 advances to 4 for this turn.
    EXPECT_EQ(e.bossTurn, 4);
    // The weaken ticks from 2 to 1 and decreaseDefense from 1 to 0, so it is removed; the attack
    // buff comes after the weaken, placed anew at 2 turns.
    EXPECT_THAT(f.sim.bossStatuses, ElementsAre(status(StatusKind::weaken, 1, 25), status(StatusKind::increaseAttack, 2, 25)));
    // The event keeps a copy of the boss's statuses as they stood after the turn.
    EXPECT_EQ(e.bossStatuses, f.sim.bossStatuses);
}

// A fresh simulation's first boss turn is AoE1, and a window records each copy's longest shield
// duration at that attack.
TEST(RotationBossTurn, WindowListsShieldTurnsAtTheAttack) {
    Fight f(input({member("a", 100), member("b", 100), member("c", 100)}));
    f.give(0, status(StatusKind::shield, 1));
    f.give(1, status(StatusKind::magmaShield, 2, 0, "magma"));
    f.give(1, status(StatusKind::shield, 3, 0, "artifact"));
    f.state(2).hp = 0;   // a fallen copy is still listed
    f.sim.playBossTurn();
    ASSERT_EQ(f.sim.windows.size(), 1u);
    const BossWindow& w = f.sim.windows[0];
    EXPECT_EQ(w.attack, "aoe1");
    // "b" has two shields, and its longest, at 3 turns, is listed; "c" has none, so 0.
    EXPECT_EQ(w.shieldTurnsByCopy, (std::map<std::string, std::int64_t>{{"a", 1}, {"b", 3}, {"c", 0}}));
    EXPECT_THAT(w.unshieldedCopyIDs, ElementsAre("c"));
}

}  // namespace rotation_turns_test
}  // namespace raid::ClanBossRotation
