// Set-up, the tick loop with its tie-break and stop rules, the recorded procs applied after a
// turn, and the report of the finished fight.
#include "clanboss/rotation_simulation.hpp"

#include <algorithm>

#include "clanboss/note_text.hpp"

namespace raid::ClanBossRotation {

namespace {

// At most 1500 turns and 100000 ticks are played; the report warns of a bounded stop.
constexpr std::int64_t kLastTurn = 1499;
constexpr std::int64_t kLastTick = 99999;

// Same-kind statuses do not stack: only the largest amount counts, and 0 is returned when none is
// present. For example, increaseSpeed statuses of 15 and 30 give 30.
double largestAmount(const std::vector<TimedStatus>& statuses, StatusKind kind) {
    double largest = 0;
    bool found = false;
    for (const TimedStatus& s : statuses)
        if (s.value.kind == kind && (!found || s.value.amount > largest)) {
            largest = s.value.amount;
            found = true;
        }
    return largest;
}

// An estimate of 160 bytes for each status's fixed keys, plus the length of its source text.
std::size_t statusListReportBytes(const std::vector<Status>& statuses) {
    std::size_t bytes = 0;
    for (const Status& s : statuses) bytes += 160 + s.source.size();
    return bytes;
}

// About the length of an event in the report's pretty JSON: the keys and indentation of each
// record plus the texts it carries. Meant to be near, and rather above, the written length.
std::size_t eventReportBytes(const Event& e) {
    // 400 bytes cover an event's own keys; the rest adds each carried text, each actor snapshot
    // and the optional boss and ally fields.
    std::size_t bytes =
        400 + e.actorID.size() + e.actorName.size() + e.kind.size() + e.skillID.size() + e.skillName.size();
    for (const std::string& note : e.notes) bytes += 16 + note.size();
    for (const ActorState& s : e.states) {
        bytes += 300 + s.instanceID.size() + statusListReportBytes(s.statuses);
        for (const auto& [id, turns] : s.cooldowns) bytes += 32 + id.size();
        if (s.shieldHPBySource)
            for (const auto& [source, hp] : *s.shieldHPBySource) bytes += 40 + source.size();
    }
    if (e.bossStatuses) bytes += 24 + statusListReportBytes(*e.bossStatuses);
    if (e.selectedAllyID) bytes += 32 + e.selectedAllyID->size();
    return bytes;
}

}  // namespace

bool State::has(StatusKind kind) const {
    return std::any_of(statuses.begin(), statuses.end(), [&](const TimedStatus& s) { return s.value.kind == kind; });
}

// One State for each member, in input order, each pointing at its Member inside `input`; the
// lookup maps built below point at entries of input's recorded lists as well.
Simulation::Simulation(const Input& input_, std::optional<ShieldScenario> scenario,
                       std::map<std::string, double> startingHP, OutcomeState* forecast_)
    : input(input_), shieldScenario(std::move(scenario)), startingHPByCopy(std::move(startingHP)), forecast(forecast_) {
    states.reserve(input.members.size());
    for (const Member& m : input.members) {
        State s;
        s.member = &m;
        // Speed is kept in Q32 fixed point, so tick gains and meter comparisons are exact.
        s.speed = toQ32(m.speed);
        for (const Status& status : m.initialStatuses) s.statuses.push_back({status, std::nullopt, std::nullopt});
        // An absent flag and a false flag are treated alike; only an explicit true adds the
        // counterattack status with source "passive".
        if (m.refreshCounterattack == true)
            s.statuses.push_back({{StatusKind::counterattack, 1, 0, "passive"}, std::nullopt, std::nullopt});

        // The opening layers; a shield replay drains them in the order they are listed.
        const auto layerHP = [&](double hp) -> std::optional<double> {
            // Without a shield scenario the layers carry no HP; with one, each layer's HP is
            // capped at shieldHPCap.
            if (!shieldScenario) return std::nullopt;
            return std::min(hp, shieldScenario->shieldHPCap);
        };
        std::optional<TimedStatus> artifact;
        // Once the scenario supplies a map of opening shields, it replaces the member's own
        // artifact shield: a copy missing from the map gets no artifact layer, even if
        // openingArtifactShieldHP is set.
        if (shieldScenario && shieldScenario->openingShieldsByCopy) {
            const auto entry = shieldScenario->openingShieldsByCopy->find(m.instanceID);
            if (entry != shieldScenario->openingShieldsByCopy->end())
                artifact = TimedStatus{{StatusKind::shield, entry->second.turns, 0, "artifact"}, std::nullopt,
                                       layerHP(entry->second.hp)};
        } else if (m.openingArtifactShieldHP) {
            // Without a scenario map, the member's artifact shield lasts 3 turns by default.
            artifact = TimedStatus{{StatusKind::shield, 3, 0, "artifact"}, std::nullopt,
                                   layerHP(*m.openingArtifactShieldHP)};
        }
        std::optional<TimedStatus> magma;
        if (m.openingMagmaShieldHP)
            magma = TimedStatus{{StatusKind::magmaShield, 2, 0, "magma"}, std::nullopt, layerHP(*m.openingMagmaShieldHP)};
        // Swapping puts the magma layer first in the list, so it is drained before the artifact
        // layer.
        if (m.openingArtifactShieldAfterMagma == true) std::swap(artifact, magma);
        if (artifact) s.statuses.push_back(*artifact);
        if (magma) s.statuses.push_back(*magma);

        const auto hp = startingHPByCopy.find(m.instanceID);
        // A copy missing from startingHP keeps the State's default hp.
        if (hp != startingHPByCopy.end()) s.hp = hp->second;
        // The index is the copy's position in `states`, which events and procs use to find its
        // state.
        indexByID_.emplace(m.instanceID, static_cast<int>(states.size()));
        states.push_back(std::move(s));
    }
    if (input.bossDebuffOutcomes)
        for (const BossDebuffOutcome& o : *input.bossDebuffOutcomes) bossDebuffOutcomes.emplace(o.key(), &o);
    if (input.buffSlotObservations)
        for (const BuffSlotObservation& o : *input.buffSlotObservations) buffSlotObservations.emplace(o.key(), &o);
    if (input.targetChoices)
        for (std::size_t i = 0; i < input.targetChoices->size(); ++i) {
            const TargetChoice& c = (*input.targetChoices)[i];
            // Keyed by actor, owner turn and skill; as above, the first choice recorded for a cast
            // wins.
            targetChoiceByCast_.emplace(std::make_tuple(c.actorID, c.ownerTurn, c.skillID), i);
        }
}

std::vector<int> Simulation::livingIndices() const {
    std::vector<int> living;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].isLiving()) living.push_back(static_cast<int>(i));
    return living;
}

