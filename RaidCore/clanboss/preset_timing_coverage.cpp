// The measuring instrument of the preset comparison: one variant run over a fixed scenario
// set (stun targets × Spirit slow recipients, plus cooldown reductions for finalists) and
// every report scored for shields, Spirit slows and stuns at each boss attack.
#include <algorithm>
#include <cctype>
#include <utility>

#include "clanboss/preset_comparison.hpp"
#include "clanboss/rotation_simulation.hpp"

namespace raid::ClanBossPresetComparison {

namespace {

using ClanBossRotation::Action;
using ClanBossRotation::ActorState;
using ClanBossRotation::Input;
using ClanBossRotation::Member;
using ClanBossRotation::Operation;
using RotationReport = ClanBossRotation::Report;
using ClanBossRotation::StatusKind;

// True when any status of `kind` is present, whatever its duration or value.
bool holds(const ActorState& state, StatusKind kind) {
    return std::any_of(state.statuses.begin(), state.statuses.end(),
                       [&](const ClanBossRotation::Status& s) { return s.kind == kind; });
}

// A field-wise maximum, so the worst can mix scenarios. For example, {first 5, total 5} and {first
// 0, total 9} become {first 5, total 9}, which no single run produced.
void raise(Coverage& worst, const Coverage& c) {
    worst.firstSlowUncovered = std::max(worst.firstSlowUncovered, c.firstSlowUncovered);
    worst.firstStunLanded = std::max(worst.firstStunLanded, c.firstStunLanded);
    worst.firstHitUnshielded = std::max(worst.firstHitUnshielded, c.firstHitUnshielded);
    worst.laterSlowUncovered = std::max(worst.laterSlowUncovered, c.laterSlowUncovered);
    worst.laterStunsLanded = std::max(worst.laterStunsLanded, c.laterStunsLanded);
    worst.totalUnshielded = std::max(worst.totalUnshielded, c.totalUnshielded);
}

// Every scenario is checked before it runs; a refusal ends the whole evaluation. Scoring reads
// the members' snapshots of boss turns only, and of member turns only to find a first cast.
RotationReport runScenario(const Input& input, bool memberSnapshots) {
    input.validate();
    ClanBossRotation::Simulation simulation(input, std::nullopt, {}, nullptr);
    // `evaluate` asks for member-turn snapshots only when a cooldown scenario needs to read the
    // state at a cast.
    simulation.snapshotMemberEvents = memberSnapshots;
    return simulation.makeReport();
}

// Slow recipient sets depend on the boss and the stage. A non-Spirit boss gets one empty set.
// Spirit screening gets nobody and everybody. Spirit finalists get every subset, with bit k
// standing for member k. Five members give masks 0 to 31, so the first set is empty and the last
// holds all five, which is what `evaluate` relies on.
std::vector<std::vector<std::string>> slowRecipientSets(const Input& input, bool finalist) {
    const std::vector<std::string> ids = ClanBossRotation::memberIDs(input.members);
    if (input.affinity != Affinity::spirit) return {{}};
    if (!finalist) return {{}, ids};
    std::vector<std::vector<std::string>> sets;
    for (std::size_t mask = 0; mask < (std::size_t{1} << ids.size()); ++mask) {
        std::vector<std::string> set;
        for (std::size_t k = 0; k < ids.size(); ++k)
            if (mask & (std::size_t{1} << k)) set.push_back(ids[k]);
        sets.push_back(std::move(set));
    }
    return sets;
}

std::string upper(std::string text) {
    // The cast to unsigned char keeps `std::toupper` defined for negative `char` values. For
    // example, "a2" becomes "A2".
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// True when any effect is one of the listed operations, or places one of the listed statuses. A
// `placeStatus` effect with no status, or a debuff such as Weaken, does not count.
bool isTimingSupportAction(const Action& action) {
    return std::any_of(action.effects.begin(), action.effects.end(), [](const ClanBossRotation::Effect& e) {
        switch (e.operation) {
            case Operation::extendBuffs:
            case Operation::reduceDebuffs:
            case Operation::cleanseDebuffs:
            case Operation::growShields:
            case Operation::fillTurnMeter:
            case Operation::allyAttack:
            case Operation::reduceCooldowns:
            case Operation::extraTurn: return true;
            case Operation::placeStatus:
                if (!e.status) return false;
                switch (e.status->kind) {
                    case StatusKind::shield:
                    case StatusKind::magmaShield:
                    case StatusKind::increaseSpeed:
                    case StatusKind::blockDebuffs:
                    case StatusKind::blockDamage:
                    case StatusKind::unkillable:
                    case StatusKind::intercept: return true;
                    default: return false;
                }
            default: return false;
        }
    });
}

std::vector<Cooldown> Search::cooldownScenarios(std::size_t memberIndex, const Member& member, bool finalist) const {
    if (!finalist) return {};
    // Only a member with Cycle of Magic, or with `hasMercilessCooldown` exactly true, gets
    // scenarios.
    if (!cycleOfMagic.contains(member.instanceID) && member.hasMercilessCooldown != true) return {};
    // A member that fills turn meter or grants extra turns tries every eligible skill. Other
    // members try only their timing support skills.
    const bool drivesTurnMeter = std::any_of(member.actions.begin(), member.actions.end(), [](const Action& a) {
        return a.hasOperation(Operation::fillTurnMeter) || a.hasOperation(Operation::extraTurn);
    });
    std::vector<Cooldown> scenarios;
    for (const Action& a : member.actions) {
        // Eligible means a cooldown of at least 1 and no fallen-ally requirement. A
        // `requiresFallenAlly` that is not true counts as not required.
        const bool eligible = a.cooldown >= 1 && a.requiresFallenAlly != true;
        if (eligible && (drivesTurnMeter || isTimingSupportAction(a))) scenarios.push_back({memberIndex, a.id});
    }
    return scenarios;
}

Scored coverage(const RotationReport& report, const std::optional<std::string>& cooldownOutcome) {
    Scored scored;
    Coverage& c = scored.coverage;
    const Input& input = report.input;
    // With no stun target, the empty ID matches no actor state, so no stun is scored.
    const std::string stunTarget = input.stunTargetID.value_or("");
    auto addGap = [&](const ClanBossRotation::Event& event, const ClanBossRotation::BossWindow& window,
                      std::vector<std::string> copyIDs, const char* kind) {
        scored.gaps.push_back({event.bossTurn, event.tick, window.attack, std::move(copyIDs), kind, stunTarget,
                               input.spiritSlowTargetIDs, cooldownOutcome});
    };
    for (const ClanBossRotation::Event& event : report.events) {
        if (event.actorID != ClanBossRotation::kBossID) continue;
        const std::int64_t b = event.bossTurn;
        // `bossTurn` is 1-based into `bossWindows`. An event outside that range is skipped without
        // scoring.
        if (b < 1 || static_cast<std::size_t>(b) > report.bossWindows.size()) continue;
        const ClanBossRotation::BossWindow& window = report.bossWindows[static_cast<std::size_t>(b - 1)];

        const std::vector<std::string>& unshielded = window.unshieldedCopyIDs;
        const auto unshieldedCount = static_cast<std::int64_t>(unshielded.size());
        c.totalUnshielded += unshieldedCount;
        // The first-hit count is set only at attack 1, while the total sums every attack,
        // including attack 1.
        if (b == 1) c.firstHitUnshielded = unshieldedCount;
        if (!unshielded.empty()) addGap(event, window, unshielded, "shield");

        // The count covers every actor state in the boss event that lacks Block Debuffs, whatever
        // the `spiritSlowTargetIDs` list holds.
        if (window.attack == "aoe2" && input.affinity == Affinity::spirit) {
            std::vector<std::string> exposed;
            for (const ActorState& state : event.states)
                if (!holds(state, StatusKind::blockDebuffs)) exposed.push_back(state.instanceID);
            const auto count = static_cast<std::int64_t>(exposed.size());
            // Attack 2 sets the first count. Later aoe2 attacks add up: 2 exposed at attack 5 and
            // 1 at attack 8 give 3.
            if (b == 2) c.firstSlowUncovered = count;
            else c.laterSlowUncovered += count;
            if (!exposed.empty()) addGap(event, window, std::move(exposed), "spiritSlow");
        }

        if (window.attack == "stun") {
            const auto target = std::find_if(event.states.begin(), event.states.end(),
                                             [&](const ActorState& s) { return s.instanceID == stunTarget; });
            // A landed stun counts 1 per stun attack, and its gap names only the stun target.
            if (target != event.states.end() && holds(*target, StatusKind::stun)) {
                if (b == 3) c.firstStunLanded = 1;
                else c.laterStunsLanded += 1;
                addGap(event, window, {stunTarget}, "stun");
            }
        }
    }
    return scored;
}

void mergeGaps(std::vector<Gap>& kept, const std::vector<Gap>& incoming) {
    for (const Gap& gap : incoming) {
        const auto same = std::find_if(kept.begin(), kept.end(), [&](const Gap& k) {
            return k.kind == gap.kind && k.bossAttack == gap.bossAttack;
        });
        // A replacement needs strictly more copies, so on a tie the earlier gap stays. Replacing
        // in place keeps the order of first appearance.
        if (same == kept.end()) kept.push_back(gap);
        else if (gap.copyIDs.size() > same->copyIDs.size()) *same = gap;
    }
}

Candidate Search::evaluate(const Variant& variant, bool finalist) const {
    Input base = input;
    // `variant.presets` is indexed by member position, so it needs an entry for every member.
    for (std::size_t i = 0; i < base.members.size(); ++i) base.members[i].preset = variant.presets[i];
    const std::vector<std::string> ids = ClanBossRotation::memberIDs(base.members);
    const std::vector<std::vector<std::string>> slowSets = slowRecipientSets(base, finalist);
    std::vector<Cooldown> cooldowns;
    for (std::size_t i = 0; i < base.members.size(); ++i) {
        std::vector<Cooldown> own = cooldownScenarios(i, base.members[i], finalist);
        cooldowns.insert(cooldowns.end(), own.begin(), own.end());
    }

    Candidate candidate;
    candidate.label = variant.label;
    Input scenario = base;
    scenario.procs.clear();
    // The warnings are text for people: no run reads them, and each report would copy them.
    scenario.warnings.clear();
    for (const std::string& stunTarget : ids) {
        for (const std::vector<std::string>& slowed : slowSets) {
            scenario.stunTargetID = stunTarget;
            scenario.spiritSlowTargetIDs = slowed;
            // Procs are cleared at the start of each run because the cooldown branch below sets
            // its own.
            scenario.procs.clear();
            // Member snapshots are collected only when a cast lookup may follow.
            const RotationReport report = runScenario(scenario, !cooldowns.empty());
            Scored scored = coverage(report, std::nullopt);
            raise(candidate.coverage, scored.coverage);
            ++candidate.scenarios;
            // Screening stops here, with counts but no gaps or cooldown reruns.
            if (!finalist) continue;
            mergeGaps(candidate.gaps, scored.gaps);
            // Cooldown reruns use only the first and the last slow set. When there is a single
            // empty set, front and back are the same set.
            if (slowed != slowSets.front() && slowed != slowSets.back()) continue;

            for (const Cooldown& cooldown : cooldowns) {
                const Member& member = base.members[cooldown.member];
                // Finds the member's first cast of the action. A skill never cast in the horizon
                // yields no rerun.
                const auto cast = std::find_if(report.events.begin(), report.events.end(), [&](const auto& e) {
                    return e.kind == ClanBossRotation::kTurnEvent && e.actorID == member.instanceID &&
                           e.skillID == cooldown.action;
                });
                if (cast == report.events.end()) continue;
                const auto actor = std::find_if(cast->states.begin(), cast->states.end(),
                                                [&](const ActorState& s) { return s.instanceID == member.instanceID; });
                if (actor == cast->states.end()) continue;
                const auto remaining = actor->cooldowns.find(cooldown.action);
                // Skips the rerun when the member has no cooldown left for that action after the
                // cast, since there is nothing to reduce.
                if (remaining == actor->cooldowns.end() || remaining->second <= 0) continue;

                // One proc cuts the action's cooldown by 1, tied to the member's turn count at
                // that first cast. The stun target and slow set of the current scenario stay as
                // they are.
                scenario.procs = {ClanBossRotation::Proc::cooldownAfter(
                    ClanBossRotation::ScheduledAction{member.instanceID, actor->turnCount, cooldown.action}, member.instanceID, 1, cooldown.action,
                    "One-turn cooldown reduction scenario after the first cast.")};
                const RotationReport reduced = runScenario(scenario, false);
                // The label is the member name plus the uppercased action, for example "M1" and
                // "a2" give "M1 A2".
                Scored s = coverage(reduced, member.name + " " + upper(cooldown.action));
                raise(candidate.coverage, s.coverage);
                mergeGaps(candidate.gaps, s.gaps);
                ++candidate.scenarios;
            }
            scenario.procs.clear();
        }
    }

    // The instructions follow member order and carry the preset that was applied to each member.
    for (const Member& m : base.members) candidate.instructions.push_back({m.instanceID, m.name, m.speed, m.preset});
    return candidate;
}

}  // namespace raid::ClanBossPresetComparison
