// Skill effects and the one way a status reaches a member: Block Debuffs, refreshing a status
// of the same kind and source, and the ten buff slots; with the bookkeeping of recorded buff
// slot counts and recorded boss debuff landings.
#include <algorithm>
#include <cmath>

#include "clanboss/note_text.hpp"
#include "clanboss/rotation_simulation.hpp"

namespace raid::ClanBossRotation {

namespace {

// placeStatus refuses a new buff once either the modeled buff count or the recorded slot count
// reaches this number.
constexpr std::int64_t kBuffSlots = 10;
// Extensions of both boss debuffs and ally buffs stop at this many turns.
constexpr std::int64_t kLongestStatus = 1000;

// extendBuffs lengthens only these kinds. Any other status on the target keeps its duration.
bool isExtendableBuff(StatusKind kind) {
    switch (kind) {
        case StatusKind::shield:
        case StatusKind::magmaShield:
        case StatusKind::increaseDefense:
        case StatusKind::increaseAttack:
        case StatusKind::increaseCriticalDamage:
        case StatusKind::increaseSpeed:
        case StatusKind::blockDebuffs:
        case StatusKind::counterattack: return true;
        default: return false;
    }
}

// An effect amount used as a number of turns; validation keeps it finite and within range.
std::int64_t wholeTurns(double amount) { return static_cast<std::int64_t>(std::trunc(amount)); }

}  // namespace

// A status reaches a member in one of three ways. A debuff kind is refused under Block Debuffs. A
// match on kind and source (any source for intercept) is either overwritten or kept, and no second
// entry is ever added. Anything else is appended, subject to the buff slot check.
Placement Simulation::placeStatus(const Status& status, int target, int caster, bool outsideOwnTurn,
                                  std::optional<double> shieldHP, std::optional<std::int64_t> recordedSlots) {
    State& t = states[static_cast<std::size_t>(target)];
    const bool debuff = isBossDebuffKind(status.kind);
    if (debuff && t.has(StatusKind::blockDebuffs)) return Placement::notAdded;

    std::optional<std::int64_t> mark;
    // The mark records the target's own turn count only when the caster places a status on itself
    // during its own turn. Otherwise the mark stays empty.
    if (!outsideOwnTurn && target == caster) mark = t.turns;
    const TimedStatus placed{status, mark, shieldHP};

    const auto same = std::find_if(t.statuses.begin(), t.statuses.end(), [&](const TimedStatus& s) {
        // Intercept ignores the source, so a member holds at most one intercept entry added here.
        return s.value.kind == status.kind && (status.kind == StatusKind::intercept || s.value.source == status.source);
    });
    if (same != t.statuses.end()) {
        bool replace = false;
        if (status.kind == StatusKind::intercept) {
            replace = status.remaining >= same->value.remaining;
        } else {
            const double incoming = placed.strength();
            const double existing = same->strength();
            // The stronger status wins. When strength is equal, the incoming one wins if it lasts
            // at least as long, so an exact tie lets the latest placement replace the old one.
            replace = incoming > existing || (incoming == existing && status.remaining >= same->value.remaining);
        }
        if (replace) *same = placed;
        // Both a replacement and a kept status report notAdded, so callers cannot tell the two
        // apart.
        return Placement::notAdded;
    }

    if (!debuff) {
        const auto buffs = static_cast<std::int64_t>(std::count_if(
            t.statuses.begin(), t.statuses.end(), [](const TimedStatus& s) { return !isBossDebuffKind(s.value.kind); }));
        // Debuffs skip this check. For example, 7 modeled buffs with a recorded count of 10 give
        // noSlot.
        if (std::max(buffs, recordedSlots.value_or(0)) >= kBuffSlots) return Placement::noSlot;
    }
    t.statuses.push_back(placed);
    return Placement::placed;
}

// Returns state indexes. selfOnly returns the caster without checking the living list, and
// mostInjuredAlly scans every state. The other cases draw only from living members.
std::vector<int> Simulation::targets(const Effect& effect, int caster) {
    std::vector<int> result;
    const auto living = livingIndices();
    switch (effect.target) {
        case Target::selfOnly: result.push_back(caster); break;
        case Target::allAllies: result = living; break;
        case Target::otherAllies:
            for (int i : living)
                if (i != caster) result.push_back(i);
            break;
        case Target::selectedAlly: {
            std::optional<std::string> chosen;
            const auto entry = selectedTargets.find(caster);
            // A chosen target for this caster in selectedTargets overrides the member's own
            // selectedAllyID. If neither is set, or the chosen member is dead, the result is
            // empty.
            if (entry != selectedTargets.end())
                chosen = entry->second;
            else
                chosen = states[static_cast<std::size_t>(caster)].member->selectedAllyID;
            if (chosen)
                for (int i : living)
                    if (states[static_cast<std::size_t>(i)].member->instanceID == *chosen) result.push_back(i);
            break;
        }
        case Target::highestCriticalDamageAlly: {
            int pick = -1;
            double highest = 0;
            for (int i : living) {
                // The caster is excluded. A strict comparison keeps the earliest living ally when
                // values tie.
                if (i == caster) continue;
                const double critical = effectiveCriticalDamage(i);
                if (pick < 0 || critical > highest) {
                    pick = i;
                    highest = critical;
                }
            }
            if (pick >= 0) result.push_back(pick);
            break;
        }
        case Target::mostInjuredAlly: {
            int pick = -1;
            double lowest = 0;
            // The caster can be picked here. Members with no HP, 0 or less HP, or no starting HP
            // are skipped. For example, 300 of 1000 HP (0.3) beats 500 of 1000 HP.
            for (std::size_t i = 0; i < states.size(); ++i) {
                const State& s = states[i];
                const auto start = startingHPByCopy.find(s.member->instanceID);
                if (!s.hp || *s.hp <= 0 || start == startingHPByCopy.end()) continue;
                const double fraction = *s.hp / start->second;
                if (pick < 0 || fraction < lowest) {
                    pick = static_cast<int>(i);
                    lowest = fraction;
                }
            }
            if (pick >= 0) result.push_back(pick);
            break;
        }
        case Target::soleShadowkinAlly: {
            std::vector<int> shadowkin;
            for (int i : living)
                if (i != caster && states[static_cast<std::size_t>(i)].member->faction == Faction::shadowkin)
                    shadowkin.push_back(i);
            // A forecast picks one Shadowkin at random. A replay targets one only when exactly one
            // Shadowkin ally is alive.
            if (forecast) {
                if (!shadowkin.empty()) result.push_back(shadowkin[forecast->random.next() % shadowkin.size()]);
            } else if (shadowkin.size() == 1) {
                result = shadowkin;
            }
            break;
        }
    }
    return result;
}

// Shield HP comes from three sources, tried in order: the forecast build's crit shield rule for
// this skill, then a recorded HP for this caster and skill, then the effect's scaling. There is
// none without a shield scenario.
std::optional<double> Simulation::skillShieldHP(const Effect& effect, const std::string& skillID, int caster,
                                                int target) {
    if (!shieldScenario) return std::nullopt;
    const State& c = states[static_cast<std::size_t>(caster)];
    const State& t = states[static_cast<std::size_t>(target)];
    const auto start = startingHPByCopy.find(c.member->instanceID);

    if (const ClanBossOutcome::Build* build = forecastBuild(caster);
        build && build->rules && build->rules->critShield && build->rules->critShield->action == skillID) {
        // The caster's critical hit count is erased once read, so a later call finds no hits and
        // returns none.
        const auto hits = forecast->criticalHits.find(caster);
        std::int64_t count = 0;
        if (hits != forecast->criticalHits.end()) {
            count = hits->second;
            forecast->criticalHits.erase(hits);
        }
        if (count <= 0 || start == startingHPByCopy.end()) return std::nullopt;
        // For example, 0.1 per hit × 20000 starting HP × 3 hits = 6000, limited by the scenario
        // cap.
        return std::min(build->rules->critShield->maxHPPerCriticalHit * start->second * static_cast<double>(count),
                        shieldScenario->shieldHPCap);
    }

    const auto recorded = shieldScenario->skillShieldHPByCaster.find(c.member->instanceID);
    if (recorded != shieldScenario->skillShieldHPByCaster.end()) {
        const auto hp = recorded->second.find(skillID);
        if (hp != recorded->second.end()) return hp->second;   // as recorded, uncapped
    }

    if (!effect.shieldScaling) return std::nullopt;
    double base = 0;
    if (effect.shieldScaling->stat == ShieldStat::maxHP) {
        if (start == startingHPByCopy.end()) return std::nullopt;
        base = start->second;
    } else {
        if (!c.member->defense) return std::nullopt;
        double increase = 0;
        for (const TimedStatus& s : c.statuses)
            if (s.value.kind == StatusKind::increaseDefense) increase = std::max(increase, s.value.amount);
        base = *c.member->defense * (1 + increase / 100);
    }
    // The shield bonuses are fractions (0.1 is 10 %), unlike status amounts.
    const double casterFactor = c.member->outgoingShieldBonus ? 1 + *c.member->outgoingShieldBonus : 1;
    const double recipient = t.member->incomingShieldBonus.value_or(0);
    const double gems = t.member->shieldGemBonus ? 1 + *t.member->shieldGemBonus : 1;
    // The recipient's bonus adds to the caster factor, while gems multiply. For example, 0.2 ×
    // 10000 × (1.1 + 0.05) × 1.1 = 2530, then the cap applies.
    return std::min(effect.shieldScaling->multiplier * base * (casterFactor + recipient) * gems,
                    shieldScenario->shieldHPCap);
}

// When owner has a value, the effect runs outside the actor's own turn and the owner is the caster
// of any placed status. The three boss-wide operations return before targets are computed.
// Extensions are recorded in acc, and growShields reads them later in the same turn.
void Simulation::applyEffect(const Effect& effect, const std::string& skillID, int actor, std::optional<int> owner,
                             bool weakHitsOnly, TurnAccumulators& acc) {
    const bool ownTurn = !owner.has_value();
    State& self = states[static_cast<std::size_t>(actor)];
    switch (effect.operation) {
        case Operation::placeBossStatus:
            placeBossStatus(effect, skillID, actor, ownTurn, weakHitsOnly, acc.notes);
            return;
        case Operation::extendBossDebuffs:
            for (Status& s : bossStatuses)
                if (isBossDebuffKind(s.kind)) s.remaining = std::min(s.remaining + wholeTurns(effect.amount), kLongestStatus);
            return;
        case Operation::removeBossBuffs:
            if (forecast && effect.forecastChance) {
                // When a forecast has a chance, weak hits never strip, and a roll at or above the
                // chance fails. In a replay, or without a chance, every boss buff is removed.
                if (weakHitsOnly || forecast->random.uniform() >= *effect.forecastChance) return;
            }
            std::erase_if(bossStatuses, [](const Status& s) { return !isBossDebuffKind(s.kind); });
            if (!forecast) acc.notes.push_back("Removed the modeled boss buffs.");
            return;
        default: break;
    }

    const std::vector<int> recipients = targets(effect, actor);
    // Amounts are truncated toward zero, so 1.9 becomes 1 turn.
    const std::int64_t n = wholeTurns(effect.amount);
    switch (effect.operation) {
        case Operation::placeStatus: {
            if (!effect.status) return;
            const Status& status = *effect.status;
            for (int target : recipients) {
                State& t = states[static_cast<std::size_t>(target)];
                std::optional<double> shieldHP;
                if (status.kind == StatusKind::shield) {
                    shieldHP = skillShieldHP(effect, skillID, actor, target);
                    // A forecast skips any shield with no HP. A replay still places the shield,
                    // with its HP left empty.
                    if (forecast && !shieldHP) continue;
                }
                const int caster = owner.value_or(actor);
                std::optional<BuffSlotObservation::Key> key;
                std::optional<std::int64_t> recordedSlots;
                // Recorded slot counts apply only to buffs placed on the actor's own turn. They
                // are keyed by the actor's id, its turn count, the skill and the target.
                if (ownTurn && !isBossDebuffKind(status.kind)) {
                    BuffSlotObservation::Key k{{self.member->instanceID, self.turns, skillID}, t.member->instanceID};
                    const auto observation = buffSlotObservations.find(k);
                    if (observation != buffSlotObservations.end()) {
                        const auto counted = recordedSlotCounts.find(k);
                        // The first placement under a key starts from the recorded occupied slots
                        // and notes the record. Later placements continue from the running count.
                        // For example, a record of 9 goes to 10 after one placement, so the next
                        // one finds no slot.
                        recordedSlots = counted != recordedSlotCounts.end() ? counted->second
                                                                            : observation->second->occupiedSlots;
                        if (counted == recordedSlotCounts.end())
                            acc.notes.push_back("Recorded " + std::to_string(observation->second->occupiedSlots) +
                                                " occupied buff slots on " + t.member->name + ". " +
                                                observation->second->evidence);
                        key = std::move(k);
                    }
                }
                // outsideOwnTurn is always false here, so the mark depends only on whether the
                // target is the caster.
                const Placement outcome = placeStatus(status, target, caster, false, shieldHP, recordedSlots);
                // The running count rises only when the status was actually appended.
                if (key) recordedSlotCounts[*key] = *recordedSlots + (outcome == Placement::placed ? 1 : 0);
                if (outcome == Placement::noSlot)
                    acc.notes.push_back("No buff slot for " + std::string(rawValue(status.kind)) + " on " +
                                        t.member->name + ".");
            }
            return;
        }
        case Operation::extendBuffs:
            for (int target : recipients)
                for (TimedStatus& s : states[static_cast<std::size_t>(target)].statuses) {
                    if (!isExtendableBuff(s.value.kind)) continue;
                    // For example, a buff with 999 turns left and n = 5 ends at 1000, so only 1
                    // turn is credited to the target.
                    const std::int64_t extended = std::min(s.value.remaining + n, kLongestStatus);
                    acc.extendedTurnsByMember[target] += extended - s.value.remaining;
                    s.value.remaining = extended;
                }
            if (!forecast) acc.notes.push_back("Extended existing eligible buffs by " + std::to_string(n) + " turn(s).");
            return;
        case Operation::reduceDebuffs:
            for (int target : recipients) {
                auto& statuses = states[static_cast<std::size_t>(target)].statuses;
                for (TimedStatus& s : statuses)
                    if (isBossDebuffKind(s.value.kind)) s.value.remaining -= n;
                std::erase_if(statuses, [](const TimedStatus& s) { return s.value.remaining < 1; });
            }
            if (!forecast) acc.notes.push_back("Reduced allied debuffs by " + std::to_string(n) + " turn(s).");
            return;
        case Operation::cleanseDebuffs:
            for (int target : recipients)
                std::erase_if(states[static_cast<std::size_t>(target)].statuses,
                              [](const TimedStatus& s) { return isBossDebuffKind(s.value.kind); });
            return;
        case Operation::growShields:
            for (int target : recipients) {
                State& t = states[static_cast<std::size_t>(target)];
                // With a growth percent, each shield grows by that share of itself. Otherwise each
                // shield grows by a share of the target's total shield HP for each turn extended
                // this turn. For example, a total of 4000 at 5% over 2 turns gives 400 to each
                // shield, up to the cap.
                if (shieldScenario) {
                    double total = 0;
                    for (const TimedStatus& s : t.statuses) total += s.shieldHP.value_or(0);
                    const auto extended = acc.extendedTurnsByMember.find(target);
                    const double turns = extended == acc.extendedTurnsByMember.end() ? 0 : double(extended->second);
                    for (TimedStatus& s : t.statuses) {
                        if (!s.shieldHP) continue;
                        const double growth =
                            shieldScenario->growthPercent
                                ? *s.shieldHP * *shieldScenario->growthPercent / 100
                                : total * effect.growthPercentPerExtendedTurn.value_or(0) / 100 * turns;
                        s.shieldHP = std::min(*s.shieldHP + growth, shieldScenario->shieldHPCap);
                    }
                } else {
                    // Without a shield scenario the amount cannot be computed, so only the number
                    // of shield entries is noted.
                    const auto shields = std::count_if(t.statuses.begin(), t.statuses.end(), [](const TimedStatus& s) {
                        return s.value.kind == StatusKind::shield || s.value.kind == StatusKind::magmaShield;
                    });
                    if (shields > 0)
                        acc.notes.push_back("Shield-growth opportunity: " + t.member->name + ", " +
                                            std::to_string(shields) + " duration ledger(s); amount unknown.");
                }
            }
            return;
        case Operation::fillTurnMeter:
            for (int target : recipients) {
                State& t = states[static_cast<std::size_t>(target)];
                const auto& bonus = t.member->turnMeterFillBonusPercent;
                // For example, 20% with a 10% bonus gives 22%. The meter itself receives the
                // fixed-point amounts through toQ32.
                const double fill = bonus ? effect.amount * (1 + *bonus / 100) : effect.amount;
                t.meter.add(bonus ? TurnMeter::boostedPercentUnits(toQ32(effect.amount), toQ32(*bonus))
                                  : TurnMeter::percentUnits(toQ32(effect.amount)));
                if (!forecast && fill != effect.amount)
                    acc.notes.push_back(t.member->name + ": " + decimalText(effect.amount) + "% fill becomes " +
                                        decimalText(fill) + "% through captured recipient modifiers.");
            }
            if (!forecast)
                acc.notes.push_back("Filled " + decimalText(effect.amount) + "% turn meter on " +
                                std::to_string(recipients.size()) + " allies; overflow retained, including the caster.");
            return;
        case Operation::allyAttack:
            for (int target : recipients)
                if (target != actor || effect.includesCasterInAllyAttack == true) acc.allyAttackQueue.push_back(target);
            return;
        case Operation::reduceCooldowns:
            for (int target : recipients)
                for (auto& [id, value] : states[static_cast<std::size_t>(target)].cooldowns)
                    if (!effect.cooldownSkillID || id == *effect.cooldownSkillID)
                        value = std::max<std::int64_t>(value - n, 0);
            return;
        case Operation::extraTurn:
            // Recipients are queued in extraTurns in target order.
            for (int target : recipients) extraTurns.push_back(target);
            return;
        default: return;
    }
}

// A forecast rolls whether the debuff lands. A replay instead follows recorded outcomes, keyed by
// caster, turn count, skill and kind. A landed debuff of a kind already on the boss replaces it
// only if it lasts longer.
void Simulation::placeBossStatus(const Effect& effect, const std::string& skillID, int actor, bool ownTurn,
                                 bool weakHitsOnly, std::vector<std::string>& notes) {
    if (!effect.status) return;
    const Status& status = *effect.status;
    const State& self = states[static_cast<std::size_t>(actor)];
    const std::string kind(rawValue(status.kind));

    if (forecast) {
        // Without a forecast chance, effects that require a recorded outcome default to 0.75 and
        // all others to 1.
        const double chance = effect.forecastChance.value_or(effect.requiresRecordedBossDebuffOutcome == true ? 0.75 : 1.0);
        if (weakHitsOnly) return;
        const double accuracy = effectiveAccuracy(self).value_or(0);
        // The factor rises with accuracy from 0.03 toward 0.97. At accuracy 186 the exponent is 0,
        // so the factor is 0.94 / 2 + 0.03 = 0.5, and the landing chance is half the base chance.
        const double landing = chance * (0.94 / (1 + std::exp((225 - accuracy - 39) / 21)) + 0.03);
        if (!(forecast->random.uniform() < landing)) return;
    } else {
        const BossDebuffOutcome::Key key{self.member->instanceID, self.turns, skillID, status.kind};
        // Only own-turn casts consult the records, and each record used is marked in
        // usedBossDebuffOutcomes.
        const auto recorded = ownTurn ? bossDebuffOutcomes.find(key) : bossDebuffOutcomes.end();
        if (recorded != bossDebuffOutcomes.end()) {
            usedBossDebuffOutcomes.insert(key);
            notes.push_back("Recorded " + kind + " application: " + (recorded->second->landed ? "landed" : "missed") +
                            ". " + recorded->second->evidence);
            if (!recorded->second->landed) return;
        } else if (effect.requiresRecordedBossDebuffOutcome == true) {
            notes.push_back("The replay omitted " + kind + " because no application outcome was supplied.");
            return;
        }
    }

    const auto same = std::find_if(bossStatuses.begin(), bossStatuses.end(),
                                   [&](const Status& s) { return s.kind == status.kind; });
    if (same != bossStatuses.end()) {
        // An equal or shorter duration leaves the running debuff untouched.
        if (status.remaining <= same->remaining) return;
        *same = status;
    } else {
        bossStatuses.push_back(status);
    }
    if (forecast) {
        // The last caster to land each kind becomes its owner in the forecast.
        forecast->debuffOwner[status.kind] = actor;
        if (status.kind == StatusKind::hpBurn) {
            const ClanBossOutcome::Build* build = forecastBuild(actor);
            const Action* cast = self.member->action(skillID);
            // The skill's index in the member's actions selects the build's skill ID at the same
            // index. For example, an action at index 2 maps to skillIDs[2].
            const auto position = cast ? static_cast<std::size_t>(cast - self.member->actions.data()) : 0;
            if (build && cast && position < build->skillIDs.size())
                forecast->burn = OutcomeState::Burn{actor, build->skillIDs[position]};
        }
    }
}

}  // namespace raid::ClanBossRotation
