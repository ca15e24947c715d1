// The boss's turn: a fixed cycle of AoE 1, AoE 2 and stun. The timing model records when each
// attack falls and who is shielded, and places the stun, the Spirit slow and the Magic
// Decrease ACC on the members the input names; a shield scenario lands its damage row.
#include <algorithm>

#include "clanboss/note_text.hpp"
#include "clanboss/rotation_simulation.hpp"

namespace raid::ClanBossRotation {

namespace {

// Drops every status whose remaining turns fell below 1; here it clears an Intercept whose last
// stack was just used.
void removeSpent(std::vector<TimedStatus>& statuses) {
    std::erase_if(statuses, [](const TimedStatus& s) { return s.value.remaining < 1; });
}

}  // namespace

// The meter is read before the reset so the event shows the fill that gave the boss its turn, and
// bossTurn rises before the attack is chosen, so the first boss turn is 1. A forecast fight leaves
// after its own attack handling, with no window, notes, boss debuff countdown or event.
void Simulation::playBossTurn() {
    const double meterBeforeReset = bossMeter.percent();
    bossMeter.reset();
    ++bossTurn;
    const std::string attack(bossAttack(bossTurn));
    if (forecast) {
        forecastBossAttack(attack);
        return;
    }

    // Shield turns are read before this attack's damage lands. Each member gets the longest
    // remaining duration among its Shield and Magma Shield statuses, and a member with none is
    // listed as unshielded.
    BossWindow window{bossTurn, tick, attack, {}, {}};
    for (const State& s : states) {
        std::int64_t turnsLeft = 0;
        for (const TimedStatus& t : s.statuses)
            if (t.value.kind == StatusKind::shield || t.value.kind == StatusKind::magmaShield)
                turnsLeft = std::max(turnsLeft, t.value.remaining);
        window.shieldTurnsByCopy[s.member->instanceID] = turnsLeft;
        if (turnsLeft == 0) window.unshieldedCopyIDs.push_back(s.member->instanceID);
    }
    windows.push_back(std::move(window));

    std::vector<std::string> notes;
    if (shieldScenario) {
        // Damage rows are zero-based while bossTurn starts at 1, and a boss turn past the last row
        // lands no damage.
        const auto row = static_cast<std::size_t>(bossTurn - 1);
        static const std::map<std::string, double> kNoDamage;
        applyBossHits(row < shieldScenario->incomingDamage.size() ? shieldScenario->incomingDamage[row] : kNoDamage,
                      notes);
    }

    // The boss's debuffs land outside any member's own turn.
    const auto placeFromBoss = [&](int target, StatusKind kind, std::int64_t remaining, double amount) {
        placeStatus({kind, remaining, amount, "skill"}, target, bossIndex(), true, std::nullopt, std::nullopt);
    };
    // The stun goes only to a living member with the named ID; if none is found there is no stun
    // and no note.
    if (attack == "stun" && input.stunTargetID) {
        const auto target = std::find_if(states.begin(), states.end(), [&](const State& s) {
            return s.member->instanceID == *input.stunTargetID && s.isLiving();
        });
        if (target != states.end()) {
            State& s = *target;
            // Block Debuffs is checked first, so a member holding both it and Intercept keeps its
            // Intercept stacks.
            if (s.has(StatusKind::blockDebuffs)) {
                notes.push_back("Block Debuffs prevented stun; Intercept stacks retained.");
            } else if (s.has(StatusKind::intercept)) {
                auto intercept = std::find_if(s.statuses.begin(), s.statuses.end(),
                                              [](const TimedStatus& t) { return t.value.kind == StatusKind::intercept; });
                // has() found an Intercept, so the search cannot reach end(); only the first
                // Intercept status loses a stack.
                intercept->value.remaining -= 1;
                removeSpent(s.statuses);
                notes.push_back("Intercept blocked the chosen stun target's stun.");
            } else {
                placeFromBoss(static_cast<int>(target - states.begin()), StatusKind::stun, 1, 0);
                // The note checks for the stun after placement, since placeStatus may not place
                // it.
                notes.push_back(s.has(StatusKind::stun) ? "Stun placed on " + s.member->name + "."
                                                        : std::string("Block Debuffs prevented stun."));
            }
        }
    }
    // Places a 2-turn debuff on each living member whose ID is listed, at 15 for the slow and 25
    // otherwise. A listed dead or absent member gets nothing, and a repeated ID still places once
    // per member.
    const auto applyToListed = [&](const std::vector<std::string>& ids, StatusKind kind) {
        for (std::size_t i = 0; i < states.size(); ++i)
            if (states[i].isLiving() && std::find(ids.begin(), ids.end(), states[i].member->instanceID) != ids.end())
                placeFromBoss(static_cast<int>(i), kind, 2, kind == StatusKind::decreaseSpeed ? 15 : 25);
    };
    if (attack == "aoe2" && input.affinity == Affinity::spirit) {
        applyToListed(input.spiritSlowTargetIDs, StatusKind::decreaseSpeed);
        notes.push_back("Applied only the supplied Spirit slow outcomes.");
    }
    // Only boss turns keyed in the map get accuracy drops; a boss turn with no entry adds no note.
    if (attack == "aoe2" && input.magicAccuracyDropTargetsByBossTurn) {
        const auto entry = input.magicAccuracyDropTargetsByBossTurn->find(bossTurn);
        if (entry != input.magicAccuracyDropTargetsByBossTurn->end()) {
            applyToListed(entry->second, StatusKind::decreaseAccuracy);
            notes.push_back("Applied only the supplied Magic Decrease ACC outcomes.");
        }
    }

    // The members' boss debuffs sit here too, so they lose a turn on each boss turn.
    for (Status& s : bossStatuses) s.remaining -= 1;
    // A status placed here with 2 turns is at 1 after the next boss turn and is removed on the one
    // after.
    std::erase_if(bossStatuses, [](const Status& s) { return s.remaining < 1; });
    if (attack == "aoe1" && input.affinity == Affinity::magic) {
        // Removing the old buff before pushing keeps a single Increase ATK, and because it is
        // pushed after the countdown it still has 1 turn after the next boss turn.
        std::erase_if(bossStatuses, [](const Status& s) { return s.kind == StatusKind::increaseAttack; });
        bossStatuses.push_back({StatusKind::increaseAttack, 2, 25, "skill"});
    }

    appendEvent(kTurnEvent, bossIndex(), attack, upperCaseText(attack), meterBeforeReset, std::move(notes), std::nullopt);
}

}  // namespace raid::ClanBossRotation
