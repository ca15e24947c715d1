/*
 * Tests how the rotation simulation applies skill effects: buff slot limits and same-source
 * refreshes, duration extensions and reductions, turn meter fills, cooldown cuts, recorded boss
 * debuff outcomes, shield growth, target choice and skill shield HP. Each test builds a Fight from
 * fixture members and seeds statuses, meters or recorded observations. It then drives the
 * simulation through applyEffect, placeStatus, targets or skillShieldHP and checks the statuses
 * and the notes gathered in a TurnAccumulators. The cast helper sets the actor's turn count to 1
 * first, because recorded outcomes are matched against the caster's own turn.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "clanboss/rotation_simulation.hpp"
#include "testing/rotation_fixtures.hpp"

namespace raid::ClanBossRotation {
namespace rotation_skill_effects_test {

using namespace testing::rotation;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One cast of `effect` by member 0 in its own turn 1; the turn's notes.
std::vector<std::string> cast(Fight& f, const Effect& e, int actor = 0, std::optional<int> owner = std::nullopt,
                              const std::string& skillID = "a2") {
    // A fresh accumulator, so the returned notes come from this one cast only.
    TurnAccumulators acc;
    // Recorded observations are looked up by the caster's turn count, so pinning it to 1 makes the
    // turn-1 records in the tests match.
    f.state(actor).turns = 1;
    f.sim.applyEffect(e, skillID, actor, owner, false, acc);
    return acc.notes;
}

// Each call uses a distinct source, so the nine buffs stack instead of refreshing one another.
Status buff(int i) { return status(StatusKind::increaseSpeed, 2, 10, "source " + std::to_string(i)); }

// One shield plus nine speed buffs fill all ten slots, which shows that shields count against the
// buff limit.
TEST(RotationStatusPlacement, TenBuffSlotsIncludingShieldsButNotDebuffs) {
    Fight f(input({member("a", 100)}));
    f.give(0, status(StatusKind::shield, 2));
    // Together with the shield placed above, this makes exactly ten buffs.
    for (int i = 1; i < 10; ++i) f.give(0, buff(i));
    EXPECT_THAT(cast(f, place(Target::selfOnly, status(StatusKind::increaseAttack, 2, 25))),
                ElementsAre("No buff slot for increaseAttack on A."));
    // A debuff takes no buff slot, so it is placed even with all ten slots full.
    EXPECT_EQ(f.sim.placeStatus(status(StatusKind::weaken, 2, 25), 0, 1, true, std::nullopt, std::nullopt), Placement::placed);
    // A refresh of a buff of the same kind and source needs no slot.
    EXPECT_EQ(f.sim.placeStatus(status(StatusKind::increaseSpeed, 3, 10, "source 1"), 0, 0, false, std::nullopt, std::nullopt),
              Placement::notAdded);
    // Index 1 is the first speed buff, after the shield at index 0; it now lasts 3 turns in the
    // same position.
    EXPECT_EQ(f.statuses(0)[1], status(StatusKind::increaseSpeed, 3, 10, "source 1"));
    // Ten buffs plus the weaken: the refresh changed an entry in place and added nothing.
    EXPECT_EQ(f.statuses(0).size(), 11u);
}

// A recorded count of 9 occupied slots overrides the single buff actually present, so only one
// more buff fits before the limit of ten.
TEST(RotationStatusPlacement, ARecordedSlotCountLetsExactlyOneMoreBuffIn) {
    Member a = member("a", 100, {skill("a1"), skill("a2")});
    Input in = input({a});
    // Records 9 occupied slots on "a" at its turn 1 with skill a2, with "clip" as the note text.
    in.buffSlotObservations = std::vector<BuffSlotObservation>{{{"a", 1, "a2"}, "a", 9, "clip"}};
    Fight f(in);
    TurnAccumulators acc;
    f.state(0).turns = 1;
    f.sim.applyEffect(place(Target::selfOnly, status(StatusKind::increaseAttack, 2, 25)), "a2", 0, std::nullopt, false, acc);
    f.sim.applyEffect(place(Target::selfOnly, status(StatusKind::increaseDefense, 2, 30)), "a2", 0, std::nullopt, false, acc);
    // The recorded-count note appears once, before the first placement; the second buff then finds
    // no free slot.
    EXPECT_THAT(acc.notes, ElementsAre("Recorded 9 occupied buff slots on A. clip", "No buff slot for increaseDefense on A."));
    EXPECT_THAT(f.statuses(0), ElementsAre(status(StatusKind::increaseAttack, 2, 25)));
    // The recorded 9 plus the one increaseAttack that got in gives 10.
    EXPECT_EQ(f.sim.recordedSlotCounts.begin()->second, 10);
}

// Each case places a buff of the same kind and source as an existing one; only one entry may
// remain, either the old one or the incoming one.
TEST(RotationStatusPlacement, SameKindAndSourceRefreshesOnlyWhenNotWeaker) {
    const struct {
        const char* name;
        Status existing;
        std::optional<double> existingHP;
        Status incoming;
        std::optional<double> incomingHP;
        Status kept;
    } cases[] = {
        {"stronger replaces", status(StatusKind::increaseAttack, 3, 25), {}, status(StatusKind::increaseAttack, 1, 50), {}, status(StatusKind::increaseAttack, 1, 50)},
        {"weaker is dropped", status(StatusKind::increaseAttack, 1, 50), {}, status(StatusKind::increaseAttack, 3, 25), {}, status(StatusKind::increaseAttack, 1, 50)},
        {"equal and longer replaces", status(StatusKind::increaseAttack, 1, 25), {}, status(StatusKind::increaseAttack, 2, 25), {}, status(StatusKind::increaseAttack, 2, 25)},
        {"equal and shorter is dropped", status(StatusKind::increaseAttack, 2, 25), {}, status(StatusKind::increaseAttack, 1, 25), {}, status(StatusKind::increaseAttack, 2, 25)},
        {"smaller shield HP is dropped", status(StatusKind::shield, 1), 9000, status(StatusKind::shield, 3), 5000, status(StatusKind::shield, 1)},
        {"fewer Intercept stacks are ignored", status(StatusKind::intercept, 2, 0, "pinpoint"), {}, status(StatusKind::intercept, 1, 0, "skill"), {}, status(StatusKind::intercept, 2, 0, "pinpoint")},
        {"more Intercept stacks of any source replace", status(StatusKind::intercept, 1, 0, "pinpoint"), {}, status(StatusKind::intercept, 2, 0, "skill"), {}, status(StatusKind::intercept, 2, 0, "skill")},
    };
    // Each case gets its own Fight, so no status carries over from one case to the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fight f(input({member("a", 100)}));
        f.give(0, c.existing, c.existingHP);
        // A replacement also reports notAdded, because the entry is updated in place rather than
        // added.
        EXPECT_EQ(f.sim.placeStatus(c.incoming, 0, 0, false, c.incomingHP, std::nullopt), Placement::notAdded);
        EXPECT_THAT(f.statuses(0), ElementsAre(c.kept));
    }
    // Other sources stack; the strongest sets the stat.
    Fight f(input({member("a", 100)}));
    // The sources "skill" and "set" differ, so both entries stay.
    f.sim.placeStatus(status(StatusKind::increaseAttack, 2, 25, "skill"), 0, 0, false, std::nullopt, std::nullopt);
    f.sim.placeStatus(status(StatusKind::increaseAttack, 2, 50, "set"), 0, 0, false, std::nullopt, std::nullopt);
    EXPECT_EQ(f.statuses(0).size(), 2u);
    EXPECT_EQ(f.sim.effectiveAttack(0), 1500);
    // Block Debuffs stops debuffs only.
    f.give(0, status(StatusKind::blockDebuffs, 2));
    // Index 1 places this as a debuff, and Block Debuffs turns it away.
    EXPECT_EQ(f.sim.placeStatus(status(StatusKind::stun, 1), 0, 1, true, std::nullopt, std::nullopt), Placement::notAdded);
    EXPECT_FALSE(f.state(0).has(StatusKind::stun));
}

// Runs extension, reduction, fill and cooldown effects in sequence on one accumulator, so the
// notes at the end follow that order.
TEST(RotationEffects, ExtensionsReductionsFillsAndCooldowns) {
    Member a = member("a", 100);
    Member b = member("b", 100);
    // Only "b" has a fill bonus, which is why the fill note below names only B.
    b.turnMeterFillBonusPercent = 10;
    Fight f(input({a, b}));
    f.give(0, status(StatusKind::increaseAttack, 999, 25));
    f.give(0, status(StatusKind::unkillable, 1));
    f.give(0, status(StatusKind::weaken, 1, 25));
    f.give(1, status(StatusKind::weaken, 3, 25));
    // Starts "a" at 90% so the 30% fill can push it past 100.
    f.state(0).meter.add(TurnMeter::percentUnits(toQ32(90)));
    // These cooldowns belong to member 1; the reduceCooldowns effect below targets otherAllies,
    // which leaves the caster out.
    f.state(1).cooldowns = {{"a2", 1}, {"a3", 4}};

    TurnAccumulators acc;
    f.sim.applyEffect(effect(Operation::extendBuffs, Target::allAllies, 2), "a2", 0, std::nullopt, false, acc);
    // 999 extended by 2 ends at 1000, and the per-member tally below records 1 turn, so this
    // expects the extension to stop at 1000.
    EXPECT_EQ(f.statuses(0)[0].remaining, 1000);
    EXPECT_EQ(f.statuses(0)[1].remaining, 1);   // Unkillable is not extended
    EXPECT_EQ(acc.extendedTurnsByMember[0], 1);

    // "a" has weaken at 1 turn, and 1 minus 2 removes it; "b" goes from 3 turns to 1.
    f.sim.applyEffect(effect(Operation::reduceDebuffs, Target::allAllies, 2), "a2", 0, std::nullopt, false, acc);
    EXPECT_FALSE(f.state(0).has(StatusKind::weaken));
    EXPECT_EQ(f.statuses(1)[0].remaining, 1);

    f.sim.applyEffect(effect(Operation::fillTurnMeter, Target::allAllies, 30), "a2", 0, std::nullopt, false, acc);
    // 90 + 30 = 120; the meter keeps the overflow.
    EXPECT_EQ(f.state(0).meter.percent(), 120);   // no cap
    // The 10% recipient bonus turns the 30% fill into 33%.
    EXPECT_EQ(f.state(1).meter.percent(), 33);

    f.sim.applyEffect(effect(Operation::reduceCooldowns, Target::otherAllies, 2), "a2", 0, std::nullopt, false, acc);
    // a2 goes from 1 to 0 with no negative remainder; a3 goes from 4 to 2.
    EXPECT_EQ(f.state(1).cooldowns, (SkillCooldowns{{"a2", 0}, {"a3", 2}}));

    EXPECT_THAT(acc.notes, ElementsAre("Extended existing eligible buffs by 2 turn(s).",
                                       "Reduced allied debuffs by 2 turn(s).",
                                       "B: 30.0% fill becomes 33.0% through captured recipient modifiers.",
                                       "Filled 30.0% turn meter on 2 allies; overflow retained, including the caster."));
}

// Recorded outcomes are keyed by caster, the caster's turn count and skill: turn 1 landed, turn 2
// missed.
TEST(RotationEffects, BossDebuffsLandAsRecordedAndNeverShorten) {
    Effect weaken = placeOnBoss(status(StatusKind::weaken, 2, 25));
    weaken.requiresRecordedBossDebuffOutcome = true;
    Input in = input({member("a", 100, {skill("a1"), skill("a2", 3, {weaken})}), member("b", 100)});
    in.bossDebuffOutcomes = std::vector<BossDebuffOutcome>{{"a", 1, "a2", StatusKind::weaken, true, "clip 1"},
                                                           {"a", 2, "a2", StatusKind::weaken, false, "clip 2"}};
    Fight f(in);

    EXPECT_THAT(cast(f, weaken), ElementsAre("Recorded weaken application: landed. clip 1"));
    EXPECT_THAT(f.sim.bossStatuses, ElementsAre(status(StatusKind::weaken, 2, 25)));
    // Lengthening the boss's weaken to 3 lets the missed turn-2 cast be seen to leave it
    // unchanged.
    f.sim.bossStatuses[0].remaining = 3;
    f.state(0).turns = 2;
    TurnAccumulators acc;
    f.sim.applyEffect(weaken, "a2", 0, std::nullopt, false, acc);
    EXPECT_THAT(acc.notes, ElementsAre("Recorded weaken application: missed. clip 2"));
    // Both records are now consumed.
    EXPECT_EQ(f.sim.usedBossDebuffOutcomes.size(), 2u);

    // Recorded outcomes match the caster's own turn only: a joined attack omits the debuff.
    EXPECT_THAT(cast(f, weaken, 0, 1), ElementsAre("The replay omitted weaken because no application outcome was supplied."));
    // Without the requirement it lands, but a shorter one does not shorten the boss's.
    EXPECT_THAT(cast(f, placeOnBoss(status(StatusKind::weaken, 2, 15)), 0, std::nullopt, "a3"), IsEmpty());
    // The 3-turn, 25% entry is kept because the incoming 2-turn, 15% one is weaker.
    EXPECT_THAT(f.sim.bossStatuses, ElementsAre(status(StatusKind::weaken, 3, 25)));

    // A boss buff is added so the removal below has something to remove.
    f.sim.bossStatuses.push_back(status(StatusKind::increaseAttack, 2, 25));
    cast(f, effect(Operation::extendBossDebuffs, Target::selfOnly, 2));
    EXPECT_THAT(cast(f, effect(Operation::removeBossBuffs, Target::selfOnly)), ElementsAre("Removed the modeled boss buffs."));
    // The weaken went from 3 to 5 under the extension; the buff is gone after the removal.
    EXPECT_THAT(f.sim.bossStatuses, ElementsAre(status(StatusKind::weaken, 5, 25)));
}

// Without a shield scenario the growth can only be logged; with one, the shields' HP grows.
TEST(RotationEffects, ShieldGrowthLogsOpportunitiesOrGrowsReplayedShields) {
    Effect grow = effect(Operation::growShields, Target::selfOnly);
    grow.growthPercentPerExtendedTurn = 10;
    {
        Fight f(input({member("a", 100)}));
        f.give(0, status(StatusKind::shield, 2));
        f.give(0, status(StatusKind::magmaShield, 2, 0, "magma"));
        // Counts both the plain shield and the magma shield as duration ledgers.
        EXPECT_THAT(cast(f, grow), ElementsAre("Shield-growth opportunity: A, 2 duration ledger(s); amount unknown."));
    }
    ShieldScenario scenario;
    scenario.shieldHPCap = 2500;
    // The cap of 2500 bounds each shield's HP after growth.
    Fight f(input({member("a", 100)}), scenario);
    f.give(0, status(StatusKind::shield, 2), 1000);
    f.give(0, status(StatusKind::magmaShield, 2, 0, "magma"), 2000);
    TurnAccumulators acc;
    // Two extended turns are seeded, so the growth is applied twice over.
    acc.extendedTurnsByMember[0] = 2;
    f.sim.applyEffect(grow, "a2", 0, std::nullopt, false, acc);
    // Each grows by 10% of the 3000 total per extended turn, capped.
    EXPECT_EQ(f.state(0).statuses[0].shieldHP, 1600);
    // 2000 + 600 = 2600, held at the 2500 cap.
    EXPECT_EQ(f.state(0).statuses[1].shieldHP, 2500);

    f.sim.shieldScenario->growthPercent = 50;
    f.sim.applyEffect(grow, "a2", 0, std::nullopt, false, acc);
    // The second pass starts from the grown 1600, not the original 1000.
    EXPECT_EQ(f.state(0).statuses[0].shieldHP, 2400);
}

// Target choice skips fallen members and breaks ties by lower slot.
TEST(RotationEffectTargets, ResolveFromTheCastersPointOfView) {
    Member a = member("a", 100);
    a.criticalDamage = 100;
    Member b = member("b", 100);
    b.criticalDamage = 150;
    b.faction = Faction::shadowkin;
    Member c = member("c", 100);
    c.criticalDamage = 150;
    c.faction = Faction::shadowkin;
    Member d = member("d", 100);
    // The third argument gives max HP by copy; "d" has none.
    Fight f(input({a, b, c, d}), std::nullopt, {{"a", 1000}, {"b", 2000}, {"c", 1000}});
    f.state(0).hp = 500;
    // 1000/2000 equals 500/1000, both at 0.5.
    f.state(1).hp = 1000;   // the same fraction as "a": the lower slot wins
    f.state(2).hp = 0;      // fallen
    const auto to = [&](Target t, int caster) { return f.sim.targets(effect(Operation::fillTurnMeter, t), caster); };

    EXPECT_THAT(to(Target::selfOnly, 3), ElementsAre(3));
    // "c" has 0 HP and is left out.
    EXPECT_THAT(to(Target::allAllies, 0), ElementsAre(0, 1, 3));
    EXPECT_THAT(to(Target::otherAllies, 0), ElementsAre(1, 3));
    // "b" and "c" both have 150 critical damage, but "c" has fallen, which leaves "b".
    EXPECT_THAT(to(Target::highestCriticalDamageAlly, 0), ElementsAre(1));
    EXPECT_THAT(to(Target::mostInjuredAlly, 3), ElementsAre(0));   // "d" has no HP: never picked
    EXPECT_THAT(to(Target::soleShadowkinAlly, 0), ElementsAre(1));  // "c" has fallen
    f.state(2).hp = 500;
    EXPECT_THAT(to(Target::soleShadowkinAlly, 0), IsEmpty());       // two Shadowkin: nobody
    f.sim.selectedTargets[0] = "c";
    f.state(2).hp = 0;
    EXPECT_THAT(to(Target::selectedAlly, 0), IsEmpty());            // the chosen ally has fallen
    f.sim.selectedTargets.erase(0);
    EXPECT_THAT(to(Target::selectedAlly, 0), IsEmpty());            // none chosen, none set
}

// Shield HP is a stat times a scaling factor times bonus multipliers, unless the scenario recorded
// a capacity for that caster and skill.
TEST(RotationEffectTargets, SkillShieldHPFromRecordedCapacitiesOrTheFormula) {
    Effect shield = place(Target::allAllies, status(StatusKind::shield, 2));
    shield.shieldScaling = ShieldScaling{ShieldStat::maxHP, 0.2};
    Member a = member("a", 100, {skill("a1"), skill("a2", 3, {shield})});
    a.outgoingShieldBonus = 0.2;
    a.defense = 2000;
    Member b = member("b", 100);
    b.incomingShieldBonus = 0.1;
    b.shieldGemBonus = 0.5;
    ShieldScenario scenario;
    scenario.shieldHPCap = 100000;
    Fight f(input({a, b}), scenario, {{"a", 40000}, {"b", 30000}});

    // Caster's max HP 40000 × 0.2 × (1 + 0.2 outgoing) = 9600.
    EXPECT_DOUBLE_EQ(*f.sim.skillShieldHP(shield, "a2", 0, 0), 0.2 * 40000 * 1.2);
    // The outgoing and incoming bonuses add, giving 1.3; the gem bonus multiplies separately by
    // 1.5.
    EXPECT_DOUBLE_EQ(*f.sim.skillShieldHP(shield, "a2", 0, 1), 0.2 * 40000 * 1.3 * 1.5);
    Effect byDefense = shield;
    byDefense.shieldScaling = ShieldScaling{ShieldStat::defense, 3};
    f.give(0, status(StatusKind::increaseDefense, 2, 60));
    // The defense is raised by the 60% buff before scaling: 3 × 2000 × 1.6 × 1.2.
    EXPECT_DOUBLE_EQ(*f.sim.skillShieldHP(byDefense, "a2", 0, 0), 3 * 2000 * 1.6 * 1.2);

    f.sim.shieldScenario->skillShieldHPByCaster["a"]["a2"] = 250000;   // as recorded, above the cap
    // A recorded capacity is returned as is, without applying the 100000 cap.
    EXPECT_EQ(f.sim.skillShieldHP(shield, "a2", 0, 1), 250000);
    f.sim.shieldScenario.reset();
    // With no scenario there is neither a recorded capacity nor a formula result.
    EXPECT_FALSE(f.sim.skillShieldHP(shield, "a2", 0, 1).has_value());
}

}  // namespace rotation_skill_effects_test
}  // namespace raid::ClanBossRotation