// Returns -1 for an ID that is not on the team.
int Simulation::indexOf(std::string_view instanceID) const {
    const auto it = indexByID_.find(std::string(instanceID));
    return it == indexByID_.end() ? -1 : it->second;
}

double Simulation::effectiveSpeed(const State& state) const {
    const double increase = largestAmount(state.statuses, StatusKind::increaseSpeed);
    const double decrease = largestAmount(state.statuses, StatusKind::decreaseSpeed);
    // For example, speed 200 with a 30% increase and a 15% decrease gives 200 × 1.15 = 230.
    return state.member->speed * (1 + (increase - decrease) / 100);
}

std::optional<double> Simulation::effectiveAccuracy(const State& state) const {
    if (!state.member->accuracy) return std::nullopt;
    // For example, accuracy 250 under a 50% decrease gives 125; a member with no accuracy stays
    // without one.
    return *state.member->accuracy * (1 - largestAmount(state.statuses, StatusKind::decreaseAccuracy) / 100);
}

std::map<std::string, double> Simulation::shieldHPBySource(const State& state) const {
    // Placement keeps one status per kind and source, so a source repeats only across the two
    // shield kinds; the one listed first, drained first, is the one reported.
    std::map<std::string, double> bySource;
    for (const TimedStatus& s : state.statuses)
        if (s.shieldHP) bySource.emplace(s.value.source, *s.shieldHP);
    return bySource;
}

