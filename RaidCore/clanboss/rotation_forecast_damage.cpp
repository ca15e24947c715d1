// The forecast fight's damage model: each hit of a member's skill on the boss and of the
// boss's attack on the members is rolled from the fight's generator, with the affinity, the
// boss's and members' statuses and the build's masteries, relics and blessing. Draws happen
// in a fixed order so that one seed always plays one fight.
#include <algorithm>
#include <cmath>
#include <set>
#include <span>

#include "clanboss/rotation_simulation.hpp"

namespace raid::ClanBossRotation {

namespace {

// Ledger codes: game skill ids of the masteries and the blessing whose damage is credited.
constexpr std::int64_t kGiantSlayerLedger = 500163;
constexpr std::int64_t kWarmasterLedger = 500161;
constexpr std::int64_t kSmiteLedger = 600190;

// Damage a boss takes from a flat 75000 hit: HP Burn ticks, mastery procs, bonus hits.
constexpr double kFixedHit = 75000;

// Amount of the first status of that kind, or 0 when there is none, so a missing status leaves a
// factor such as 1 + amount / 100 at 1.
double firstAmount(const std::vector<Status>& statuses, StatusKind kind) {
    const auto it = std::find_if(statuses.begin(), statuses.end(), [&](const Status& s) { return s.kind == kind; });
    return it == statuses.end() ? 0 : it->amount;
}

// The same lookup over a member's timed statuses, where the status sits in value.
double firstAmount(const std::vector<TimedStatus>& statuses, StatusKind kind) {
    const auto it =
        std::find_if(statuses.begin(), statuses.end(), [&](const TimedStatus& s) { return s.value.kind == kind; });
    return it == statuses.end() ? 0 : it->value.amount;
}

bool has(const std::vector<Status>& statuses, StatusKind kind) {
    return std::any_of(statuses.begin(), statuses.end(), [&](const Status& s) { return s.kind == kind; });
}

// Strong: the member's affinity beats the boss's; weak: the boss's beats the member's.
bool isStrongAgainst(Affinity member, Affinity boss) { return isWeakAgainst(boss, member); }

}  // namespace

// Multiplier on a member's hit from the boss's defense. A higher decrease defense, more destroyed
// defense or a larger ignoreDefense each shrink the exponent and raise the factor toward 1.
double Simulation::forecastBossDefenseFactor(const ClanBossOutcome::Build& build) const {
    const double reduction = firstAmount(bossStatuses, StatusKind::decreaseDefense);
    // Example: with decrease defense 60, nothing destroyed and no ignoreDefense, the exponent is
    // -(0.4 × 1520 / 1500) ≈ -0.405, d ≈ 0.667 and the factor ≈ 0.717. The 0.15 term keeps some
    // damage even as d nears 0.
    const double d = std::exp(-(1 - reduction / 100) * (1 - forecast->destroyedBossDefense) * 1520 *
                              (1 - build.ignoreDefense) / 1500);
    return 0.85 * d + 0.15;
}

// Rolls every hit of one member's skill on the boss, credits the damage and applies the skill's
// side effects. Returns false when there is no build or no formula for the skill; otherwise
// returns true unless some hit escaped the weak roll.
bool Simulation::forecastSkillDamage(int member, const std::string& skillID, bool counterattack) {
    const ClanBossOutcome::Build* build = forecastBuild(member);
    if (!build) return false;
    State& self = states[static_cast<std::size_t>(member)];
    const Member& m = *self.member;
    const auto action = std::find_if(m.actions.begin(), m.actions.end(), [&](const Action& a) { return a.id == skillID; });
    if (action == m.actions.end()) return false;
    // A skill's formula is found by the action's position in the member's action list, so
    // build->skills must follow that same order.
    const auto p = static_cast<std::size_t>(action - m.actions.begin());
    if (p >= build->skills.size() || build->skills[p].hits.empty()) return false;
    const ClanBossFormulas::Skill& formula = build->skills[p];
    ClanBossOutcome::Random& random = forecast->random;

    // The steal roll is drawn only when the chance is above 0 and the boss holds some status that
    // is not a debuff. On success, every such status is removed.
    if (build->buffStealChance > 0 &&
        std::any_of(bossStatuses.begin(), bossStatuses.end(), [](const Status& s) { return !isBossDebuffKind(s.kind); }) &&
        random.uniform() < build->buffStealChance)
        std::erase_if(bossStatuses, [](const Status& s) { return !isBossDebuffKind(s.kind); });

    const bool strong = isStrongAgainst(build->affinity, input.affinity);
    const bool weak = isWeakAgainst(build->affinity, input.affinity);
    const double defenseFactor = forecastBossDefenseFactor(*build);
    const double weakenFactor = 1 + firstAmount(bossStatuses, StatusKind::weaken) / 100;

    const auto start = startingHPByCopy.find(m.instanceID);
    double bonus = 1 + build->damageBonus;
    // Heart of glory adds 0.05 only while the member's HP is at or above its starting HP.
    if (build->heartOfGlory && self.hp && start != startingHPByCopy.end() && *self.hp >= start->second) bonus += 0.05;
    // Each a1 use adds 0.02 per earlier use, capped at 0.1: the first use adds 0, and the sixth
    // and every later use add 0.1.
    if (build->methodical && skillID == "a1") {
        std::int64_t& uses = forecast->defaultSkillUses[member];
        bonus += std::min(0.02 * static_cast<double>(uses), 0.1);
        ++uses;
    }

    const double strongCritical = strong ? 0.15 : 0;
    // Example: critical rate 80 against a boss this member's affinity beats gives min(0.8 + 0.15,
    // 1) = 0.95. Without a critical rate stat, only the 0.15 strong bonus remains.
    const double criticalChance =
        build->stats.criticalRate ? std::min(*build->stats.criticalRate / 100 + strongCritical, 1.0) : strongCritical;
    const double attack = effectiveAttack(member);
    const double defense = build->stats.defense.value_or(0) * (1 + firstAmount(self.statuses, StatusKind::increaseDefense) / 100);
    const double hp = build->stats.hp.value_or(0);
    const double criticalMultiplier = 1 + effectiveCriticalDamage(member) / 100;
    const bool countsCriticalHits = build->rules && build->rules->critShield;

    bool weakHitsOnly = true;
    double sum = 0;
    std::int64_t hitCount = 0;
    for (const ClanBossFormulas::Hit& hit : formula.hits) {
        // A hit with any targetMaxHP share adds the flat kFixedHit once to its base, whatever the
        // size of that share.
        const double base = hit.attack * attack + hit.defense * defense + hit.hp * hp + (hit.targetMaxHP > 0 ? kFixedHit : 0);
        for (std::int64_t n = 0; n < hit.count; ++n) {
            ++hitCount;
            double multiplier = 1;
            // Draws for each hit come in this order: for a weak member, the 0.35 weak roll first;
            // if that misses, or the member is not weak, a critical roll; then, for a strong
            // member, a 0.5 roll for 1.3. Changing the order shifts every later draw from the same
            // seed.
            if (weak && random.uniform() < 0.35) {
                multiplier = 0.7;
            } else {
                weakHitsOnly = false;
                if (random.uniform() < criticalChance) {
                    multiplier = criticalMultiplier;
                    if (countsCriticalHits) ++forecast->criticalHits[member];
                } else if (strong && random.uniform() < 0.5) {
                    multiplier = 1.3;
                }
            }
            double damage = multiplier * bonus * weakenFactor * defenseFactor * base;
            // Weak members lose a further 0.8 on every hit, on top of any 0.7 weak roll, and
            // counterattacks deal 0.75.
            if (weak) damage *= 0.8;
            if (counterattack) damage *= 0.75;
            sum += damage;
            // Giant slayer rolls once per hit and credits a fixed-hit amount under its own ledger,
            // outside the skill's sum.
            if (build->giantSlayer && random.uniform() < 0.3)
                recordDamage(m.instanceID, kGiantSlayerLedger, weakenFactor * defenseFactor * kFixedHit);
        }
    }
    // The skill's total is credited only when the build lists a skill id at that position.
    if (p < build->skillIDs.size()) recordDamage(m.instanceID, build->skillIDs[p], sum);

    // Destroy defense adds its per-hit amount times the hit count, capped at 0.3 in total, and
    // only when some hit escaped the weak roll. For example, 0.05 over 4 hits adds 0.2.
    if (formula.destroyDefense && !weakHitsOnly)
        forecast->destroyedBossDefense =
            std::min(*formula.destroyDefense * static_cast<double>(hitCount) + forecast->destroyedBossDefense, 0.3);
    // Lifesteal heals a share of the skill's total but never above the starting HP, and does
    // nothing for a member at 0 HP.
    if (formula.lifesteal && self.hp && *self.hp > 0 && start != startingHPByCopy.end())
        self.hp = std::min(*formula.lifesteal * sum + *self.hp, start->second);
    // Warmaster rolls at most once per member per turn. The turn is recorded before the roll, so a
    // second skill in the same turn draws nothing.
    if (build->warmaster) {
        const auto last = forecast->warmasterTurnByMember.find(member);
        if (last == forecast->warmasterTurnByMember.end() || last->second != turn) {
            forecast->warmasterTurnByMember[member] = turn;
            if (random.uniform() < 0.6)
                recordDamage(m.instanceID, kWarmasterLedger, weakenFactor * defenseFactor * kFixedHit);
        }
    }
    // A new smite starts only when none is pending, with 2 boss attacks remaining.
    if (build->brimstoneChance > 0 && !forecast->smite && !weakHitsOnly && random.uniform() < build->brimstoneChance)
        forecast->smite = OutcomeState::Smite{member, 2};
    // hasMercilessCooldown is optional, so comparing it with true skips both an absent value and
    // false, and the roll is drawn only in that case.
    if (m.hasMercilessCooldown == true && random.uniform() < 0.3) cycleOfMagicProc(member);
    return weakHitsOnly;
}

// Plays one boss attack in the forecast and does nothing outside one. In order, it picks targets,
// credits burn and smite, rolls and applies damage with reflection, places the stun, runs
// counterattacks and accuracy debuffs, then ticks the statuses.
void Simulation::forecastBossAttack(std::string_view attack) {
    if (!forecast) return;
    ClanBossOutcome::Random& random = forecast->random;
    const bool stun = attack == "stun";
    const bool aoe1 = attack == "aoe1";
    const bool aoe2 = attack == "aoe2";

    std::vector<int> targets;
    std::optional<int> stunTarget;
    // Only the stun picks a single target. When forecastTarget returns none, the stun falls back
    // to every living member, like the AoE attacks.
    if (stun) stunTarget = forecastTarget();
    if (stunTarget)
        targets.push_back(*stunTarget);
    else
        targets = livingIndices();

    const double n = static_cast<double>(bossTurn);
    // Example: boss turn 12 gives 1 + 3 × 0.75 = 3.25, and boss turn 22 gives 1 + 13 × 0.75 + 3 ×
    // 0.25 = 11.5.
    const double attackFactor = 1 + std::max(n - 9, 0.0) * 0.75 + std::max(n - 19, 0.0) * 0.25;
    const double attackBuffs = 1 + firstAmount(bossStatuses, StatusKind::increaseAttack) / 100 -
                               firstAmount(bossStatuses, StatusKind::decreaseAttack) / 100;

    // While HP Burn is on the boss, each boss attack credits one fixed hit to the burn's owner
    // under the burn's skill id.
    if (has(bossStatuses, StatusKind::hpBurn) && forecast->burn)
        recordDamage(states[static_cast<std::size_t>(forecast->burn->owner)].member->instanceID, forecast->burn->skillID,
                     kFixedHit);

    std::optional<int> reflector;
    // The first living member, in livingIndices order, whose rules carry burnReflect is the only
    // reflector.
    for (int i : livingIndices()) {
        const ClanBossOutcome::Build* build = forecastBuild(i);
        if (build && build->rules && build->rules->burnReflect) {
            reflector = i;
            break;
        }
    }
    const ClanBossFormulas::Rules::BurnReflect* reflect =
        reflector ? &*forecastBuild(*reflector)->rules->burnReflect : nullptr;
    // Reflected damage flows only while the reflector itself owns the active burn.
    const bool reflectorBurns =
        reflector && has(bossStatuses, StatusKind::hpBurn) && forecast->burn && forecast->burn->owner == *reflector;

    // A pending smite fires on any attack except aoe1 and is then cleared.
    if (forecast->smite && !aoe1) {
        recordDamage(states[static_cast<std::size_t>(forecast->smite->owner)].member->instanceID, kSmiteLedger, 250000);
        forecast->smite.reset();
    }

    static constexpr double kAoe1Hits[] = {1.0, 1.0, 1.0, 1.0};
    static constexpr double kAoe2Hits[] = {2.0, 1.0};
    static constexpr double kStunHits[] = {1.0};
    // aoe1 lands four unit hits and aoe2 a double-weight hit followed by a unit hit; any other
    // attack, the stun included, lands one hit.
    const std::span<const double> hits = aoe1 ? std::span<const double>(kAoe1Hits)
                                         : aoe2 ? std::span<const double>(kAoe2Hits)
                                                : std::span<const double>(kStunHits);

    std::map<std::string, double> row;
    std::set<int> lastHitWeak;
    for (int target : targets) {
        State& s = states[static_cast<std::size_t>(target)];
        const ClanBossOutcome::Build* build = forecastBuild(target);
        const double defense = build ? build->stats.defense.value_or(0) : 0;
        const double mitigation =
            std::exp(-defense * (1 + firstAmount(s.statuses, StatusKind::increaseDefense) / 100) / 1500);
        // The reflector gets selfDamageReduction only while its own burn is active; every other
        // target, and the reflector otherwise, gets allyDamageReduction.
        const double reduction = !reflect ? 0 : (target == *reflector && reflectorBurns) ? reflect->selfDamageReduction
                                                                                          : reflect->allyDamageReduction;
        // A target without a build counts as void affinity, has no defense and takes damage
        // unscaled by a build.
        const Affinity affinity = build ? build->affinity : Affinity::void_;
        const bool strong = isStrongAgainst(affinity, input.affinity);
        const bool weak = isWeakAgainst(affinity, input.affinity);
        const auto start = startingHPByCopy.find(s.member->instanceID);
        // The stun uses damageTaken alone, while the AoE attacks also multiply in aoeDamageTaken.
        const double taken = !build ? 1 : stun ? build->damageTaken : build->damageTaken * build->aoeDamageTaken;
        const std::optional<double> aoeMultiplier =
            build && build->rules ? build->rules->aoeDamageTakenMultiplier : std::nullopt;

        for (std::size_t h = 0; h < hits.size(); ++h) {
            double roll = 1.0;
            // Stun hits are never rolled. An AoE hit first draws the 0.35 strong roll, then a
            // critical roll at 0.3 for weak targets or 0.15 for others.
            if (!stun) {
                if (strong && random.uniform() < 0.35) {
                    roll = 0.56;
                    // A weak roll on the last hit marks the target, which then escapes the aoe2
                    // accuracy debuff below.
                    if (h + 1 == hits.size()) lastHitWeak.insert(target);
                } else {
                    const bool critical = random.uniform() < (weak ? 0.3 : 0.15);
                    roll = critical ? (strong ? 1.2 : 1.5) : (strong ? 0.8 : 1.0);
                }
            }
            // The stun deals 0.2 of the target's starting HP scaled by attackFactor, or 0 when no
            // starting HP is known, and ignores the boss's attack buffs. AoE hits scale a fixed
            // base by the hit's weight, the buffs and the rules' multiplier.
            const double raw = stun ? attackFactor * (start == startingHPByCopy.end() ? 0 : start->second) * 0.2
                                    : attackFactor * attackBuffs * 6993 * hits[h] * aoeMultiplier.value_or(1);
            std::int64_t& hitsTaken = forecast->bossHitsTaken[target];
            // Delay death trims 0.0075 for each hit already taken, counting at most 8, so from the
            // ninth hit on each hit is multiplied by 0.94.
            const double delay =
                build && build->delayDeath ? 1 - 0.0075 * static_cast<double>(std::min<std::int64_t>(hitsTaken, 8)) : 1;
            row[s.member->instanceID] += delay * taken * (1 - reduction) * roll * (0.85 * mitigation + 0.15) * raw;
            ++hitsTaken;
            // Each hit on a target that is not blocking damage sends the reduced share back to the
            // reflector's ledger, plus a fixed hit when the bonus roll succeeds.
            if (reflectorBurns && !s.has(StatusKind::blockDamage)) {
                const std::string& copy = states[static_cast<std::size_t>(*reflector)].member->instanceID;
                recordDamage(copy, reflect->skillID, reduction * raw);
                if (random.uniform() < reflect->bonusHitChance) recordDamage(copy, reflect->skillID, kFixedHit);
            }
        }
    }
    std::vector<std::string> notes;
    // Damage is summed per copy across all hits and handed over as one row.
    applyBossHits(row, notes);

    // The stun is placed after the damage, so a target killed by this attack gets no stun.
    if (stunTarget && states[static_cast<std::size_t>(*stunTarget)].isLiving()) {
        State& s = states[static_cast<std::size_t>(*stunTarget)];
        if (s.has(StatusKind::blockDebuffs)) {
            // blocked: the stun lands nowhere and the Intercept stacks stay
        } else if (s.has(StatusKind::intercept)) {
            std::find_if(s.statuses.begin(), s.statuses.end(), [](const TimedStatus& t) {
                return t.value.kind == StatusKind::intercept;
            })->value.remaining -= 1;
            std::erase_if(s.statuses, [](const TimedStatus& t) { return t.value.remaining < 1; });
        } else {
            placeStatus({StatusKind::stun, 1, 0, "skill"}, *stunTarget, bossIndex(), true, std::nullopt, std::nullopt);
        }
    }

    // Counterattacks come after damage and stun, so a stunned or dead target does not counter.
    // Each counter is an a1 at 0.75 damage.
    for (int target : targets) {
        const State& s = states[static_cast<std::size_t>(target)];
        if (s.isLiving() && !s.has(StatusKind::stun) && s.has(StatusKind::counterattack))
            forecastSkillDamage(target, "a1", true);
    }

    if (aoe2) {
        // Example: a decrease accuracy of 50 halves the boss's 225 accuracy to 112.5.
        const double accuracy = 225 * (1 - firstAmount(bossStatuses, StatusKind::decreaseAccuracy) / 100);
        for (int target : targets) {
            const State& s = states[static_cast<std::size_t>(target)];
            if (!s.isLiving() || s.has(StatusKind::blockDebuffs) || lastHitWeak.count(target)) continue;
            const ClanBossOutcome::Build* build = forecastBuild(target);
            const double resistance = build ? build->stats.resistance.value_or(0) : 0;
            // The landing chance follows a logistic curve between 0.03 and 0.97; when resistance
            // equals accuracy + 39, it is exactly 0.5.
            if (random.uniform() < 0.94 / (1 + std::exp((resistance - accuracy - 39) / 21)) + 0.03)
                placeStatus({StatusKind::decreaseAccuracy, 2, 25, "skill"}, target, bossIndex(), true, std::nullopt,
                            std::nullopt);
        }
    }

    // A smite set with 2 remaining outlasts one aoe1 and lapses after a second.
    if (forecast->smite) {
        if (forecast->smite->remaining > 1)
            forecast->smite->remaining -= 1;
        else
            forecast->smite.reset();
    }

    // Every boss status loses a turn. Each debuff that expires here gives its recorded owner an
    // arcane celerity roll before the expired statuses are erased.
    for (Status& s : bossStatuses) s.remaining -= 1;
    for (const Status& s : bossStatuses) {
        if (!isBossDebuffKind(s.kind) || s.remaining >= 1) continue;
        const auto owner = forecast->debuffOwner.find(s.kind);
        if (owner == forecast->debuffOwner.end()) continue;
        const int member = owner->second;
        // The owner entry is dropped on expiry whether or not a roll follows, so a later debuff of
        // that kind needs a newly recorded owner.
        forecast->debuffOwner.erase(owner);
        const ClanBossOutcome::Build* build = forecastBuild(member);
        if (!states[static_cast<std::size_t>(member)].isLiving() || !build || !build->arcaneCelerity) continue;
        if (random.uniform() < 0.3) {
            State& m = states[static_cast<std::size_t>(member)];
            const auto& bonus = m.member->turnMeterFillBonusPercent;
            // A successful 0.3 roll adds 10 percent turn meter, boosted when the member has a turn
            // meter fill bonus.
            m.meter.add(bonus ? TurnMeter::boostedPercentUnits(toQ32(10), toQ32(*bonus))
                              : TurnMeter::percentUnits(toQ32(10)));
        }
    }
    std::erase_if(bossStatuses, [](const Status& s) { return s.remaining < 1; });

    // aoe1 replaces any increase attack with a fresh 25 for 2 turns, after the tick, so the new
    // status is not shortened by this attack.
    if (aoe1) {
        std::erase_if(bossStatuses, [](const Status& s) { return s.kind == StatusKind::increaseAttack; });
        bossStatuses.push_back({StatusKind::increaseAttack, 2, 25, "skill"});
    }
}

}  // namespace raid::ClanBossRotation
