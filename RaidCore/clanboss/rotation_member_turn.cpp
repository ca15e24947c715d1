// A member's turn: meter reset, turn-start upkeep (cooldowns, Cycle of Magic, the turn-start
// cleanse), a turn lost to a stun or one skill from the preset with its effects in order, the
// member's own status durations, the event, and the joined attacks the skill queued.
#include <algorithm>
#include <span>

#include "clanboss/note_text.hpp"
#include "clanboss/rotation_simulation.hpp"

namespace raid::ClanBossRotation {

namespace {

// Erases every status whose kind is one of the seven debuff kinds and reports how many went
// through `removed`, because `std::erase_if` returns the erased count. Buffs such as shields stay.
void removeDebuffs(std::vector<TimedStatus>& statuses, std::size_t& removed) {
    removed = static_cast<std::size_t>(
        std::erase_if(statuses, [](const TimedStatus& s) { return isBossDebuffKind(s.value.kind); }));
}

}  // namespace

// Later steps depend on the order of steps here. Cooldowns tick before the skill sets its own
// cooldown. Effects apply before durations tick, so `endOwnerTurn` sees statuses placed this turn.
// The owner's event is written before the joined attacks, which run last.
void Simulation::playMemberTurn(int member) {
    State& self = states[static_cast<std::size_t>(member)];
    const Member& m = *self.member;
    // Read before the reset, because this is the meter value the event records.
    const double meterBeforeReset = self.meter.percent();
    self.meter.reset();
    // Counted before anything else. The target-choice key below and the `placedOnOwnerTurn` check
    // in `endOwnerTurn` both compare against this new count.
    ++self.turns;

    // A stun carried into the turn freezes the cooldowns even when the cleanse below lifts it.
    const bool stunnedAtStart = self.has(StatusKind::stun);
    // Cycle of Magic can proc only on an unstunned turn. It needs a forecast, a build for this
    // member with the flag set, and a uniform draw below 0.05 (a 5 % chance).
    if (!stunnedAtStart) {
        for (auto& [id, value] : self.cooldowns) value = std::max<std::int64_t>(value - 1, 0);
        if (forecast && static_cast<std::size_t>(member) < forecast->builds.size() &&
            forecast->builds[static_cast<std::size_t>(member)].cycleOfMagic && forecast->random.uniform() < 0.05)
            cycleOfMagicProc(member);
    }

    // Gathers this turn's notes and the queue of allies whose joined attacks run at the end.
    TurnAccumulators acc;
    // The cleanse target is the living member with the highest effective attack. Because the
    // comparison is strict, a tie keeps the earlier index from `livingIndices`. With no living
    // member, `pick` stays -1 and nothing is removed.
    if (m.cleanseHighestAttackAtStart) {
        int pick = -1;
        double highest = 0;
        for (int i : livingIndices()) {
            const double attack = effectiveAttack(i);
            if (pick < 0 || attack > highest) {
                pick = i;
                highest = attack;
            }
        }
        std::size_t removed = 0;
        // The pick can be the acting member itself. A stun removed here no longer costs the turn,
        // but the cooldowns stay frozen.
        if (pick >= 0) removeDebuffs(states[static_cast<std::size_t>(pick)].statuses, removed);
        if (removed > 0)
            acc.notes.push_back("Turn-start cleanse: " + states[static_cast<std::size_t>(pick)].member->name + ", " +
                                std::to_string(removed) + " debuff(s).");
    }

    // Re-checked after the cleanse, so only a stun that survived it makes the turn lost.
    if (self.has(StatusKind::stun)) {
        // A lost turn still ticks this member's durations and refreshes counterattack. A forecast
        // counts it per instance instead of writing an event.
        endOwnerTurn(member, acc.notes);
        refreshCounterattack(member);
        if (forecast) ++forecast->lostTurns[m.instanceID];
        acc.notes.push_back("Cooldowns did not decrease.");
        if (!forecast)
            appendEvent(kSkippedEvent, member, "stunned", "Stunned · turn lost", meterBeforeReset, std::move(acc.notes),
                        std::nullopt);
        return;
    }

    const Action& chosen = chooseSkill(member);
    // A forecast fight writes no events, so it builds none of their notes.
    for (const Action& a : forecast ? std::span<const Action>{} : std::span<const Action>(m.actions)) {
        // Notes each other skill that is ready (no cooldown entry, or an entry at 0) and that
        // Default Auto would hold, together with the reason.
        if (&a == &chosen) continue;
        const auto cooldown = self.cooldowns.find(a.id);
        if (cooldown != self.cooldowns.end() && cooldown->second != 0) continue;
        if (auto reason = defaultAutoHoldReason(a, member))
            acc.notes.push_back("Default Auto held " + upperCaseText(a.id) + ": " + *reason);
    }
    if (!forecast && input.holdOpeningExtensionsForShields && !openingShieldsPlaced)
        acc.notes.push_back(
            "Shield-first opening policy: extension skills held until the first team skill shield. This models the "
            "player's opening decisions, not default Auto AI.");

    ++self.actionsTaken;
    if (forecast) {
        // The index of `chosen` within `m.actions` selects the build's skill ID at the same
        // position. Casts are counted under that ID as text.
        const auto position = static_cast<std::size_t>(&chosen - m.actions.data());
        if (static_cast<std::size_t>(member) < forecast->builds.size()) {
            const auto& skillIDs = forecast->builds[static_cast<std::size_t>(member)].skillIDs;
            if (position < skillIDs.size()) ++forecast->casts[m.instanceID][std::to_string(skillIDs[position])];
        }
    }
    // After the decrement above: a skill with cooldown 3 sits out two own turns.
    if (chosen.cooldown > 0) self.cooldowns[chosen.id] = chosen.cooldown;

    // Sets the selected ally in three layers, each overriding the last. First the preset's ally,
    // or none. In a forecast, when the skill targets a selected ally, `forecastTarget` replaces
    // it. Last, a recorded choice for this instance, turn count and skill wins and is marked used.
    const bool selects = chosen.targets(Target::selectedAlly);
    if (m.selectedAllyID)
        selectedTargets[member] = *m.selectedAllyID;
    else
        selectedTargets.erase(member);
    if (forecast && selects) {
        if (const auto pick = forecastTarget())
            selectedTargets[member] = states[static_cast<std::size_t>(*pick)].member->instanceID;
        else
            selectedTargets.erase(member);
    }
    const auto choice = targetChoiceByCast_.find(std::make_tuple(m.instanceID, self.turns, chosen.id));
    if (choice != targetChoiceByCast_.end()) {
        const TargetChoice& c = (*input.targetChoices)[choice->second];
        selectedTargets[member] = c.targetID;
        usedTargetChoices.insert(choice->second);
        acc.notes.push_back("Selected ally override: " + c.targetID + ". Evidence: " + c.evidence);
    }

    // One damage-forecast result is passed to every effect of the skill.
    const bool weakHitsOnly = forecastSkillDamage(member, chosen.id, false);
    for (const Effect& e : chosen.effects) applyEffect(e, chosen.id, member, std::nullopt, weakHitsOnly, acc);

    // Set once every state, living or not, carries a shield with source "skill". It never resets,
    // so the shield-first note stops from then on.
    if (!openingShieldsPlaced &&
        std::all_of(states.begin(), states.end(), [](const State& s) {
            return std::any_of(s.statuses.begin(), s.statuses.end(), [](const TimedStatus& t) {
                return t.value.kind == StatusKind::shield && t.value.source == "skill";
            });
        }))
        openingShieldsPlaced = true;

    endOwnerTurn(member, acc.notes);
    refreshCounterattack(member);
    if (!forecast) {
        std::optional<std::string> selected;
        // The event names a selected ally only when the cast skill aims at one.
        if (selects) {
            const auto entry = selectedTargets.find(member);
            if (entry != selectedTargets.end()) selected = entry->second;
        }
        appendEvent(kTurnEvent, member, chosen.id, chosen.name, meterBeforeReset, std::move(acc.notes),
                    std::move(selected));
    }

    // Each queued ally, duplicates included, casts its "a1" unless it is stunned or has no "a1".
    // Its meter, turn count and durations are left alone. The loop stops once the work limit is
    // reached.
    for (int j : acc.allyAttackQueue) {
        if (workLimitReached) break;
        const State& ally = states[static_cast<std::size_t>(j)];
        const Action* a1 = ally.member->action("a1");
        if (ally.has(StatusKind::stun) || !a1) continue;
        ++actions;
        TurnAccumulators joined;
        if (!forecast) joined.notes.push_back("Joined " + m.name + "; no owner clock advanced.");
        const bool weak = forecastSkillDamage(j, "a1", false);
        // The `extraTurn` and `allyAttack` effects are skipped, so a joined attack cannot grant
        // turns or start further joins. The acting member is passed along as the one joined.
        for (const Effect& e : a1->effects)
            if (e.operation != Operation::extraTurn && e.operation != Operation::allyAttack)
                applyEffect(e, "a1", j, member, weak, joined);
        if (!forecast)
            appendEvent(kAllyAttackEvent, j, "a1", a1->name, ally.meter.percent(), std::move(joined.notes),
                        std::nullopt);
    }
}

// Example: a self-placed status with `remaining` 2, placed on turn 5, keeps 2 at the end of turn
// 5, drops to 1 after turn 6, and reaches 0 and is erased after turn 7.
void Simulation::endOwnerTurn(int member, std::vector<std::string>& notes) {
    State& s = states[static_cast<std::size_t>(member)];
    // Intercept stacks never expire by time, and a status the member placed on itself this
    // turn loses its first turn only at the end of the next one.
    for (TimedStatus& t : s.statuses)
        if (t.value.kind != StatusKind::intercept && t.placedOnOwnerTurn != s.turns) t.value.remaining -= 1;
    // Expiry notes are written only outside a forecast, and before the erase, so they still see
    // the expired entries.
    for (const TimedStatus& t : forecast ? std::span<const TimedStatus>{} : std::span<const TimedStatus>(s.statuses))
        if (t.value.remaining <= 0)
            notes.push_back("Duration expired: " + std::string(rawValue(t.value.kind)) + " (" + t.value.source + ").");
    std::erase_if(s.statuses, [](const TimedStatus& t) { return t.value.remaining < 1; });
}

// Applies only when the flag is exactly true. It places a one-turn, amount-0 counterattack with
// source "passive" on the member itself, after this turn's durations have ticked.
void Simulation::refreshCounterattack(int member) {
    if (states[static_cast<std::size_t>(member)].member->refreshCounterattack != true) return;
    placeStatus({StatusKind::counterattack, 1, 0, "passive"}, member, member, false, std::nullopt, std::nullopt);
}

// Picks one running cooldown uniformly and lowers it by one. Example: with running {"a2", "a3"}
// and `next()` giving 7, 7 % 2 = 1, so "a3" drops.
void Simulation::cycleOfMagicProc(int member) {
    State& s = states[static_cast<std::size_t>(member)];
    std::vector<std::string> running;   // ascending: the cooldown map is ordered
    for (const auto& [id, value] : s.cooldowns)
        if (value > 0) running.push_back(id);
    // Returns before drawing when nothing is running, so an idle proc consumes no random number.
    if (running.empty() || !forecast) return;
    s.cooldowns[running[forecast->random.next() % running.size()]] -= 1;
}

}  // namespace raid::ClanBossRotation