double Simulation::effectiveAttack(int member) const {
    const State& s = states[static_cast<std::size_t>(member)];
    // For example, attack 1000 with a 25% increase gives 1250.
    if (!s.has(StatusKind::increaseAttack)) return s.member->attack;
    return s.member->attack * (1 + largestAmount(s.statuses, StatusKind::increaseAttack) / 100);
}

double Simulation::effectiveCriticalDamage(int member) const {
    const State& s = states[static_cast<std::size_t>(member)];
    // Critical damage adds the buff's percentage points instead of multiplying.
    return s.member->criticalDamage + largestAmount(s.statuses, StatusKind::increaseCriticalDamage);
}

std::vector<ActorState> Simulation::actorStates() const {
    std::vector<ActorState> snapshot(states.size());
    auto out = snapshot.begin();
    for (const State& s : states) {
        ActorState& a = *out++;
        a.instanceID = s.member->instanceID;
        a.turnCount = s.turns;
        a.turnMeterPercent = s.meter.percent();
        a.effectiveSpeed = effectiveSpeed(s);
        a.effectiveAccuracy = effectiveAccuracy(s);
        a.cooldowns = s.cooldowns;
        a.statuses.reserve(s.statuses.size());
        for (const TimedStatus& t : s.statuses) a.statuses.push_back(t.value);
        a.hp = s.hp;
        // Shield HP by source is reported only during a shield replay.
        if (shieldScenario) a.shieldHPBySource = shieldHPBySource(s);
    }
    return snapshot;
}

void Simulation::appendEvent(std::string_view kind, int actor, std::string skillID, std::string skillName,
                             double meterBeforeReset, std::vector<std::string> notes,
                             std::optional<std::string> selectedAllyID) {
    Event e;
    // Event indices start at 1 and grow with each event kept.
    e.index = static_cast<std::int64_t>(events.size()) + 1;
    e.turn = turn;
    e.tick = tick;
    e.bossTurn = bossTurn;
    if (actor == bossIndex()) {
        e.actorID = kBossID;
        e.actorName = "Demon Lord";
    } else {
        e.actorID = states[static_cast<std::size_t>(actor)].member->instanceID;
        e.actorName = states[static_cast<std::size_t>(actor)].member->name;
    }
    e.kind = kind;
    e.skillID = std::move(skillID);
    e.skillName = std::move(skillName);
    e.meterBeforeReset = meterBeforeReset;
    e.notes = std::move(notes);
    // Member turns carry full actor snapshots only when snapshotMemberEvents is set; boss turns
    // always carry them.
    if (snapshotMemberEvents || actor == bossIndex()) e.states = actorStates();
    e.bossStatuses = bossStatuses;
    e.selectedAllyID = std::move(selectedAllyID);
    // An event that would pass the size bound is left out and ends the run at the next turn.
    const std::size_t bytes = eventReportBytes(e);
    // Once the flag is set, every later event is dropped as well, and run() returns at its next
    // pass.
    if (workLimitReached || eventBytes + bytes > kMaxRunEventBytes) {
        workLimitReached = true;
        return;
    }
    eventBytes += bytes;
    events.push_back(std::move(e));
}

