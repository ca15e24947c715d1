/*
 * Checks how a member's skill is chosen and how the forecast picks its target, through the
 * rotation test fixtures. Most tests build a member, wrap it in a Fight, play member 0's turns and
 * read the skill of the last event after each turn. Table tests rebuild the member and the Fight
 * for every case, so cooldowns and turn counts never carry from one case to the next. Other tests
 * call defaultAutoHoldReason, isActionAvailable, sortByDefaultAutoRank and forecastPickPrecedes
 * directly, after setting boss statuses, the boss meter or member state by hand.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "clanboss/rotation_simulation.hpp"
#include "testing/rotation_fixtures.hpp"

namespace raid::ClanBossRotation {
namespace rotation_skill_choice_test {

using namespace testing::rotation;
using ::testing::ElementsAre;

// The skills a member uses over its first turns, its own turns played back to back.
std::vector<std::string> skillsUsed(Fight& f, int turns) {
    // Only member 0 is played. Each turn must append an event, because the skill is read from
    // events.back() right after the turn.
    std::vector<std::string> used;
    for (int i = 0; i < turns; ++i) {
        f.sim.playMemberTurn(0);
        used.push_back(f.sim.events.back().skillID);
    }
    return used;
}

Member fourSkills() {
    // The actions sit at indexes 0 to 3 as a1 to a4, so later tests reach a2 as actions[1] and a4
    // as actions[3]. Only a1 has no cooldown, which makes it the fallback whenever the others are
    // cooling down.
    return member("a", 100, {skill("a1"), skill("a2", 3), skill("a3", 3), skill("a4", 3)});
}

// In the "a1 first in the priorities" case, a1 never cools down and the priorities are tried in
// order, so a2 is never reached. In the Default Auto case, a4, a3 and a2 are used on turns 1 to 3,
// and a4 is back on turn 4 once its cooldown has run out.
TEST(RotationSkillChoice, PresetOrderWithoutDefaultAuto) {
    const struct {
        const char* name;
        void (*preset)(Preset&);
        std::vector<std::string> used;
    } cases[] = {
        // Skills outside the priorities and the Default Auto list are never chosen.
        {"no priorities", [](Preset&) {}, {"a1", "a1", "a1", "a1", "a1"}},
        // A cooldown of 3 sits out two own turns.
        {"priorities", [](Preset& p) { p.priorities = {"a2", "a3"}; }, {"a2", "a3", "a1", "a2", "a3"}},
        {"opener once", [](Preset& p) { p.opener = "a3"; p.priorities = {"a2"}; }, {"a3", "a2", "a1", "a1", "a2"}},
        {"disabled", [](Preset& p) { p.priorities = {"a4", "a3", "a2"}; p.disabled = {"a4", "a3"}; }, {"a2", "a1", "a1", "a2", "a1"}},
        // A delay of 2 allows the skill from the member's third own turn.
        {"delayed", [](Preset& p) { p.priorities = {"a2", "a4"}; p.delays = {{"a2", 2}, {"a4", 0}}; }, {"a4", "a1", "a2", "a4", "a1"}},
        {"a1 first in the priorities", [](Preset& p) { p.priorities = {"a1", "a2"}; }, {"a1", "a1", "a1", "a1", "a1"}},
        // Default Auto skills without ranks keep the base order: the last skill first.
        {"Default Auto without ranks", [](Preset& p) { p.defaultAutoSkills = std::vector<std::string>{"a2", "a3", "a4"}; }, {"a4", "a3", "a2", "a4", "a3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Member a = fourSkills();
        // The preset function changes only the fresh copy, so the cases stay independent.
        c.preset(a.preset);
        Fight f(input({a}));
        EXPECT_EQ(skillsUsed(f, 5), c.used);
    }
}

TEST(RotationSkillChoice, DefaultAutoSkillsGoByRankAfterTheManualList) {
    Member a = fourSkills();
    a.actions[2].defaultAutoRank = 2;   // a3
    a.actions[3].defaultAutoRank = 1;   // a4
    // a3 is also in the Default Auto list, so the manual pass skips it. Only a2 counts as a manual
    // priority.
    a.preset.priorities = {"a3", "a2"};
    a.preset.defaultAutoSkills = std::vector<std::string>{"a3", "a4"};
    Fight f(input({a}));
    // a3 listed in both counts only as Default Auto: a2 (manual) first, then a4 by rank, then a3.
    EXPECT_THAT(skillsUsed(f, 4), ElementsAre("a2", "a4", "a3", "a2"));

    std::map<std::string, const Action*> byID;
    std::vector<Action> actions = {skill("a2"), skill("a3"), skill("a4"), skill("a5")};
    actions[0].defaultAutoRank = 3;
    actions[2].defaultAutoRank = 1;
    actions[3].defaultAutoRank = 3;
    // byID stores pointers into actions, so that vector must not grow while byID is in use.
    for (const Action& action : actions) byID.emplace(action.id, &action);
    std::vector<std::string> ids = {"a2", "a3", "a4", "a5", "a9"};
    // The ranks are a4 1, a2 3, a5 3, and a3 none. a9 is not in the map, so a3 and a9 both sort
    // last. The stable sort keeps a2 ahead of a5 and a3 ahead of a9, as in the input.
    Simulation::sortByDefaultAutoRank(ids, byID);
    EXPECT_THAT(ids, ElementsAre("a4", "a2", "a5", "a3", "a9"));
}

TEST(RotationSkillChoice, DefaultAutoHoldsForTheBossMeterAndRunningDebuffsButNotTheOpener) {
    Member a = fourSkills();
    a.actions[1].defaultAutoMinimumBossMeterPercent = 50;
    // The refresh is due only when Decrease DEF is missing or has fewer than 1 turn left.
    a.actions[2].defaultAutoRefresh = AutoRefresh{{StatusKind::decreaseDefense}, 1};
    // a2 is both the opener and a Default Auto skill. The holds are skipped only while the member
    // has taken no action yet.
    a.preset.opener = "a2";
    a.preset.defaultAutoSkills = std::vector<std::string>{"a2", "a3"};
    // With a4 disabled, once a2 and a3 are both held, only a1 is left.
    a.preset.disabled = {"a4"};
    Fight f(input({a}));
    const Action& a2 = f.in.members[0].actions[1];
    const Action& a3 = f.in.members[0].actions[2];

    EXPECT_FALSE(f.sim.defaultAutoHoldReason(a2, 0).has_value());   // the opener, on the first skill turn
    f.sim.bossStatuses = {status(StatusKind::decreaseDefense, 1, 60)};
    EXPECT_EQ(f.sim.defaultAutoHoldReason(a3, 0), "the modeled boss debuffs do not need refreshing.");
    // The boss meter starts below 50%, but a2 is still used because it is the opener.
    EXPECT_EQ(skillsUsed(f, 1), std::vector<std::string>{"a2"});

    // Clearing the cooldowns means a2 can be refused only by the Default Auto hold.
    f.state(0).cooldowns.clear();
    EXPECT_EQ(f.sim.defaultAutoHoldReason(a2, 0), "boss Turn Meter is below the modeled 50.0% threshold.");
    f.sim.bossMeter.add(TurnMeter::percentUnits(toQ32(50)));
    EXPECT_FALSE(f.sim.defaultAutoHoldReason(a2, 0).has_value());   // 50% is not below 50%
    f.sim.bossMeter.reset();
    f.sim.bossStatuses.clear();   // Decrease DEF expired: the refresh is due
    EXPECT_FALSE(f.sim.defaultAutoHoldReason(a3, 0).has_value());

    f.sim.bossStatuses = {status(StatusKind::decreaseDefense, 1, 60)};
    // a2 is held by the meter, a3 by the running debuff, and a4 is disabled, so a1 is used. Both
    // hold reasons are expected in the turn's notes.
    f.sim.playMemberTurn(0);
    EXPECT_EQ(f.sim.events.back().skillID, "a1");
    EXPECT_THAT(f.sim.events.back().notes,
                ElementsAre("Default Auto held A2: boss Turn Meter is below the modeled 50.0% threshold.",
                            "Default Auto held A3: the modeled boss debuffs do not need refreshing."));
}

TEST(RotationSkillChoice, ABuffedBossMovesItsBuffStrippersAhead) {
    Member a = fourSkills();
    // a2 has rank 1 and a4 has none, so without a boss buff a2 comes first.
    a.actions[1].defaultAutoRank = 1;
    a.actions[3].effects = {effect(Operation::removeBossBuffs, Target::selfOnly)};
    a.preset.defaultAutoSkills = std::vector<std::string>{"a2", "a4"};
    // With a3 disabled, the only candidates are a2 and a4, then a1.
    a.preset.disabled = {"a3"};
    {
        Fight f(input({a}));
        f.sim.bossStatuses = {status(StatusKind::weaken, 5, 25)};   // debuffs alone change nothing
        EXPECT_EQ(skillsUsed(f, 1), std::vector<std::string>{"a2"});
    }
    Fight f(input({a}));
    // Increase ATK is not a debuff kind, so the boss counts as buffed. The buff stripper a4 is
    // then taken ahead of the rank order.
    f.sim.bossStatuses = {status(StatusKind::increaseAttack, 5, 25)};
    EXPECT_EQ(skillsUsed(f, 1), std::vector<std::string>{"a4"});
}

TEST(RotationSkillChoice, ShieldFirstOpeningHoldsExtensionsUntilEveryoneHasASkillShield) {
    Effect shieldAll = place(Target::allAllies, status(StatusKind::shield, 3));
    Member a = member("a", 100, {skill("a1", 0, {effect(Operation::extendBuffs, Target::allAllies, 1)}),
                                 skill("a2", 3, {effect(Operation::extendBuffs, Target::allAllies, 1)}),
                                 skill("a3", 3, {shieldAll})});
    // The opener a2 extends buffs, so the shield-first policy holds it even on the first turn.
    a.preset.opener = "a2";
    a.preset.priorities = {"a3", "a2"};
    Input in = input({a, member("b", 100)});
    in.holdOpeningExtensionsForShields = true;
    Fight f(in);

    const Action& a2 = f.in.members[0].actions[1];
    // A delay of 0 still needs turns above 0, so a member with no own turn yet can use nothing.
    EXPECT_FALSE(f.sim.isActionAvailable(a2, {}, {}, 0));   // no own turn yet
    f.state(0).turns = 1;
    EXPECT_FALSE(f.sim.isActionAvailable(a2, {}, {}, 0));   // held, even as the opener
    f.state(0).turns = 0;

    // The opener is held, so the priorities decide. a3 places the shields, which is expected to
    // set openingShieldsPlaced.
    EXPECT_EQ(skillsUsed(f, 1), std::vector<std::string>{"a3"});
    EXPECT_TRUE(f.sim.openingShieldsPlaced);
    EXPECT_EQ(f.sim.events.back().notes.front(),
              "Shield-first opening policy: extension skills held until the first team skill shield. This models the "
              "player's opening decisions, not default Auto AI.");
    // a3 is now cooling down, and the extension hold has lifted, so a2 is next in the priorities.
    EXPECT_EQ(skillsUsed(f, 1), std::vector<std::string>{"a2"});
    EXPECT_THAT(f.sim.events.back().notes, ElementsAre("Extended existing eligible buffs by 1 turn(s)."));
}

// Each case also checks both argument orders, so the pick must not depend on which member comes
// first. In the second case the fractions are 0.5 and 0.50005, a gap below 0.0001, so weakness
// decides. The expected result makes the spirit build the weak one against the magic boss. In the
// third case the fractions are both 0.5 and the weakness is the same, so 500 HP comes before 1000.
TEST(RotationForecastPick, LowestHPFractionThenWeaknessThenHPThenSlot) {
    const struct {
        const char* name;
        double hpA, startA, hpB, startB;
        Affinity affinityA, affinityB;
        bool aFirst;
    } cases[] = {
        {"lower fraction", 400, 1000, 600, 1000, Affinity::magic, Affinity::spirit, true},
        {"within 0.0001 the weak one", 50000, 100000, 50005, 100000, Affinity::magic, Affinity::spirit, false},
        {"equal fraction and weakness: less HP", 500, 1000, 1000, 2000, Affinity::magic, Affinity::magic, true},
        {"all equal: the lower slot", 500, 1000, 500, 1000, Affinity::force, Affinity::force, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Input in = input({member("a", 100), member("b", 100)});
        in.affinity = Affinity::magic;
        ClanBossOutcome::Build a;
        a.affinity = c.affinityA;
        ClanBossOutcome::Build b;
        b.affinity = c.affinityB;
        OutcomeState forecast({a, b}, 1);
        // The starting HP map holds the denominators of the HP fractions.
        Fight f(in, std::nullopt, {{"a", c.startA}, {"b", c.startB}}, &forecast);
        f.state(0).hp = c.hpA;
        f.state(1).hp = c.hpB;
        EXPECT_EQ(f.sim.forecastPickPrecedes(0, 1), c.aFirst);
        EXPECT_EQ(f.sim.forecastPickPrecedes(1, 0), !c.aFirst);
        EXPECT_EQ(f.sim.forecastTarget(), c.aFirst ? 0 : 1);
    }
    // A member without HP counts as 0 HP: it comes first.
    Input in = input({member("a", 100), member("b", 100)});
    // With no builds, forecastBuild finds none for either member, so neither counts as weak.
    OutcomeState forecast({}, 1);
    // "b" has no starting HP entry, so its fraction is divided by 1.
    Fight f(in, std::nullopt, {{"a", 1000}}, &forecast);
    EXPECT_EQ(f.sim.forecastTarget(), 1);
}

}  // namespace rotation_skill_choice_test
}  // namespace raid::ClanBossRotation