void Simulation::run() {
    // The boss gains the same amount every tick, because no speed statuses are passed for it.
    const TurnMeter::Units bossGain = TurnMeter::tickGain(toQ32(input.bossSpeed), Q32{}, Q32{});
    std::vector<int> candidates;
    for (;;) {
        // A plain run stops at the requested horizon; a forecast continues until another stop rule
        // ends it.
        if (!forecast && bossTurn >= input.bossTurns) return;
        if (turn > kLastTurn || tick > kLastTick) return;
        // Actions count played turns and applied procs alike, so both count toward kMaxRunActions.
        if (actions >= kMaxRunActions) workLimitReached = true;
        if (workLimitReached) return;
        // A forecast rebuilds the list of living members on every pass; a plain run fills it once
        // with every member, living or not, and reuses it.
        if (forecast) {
            candidates.clear();
            for (std::size_t i = 0; i < states.size(); ++i)
                if (states[i].isLiving()) candidates.push_back(static_cast<int>(i));
        } else if (candidates.empty()) {
            for (std::size_t i = 0; i < states.size(); ++i) candidates.push_back(static_cast<int>(i));
        }
        // A forecast ends when no member is living.
        if (candidates.empty()) return;

        int actor = bossIndex();
        // Queued extra turns are played before any further tick and use no tick themselves; an
        // extra turn for a member that is not a candidate is dropped.
        if (!extraTurns.empty()) {
            actor = extraTurns.front();
            extraTurns.pop_front();
            if (std::find(candidates.begin(), candidates.end(), actor) == candidates.end()) continue;
        } else {
            // On each tick, every candidate gains meter from its own speed and its largest speed
            // increase and decrease.
            ++tick;
            for (int c : candidates) {
                State& s = states[static_cast<std::size_t>(c)];
                const double increase = largestAmount(s.statuses, StatusKind::increaseSpeed);
                const double decrease = largestAmount(s.statuses, StatusKind::decreaseSpeed);
                s.meter.add(TurnMeter::tickGain(s.speed, increase == 0 ? Q32{} : toQ32(increase),
                                                decrease == 0 ? Q32{} : toQ32(decrease)));
            }
            bossMeter.add(bossGain);
            // Exact ties go to the earliest team slot; the boss loses every exact tie.
            const TurnMeter* best = &bossMeter;
            for (int c : candidates) {
                const TurnMeter& meter = states[static_cast<std::size_t>(c)].meter;
                // A strictly fuller meter wins; an equal meter wins only while the boss still
                // holds the lead. For example, if the boss, slot 1 and slot 3 tie, slot 1 takes
                // the turn and slot 3 cannot displace it.
                if (meter > *best || (meter == *best && actor == bossIndex())) {
                    best = &meter;
                    actor = c;
                }
            }
            // Nobody has a full meter yet, so another tick follows.
            if (!best->isFull()) continue;
        }

        ++turn;
        ++actions;
        // The turn's first event, which lets applyProcs look only at the events this turn added.
        const std::size_t firstEvent = events.size();
        if (actor == bossIndex())
            playBossTurn();
        else
            playMemberTurn(actor);
        // A forecast applies no recorded procs and ignores the first-death stop.
        if (forecast) continue;
        // A shield replay ends at the first death, before that turn's procs are applied.
        if (firstDeathBossTurn) return;
        applyProcs(firstEvent);
    }
}

void Simulation::applyProcs(std::size_t firstEventOfTurn) {
    // An iterator to this turn's first event, taken again for each search.
    const auto eventsOfTurn = [&] { return std::vector<Event>::const_iterator(events.begin() + firstEventOfTurn); };
    // The turn's cast defines the action just done: its actor, that actor's own turn count read
    // after the turn was played (the boss uses bossTurn), and its skill.
    const auto cast = std::find_if(eventsOfTurn(), events.cend(), [](const Event& e) { return e.kind == kTurnEvent; });
    std::optional<ScheduledAction> done;
    if (cast != events.cend()) {
        const int actor = cast->actorID == kBossID ? bossIndex() : indexOf(cast->actorID);
        const std::int64_t ownTurn = actor == bossIndex() ? bossTurn : states[static_cast<std::size_t>(actor)].turns;
        done = ScheduledAction{cast->actorID, ownTurn, cast->skillID};
    }

    for (const Proc& proc : input.procs) {
        // A proc anchored by afterTurn fires on that global turn; otherwise its afterAction must
        // equal the action just done. A proc with neither anchor never fires.
        const bool due = proc.afterTurn ? *proc.afterTurn == turn : done && proc.afterAction == done;
        if (!due) continue;
        // Once the work limit is reached, the remaining procs of this turn are dropped.
        if (workLimitReached) return;
        const int target = indexOf(proc.targetID);
        State& s = states[static_cast<std::size_t>(target)];
        // Finds the skill's cooldown only while it is above zero; otherwise returns end().
        const auto activeCooldown = [&](const std::optional<std::string>& skill) {
            if (!skill) return s.cooldowns.end();
            const auto it = s.cooldowns.find(*skill);
            return it != s.cooldowns.end() && it->second > 0 ? it : s.cooldowns.end();
        };

        if (proc.afterAction) {
            // An action-anchored proc fires only while its skill is on cooldown; the counter feeds
            // the unused-outcome warning in makeReport.
            if (activeCooldown(proc.skillID) == s.cooldowns.end()) continue;
            ++appliedAnchoredCooldowns;
        }
        std::string note;
        std::string skillName;
        // A Merciless outcome needs an active cooldown on the proc's skill and a turn or
        // ally-attack event this turn in which the target used the damaging skill.
        if (proc.mercilessDamageSkillID) {
            const auto cooldown = activeCooldown(proc.skillID);
            const bool attacked = std::any_of(eventsOfTurn(), events.cend(), [&](const Event& e) {
                return e.actorID == proc.targetID && e.skillID == *proc.mercilessDamageSkillID &&
                       (e.kind == kTurnEvent || e.kind == kAllyAttackEvent);
            });
            if (cooldown == s.cooldowns.end() || !attacked) continue;
            cooldown->second -= 1;   // exactly one turn, whatever the recorded amount
            ++appliedMercilessOutcomes;
            skillName = "Merciless";
            note = "Explicit Merciless outcome after " + upperCaseText(*proc.mercilessDamageSkillID) + ": " + proc.evidence;
        } else {
            switch (proc.operation) {
                // The extra turn is queued and played before the next tick.
                case Operation::extraTurn: extraTurns.push_back(target); break;
                case Operation::reduceCooldowns: {
                    // The amount is truncated toward zero and cooldowns never drop below 0.
                    // Without a skillID, every cooldown is reduced: for example, amount 2 turns
                    // cooldowns of 3 and 1 into 1 and 0.
                    const auto n = static_cast<std::int64_t>(proc.amount);
                    for (auto& [id, value] : s.cooldowns)
                        if (!proc.skillID || id == *proc.skillID) value = std::max<std::int64_t>(0, value - n);
                    break;
                }
                // Adds the amount as a percentage of the full meter.
                case Operation::fillTurnMeter: s.meter.add(TurnMeter::percentUnits(toQ32(proc.amount))); break;
                default: break;
            }
            skillName = std::string(rawValue(proc.operation));
            note = "Explicit outcome: " + proc.evidence;
        }
        // Each applied proc counts as an action and is recorded as an event on its target.
        ++actions;
        appendEvent(kProcEvent, target, proc.skillID.value_or(std::string(rawValue(proc.operation))), skillName,
                    s.meter.percent(), {std::move(note)}, std::nullopt);
    }
}

Report Simulation::makeReport() {
    // The fight runs first; every warning below reads the final counters.
    run();
    std::vector<std::string> warnings = input.warnings;
    if (auto note = mikageJoinedAttackNote(input)) warnings.push_back(*note);
    if (!input.stunTargetID)
        warnings.push_back(
            "No stun target supplied: this scenario omits the stun. Choose a target to test its timing impact.");
    if (input.affinity == Affinity::magic) {
        // Under magic affinity, boss turns 2, 5, 8 and so on up to the last one played each need
        // recorded recipients; any gap adds a single warning.
        for (std::int64_t t = 2; t <= bossTurn; t += 3) {
            const auto& drops = input.magicAccuracyDropTargetsByBossTurn;
            if (!drops || drops->find(t) == drops->end()) {
                warnings.push_back("Magic Decrease ACC recipients were unspecified for some boss attacks.");
                break;
            }
        }
    }
    // Only one stop reason is reported, in this order: first death, then the work limit, then the
    // bounded turn or tick stop.
    if (firstDeathBossTurn)
        warnings.push_back("Shield replay stopped at the first death on boss turn " + std::to_string(*firstDeathBossTurn) +
                           ".");
    else if (workLimitReached)
        warnings.emplace_back(kWorkLimitWarning);
    else if (bossTurn < input.bossTurns)
        warnings.push_back("Simulation stopped at its bounded turn/tick limit before the requested horizon.");
    const auto recorded = [](const auto& list) { return list ? list->size() : std::size_t{0}; };
    // Each recorded list is compared with the entries actually used, and any shortfall adds a
    // warning.
    if (usedTargetChoices.size() != recorded(input.targetChoices))
        warnings.push_back(
            "Some recorded target choices were not used: the requested owner turn/skill was not reached. They were "
            "not moved to another cast.");
    if (usedBossDebuffOutcomes.size() != recorded(input.bossDebuffOutcomes))
        warnings.push_back("Some recorded boss debuff outcomes were unused because the specified cast was not reached.");
    if (recordedSlotCounts.size() != recorded(input.buffSlotObservations))
        warnings.push_back(
            "Some recorded buff slot observations were unused because the specified cast or recipient was not "
            "reached.");
    const auto procsWith = [&](auto has) {
        return static_cast<std::int64_t>(std::count_if(input.procs.begin(), input.procs.end(), has));
    };
    if (appliedMercilessOutcomes != procsWith([](const Proc& p) { return p.mercilessDamageSkillID.has_value(); }))
        warnings.push_back(
            "Some Merciless outcomes were unused because the specified attack or active cooldown was not reached.");
    if (appliedAnchoredCooldowns != procsWith([](const Proc& p) { return p.afterAction.has_value(); }))
        warnings.push_back(
            "Some recorded cooldown outcomes were unused because the specified scheduled action or active cooldown "
            "was not reached.");
    // Warnings are sorted and de-duplicated, so the report lists them alphabetically rather than
    // in the order they were added.
    std::sort(warnings.begin(), warnings.end());
    warnings.erase(std::unique(warnings.begin(), warnings.end()), warnings.end());

    Report report;
    report.modelVersion = shieldScenario ? kShieldReplayModelVersion : kTimingModelVersion;
    report.input = input;
    report.events = std::move(events);
    report.bossWindows = std::move(windows);
    report.completedBossTurns = bossTurn;
    // The horizon counts as reached only when the completed boss turns equal the requested count
    // exactly.
    report.horizonReached = bossTurn == input.bossTurns;
    for (const State& s : states) report.turnCounts[s.member->instanceID] = s.turns;
    report.assumptions = reportAssumptions(shieldScenario.has_value());
    report.warnings = std::move(warnings);
    report.validationStatus = "unvalidated_timing_scenario";
    if (shieldScenario)
        report.shieldReplay = ShieldReplay{*shieldScenario, startingHPByCopy, std::move(resolvedAttacks),
                                           firstDeathBossTurn, "unvalidated_shield_scenario"};
    return report;
}

Report simulate(const Input& input) {
    // Checks the input first, then runs without shields and without a forecast.
    input.validate();
    Simulation simulation(input, std::nullopt, {}, nullptr);
    return simulation.makeReport();
}

Report simulate(const Input& input, const ShieldScenario& shieldScenario,
                const std::map<std::string, double>& startingHPByCopy) {
    input.validate();
    // The scenario is checked against this input and its starting HP before the replay starts.
    shieldScenario.validate(input, startingHPByCopy);
    Simulation simulation(input, shieldScenario, startingHPByCopy, nullptr);
    return simulation.makeReport();
}

}  // namespace raid::ClanBossRotation
