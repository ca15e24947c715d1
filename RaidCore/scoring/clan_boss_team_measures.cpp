/*
 * Computes the per-member and team-wide measures that the Clan Boss assessor combines. These cover
 * debuff landing and coverage, buff uptime, supplied turns, extensions, burn activations and
 * heals, poison placement, damage reduction, durability, HP Burn retaliation, ally-attack
 * recipient weights, leader-aura scoped stats and the shield summary. Every function reads a
 * shared Team whose profiles, stats and turns are indexed by member position. Each one uses
 * `mayHave` to skip members whose effect kinds cannot match before walking their effect entries.
 * Rates are mostly per boss turn (an entry's frequency times its caster's turns), and the measures
 * that read `team.turns` index it directly.
 */
#include "scoring/clan_boss_team_measures.hpp"

#include <algorithm>
#include <cmath>

#include "scoring/clan_boss_scoring_rules.hpp"
#include "teams/effect_potency.hpp"

namespace raid::ClanBossTeamScoring {

namespace {

SkillTarget targetOf(const Profile::Effect& e) { return effectiveTarget(e.skill, e.effect); }

bool enemyTargeted(const Profile::Effect& e) { return isEnemyTarget(targetOf(e)); }

// Reaches member h when cast by member i: on all allies, or on the caster itself.
bool reaches(const Profile::Effect& e, std::size_t i, std::size_t h) {
    // Any target other than allyAll, or a self cast on the caster itself, does not reach.
    const SkillTarget t = targetOf(e);
    return t == SkillTarget::allyAll || (t == SkillTarget::selfOnly && i == h);
}

double chanceOr1(const SkillEffect& e) { return e.chance.value_or(1.0); }

// Used for durations and stacks; debuff callers fall back to 1, while buff uptime falls back to 0,
// so a buff without a duration adds no uptime.
double turnsOr(const std::optional<std::int64_t>& value, double fallback) {
    return value ? static_cast<double>(*value) : fallback;
}

double retaliationScale(const Team& team) {
    // A team without assumptions reads the baseline's scale.
    return (team.assumptions ? *team.assumptions : ClanBossScoringAssumptions::baseline()).retaliationScale;
}

double durabilityOf(double hp, double defense) {
    // Example: HP and DEF both at their references give sqrt(1 × 1) = 1; doubling both gives 2
    // before the cap.
    return std::min(std::sqrt(defense / ClanBossScoringRules::durabilityDefenseReference * hp /
                              ClanBossScoringRules::durabilityHPReference),
                    ClanBossScoringRules::durabilityCap);
}

// Coverage share of one enemy-targeted debuff entry of member m.
double coverageOf(const Team& team, std::size_t m, const Profile::Effect& e, double landing) {
    // Example: chance 1, duration 2, 0.5 uses per boss turn and landing 1 give coverage 1, a full
    // share.
    return chanceOr1(e.effect) * turnsOr(e.effect.duration, 1) * usesPerBossTurn(e, team.turns[m]) * landing;
}

}  // namespace

EffectKindSet effectKindsOf(const Profile& profile) {
    EffectKindSet kinds;
    // A set, so each kind appears once however many entries carry it.
    for (const auto& e : profile.effects) kinds.insert(e.effect.effect);
    return kinds;
}

double usesPerBossTurn(const Profile::Effect& entry, double turns) {
    // An active skill's frequency is per own turn, so it scales with pace; passives ignore
    // frequency and follow their trigger, and a passive with no trigger never counts.
    if (!entry.skill.isPassive()) return entry.frequency * turns;
    if (!entry.skill.passiveTrigger) return 0;
    switch (*entry.skill.passiveTrigger) {
        case PassiveTrigger::ownerTurnStart: return turns;
        // Being hit counts a fixed 2/3 per boss turn, whatever the member's pace.
        case PassiveTrigger::hitReceived: return 2.0 / 3.0;
        case PassiveTrigger::enemyReviveAttempt: return 0;
    }
    return 0;
}

double landingChance(const Team& team, std::size_t m) {
    const auto& stats = team.stats[m];
    // Without stats there is no accuracy, so nothing lands.
    if (!stats) return 0;
    const double weak =
        team.bossAffinity && isWeakAgainst(team.profiles[m]->champion.affinity, *team.bossAffinity) ? 0.65 : 1.0;
    // Accuracy over the difficulty's reference is capped at 1, then scaled by 0.65 when weak
    // against the boss: half the reference while weak gives 0.325.
    return std::min(stats->accuracy.value_or(0) / accuracyReference(team.difficulty), 1.0) * weak;
}

double debuffCoverage(const Team& team, EffectKind kind) {
    double sum = 0;
    for (std::size_t m = 0; m < team.size(); ++m) {
        if (!team.mayHave(m, kind)) continue;
        const double landing = landingChance(team, m);
        for (const auto& e : team.profiles[m]->effects)
            if (e.effect.effect == kind && enemyTargeted(e)) sum += coverageOf(team, m, e, landing);
    }
    // Sources add up regardless of strength, and the sum is capped at full coverage.
    return std::min(sum, 1.0);
}

double weightedDebuffCoverage(const Team& team, EffectKind kind) {
    struct Source {
        double coverage;
        double strength;
    };
    std::vector<Source> sources;
    for (std::size_t m = 0; m < team.size(); ++m) {
        if (!team.mayHave(m, kind)) continue;
        const double landing = landingChance(team, m);
        for (const auto& e : team.profiles[m]->effects)
            if (e.effect.effect == kind && enemyTargeted(e))
                sources.push_back({coverageOf(team, m, e, landing),
                                   effectPotencyFactor(kind, e.effect.amount)});
    }
    // Strongest sources fill the coverage first; the stable sort keeps equal strengths in member
    // order.
    std::stable_sort(sources.begin(), sources.end(),
                     [](const Source& a, const Source& b) { return a.strength > b.strength; });
    // Example: strength 1 at 0.6 coverage and strength 0.5 at 0.8 give 0.6 + 0.5 × 0.4 = 0.8.
    double remaining = 1, result = 0;
    for (const Source& s : sources) {
        const double taken = std::min(s.coverage, remaining);
        remaining -= taken;
        result += s.strength * taken;
    }
    return result;
}

double buffUptime(const Team& team, EffectKind kind, std::size_t h, bool subtract, double x) {
    double sum = 0;
    for (std::size_t i = 0; i < team.size(); ++i) {
        if (!team.mayHave(i, kind)) continue;
        for (const auto& e : team.profiles[i]->effects)
            if (e.effect.effect == kind && reaches(e, i, h))
                sum += chanceOr1(e.effect) * turnsOr(e.effect.duration, 0) * e.frequency * team.turns[i];
    }
    if (sum == 0) return 0;
    // A slow member would otherwise read a near-permanent buff from a single cast.
    const double denominator = std::max(team.turns[h] - (subtract ? x : 0), 0.2);
    // Example: a 2-turn buff at 0.25 uses per turn from a 1-turn caster supplies 0.5, so a 2-turn
    // recipient reads 0.25; subtracting x from the recipient's turns can only raise the result.
    return std::min(sum / denominator, 1.0);
}

double strongestBuff(const Team& team, EffectKind kind, std::size_t h) {
    std::optional<double> best;
    for (std::size_t i = 0; i < team.size(); ++i) {
        if (!team.mayHave(i, kind)) continue;
        for (const auto& e : team.profiles[i]->effects)
            if (e.effect.effect == kind && e.effect.amount && reaches(e, i, h) && (!best || *e.effect.amount > *best))
                best = e.effect.amount;
    }
    // Entries without an amount are ignored, so 0 means no reaching entry has one.
    return best.value_or(0);
}

double teamSupply(const Team& team, Supply supply, std::size_t m) {
    static constexpr EffectKind kSupplied[] = {EffectKind::allyCooldownReduction, EffectKind::turnMeterBoost,
                                               EffectKind::extendBuffs, EffectKind::activateHpBurn, EffectKind::heal};
    // kSupplied is indexed by the Supply value, so its order must follow the Supply enumerators.
    if (!team.mayHave(m, kSupplied[static_cast<std::size_t>(supply)])) return 0;
    const Profile& p = *team.profiles[m];
    // An empty turns vector reads as 0 turns, so pace-based supplies give 0 before turns are
    // known, while cooldown reduction, paced by speed, still counts.
    const double turns = team.turns.empty() ? 0 : team.turns[m];
    double sum = 0;
    for (const auto& e : p.effects) {
        const SkillEffect& fx = e.effect;
        const SkillTarget target = targetOf(e);
        switch (supply) {
            case Supply::allyCooldownReduction:
                if (fx.effect == EffectKind::allyCooldownReduction && target == SkillTarget::allyAll) {
                    // The profile's own pace: the reduction is known before any aura is applied.
                    const double pace = p.stats ? p.stats->speed.value_or(0) / bossSpeed(team.difficulty) : 0;
                    sum += chanceOr1(fx) * fx.amount.value_or(0) * pace * e.frequency;
                }
                break;
            case Supply::turnMeter:
                if (fx.effect == EffectKind::turnMeterBoost && target == SkillTarget::allyAll)
                    sum += fx.amount.value_or(0) * e.frequency * turns / 100;
                break;
            case Supply::buffExtension:
                if (fx.effect == EffectKind::extendBuffs && target == SkillTarget::allyAll)
                    sum += chanceOr1(fx) * fx.amount.value_or(0) * e.frequency * turns;
                break;
            case Supply::burnActivation:
                if (fx.effect == EffectKind::activateHpBurn && isEnemyTarget(target))
                    sum += fx.amount.value_or(0) * e.frequency * turns;
                break;
            case Supply::healing:
                if (fx.effect == EffectKind::heal && target == SkillTarget::allyAll)
                    sum += e.skill.isPassive() ? 0.15 : e.frequency * turns;
                break;
        }
    }
    return sum;
}

double poisonPlacement(const Team& team, std::size_t m) {
    if (!team.mayHave(m, EffectKind::poison)) return 0;
    const double landing = landingChance(team, m);
    double sum = 0;
    for (const auto& e : team.profiles[m]->effects) {
        if (e.effect.effect != EffectKind::poison || !enemyTargeted(e)) continue;
        // Strength is the amount over 5, capped at 1, or 0.5 when the amount is unknown: 2.5 gives
        // 0.5, and 10 gives 1.
        const double strength = e.effect.amount ? std::min(*e.effect.amount / 5, 1.0) : 0.5;
        // Entries multiply uses, duration, stacks, strength and landing, and they add without a
        // cap.
        sum += chanceOr1(e.effect) * usesPerBossTurn(e, team.turns[m]) * turnsOr(e.effect.duration, 1) *
               turnsOr(e.effect.stacks, 1) * strength * landing;
    }
    return sum;
}

double damageReduction(const Team& team, std::size_t m) {
    double best = 0;
    for (std::size_t i = 0; i < team.size(); ++i) {
        if (!team.mayHave(i, EffectKind::damageReduction) && !team.mayHave(i, EffectKind::bossDamageReduction)) continue;
        for (const auto& e : team.profiles[i]->effects) {
            const SkillEffect& fx = e.effect;
            if (fx.effect != EffectKind::damageReduction && fx.effect != EffectKind::bossDamageReduction) continue;
            // Only unconditional passives count: no trigger, no duration and a chance of at least
            // 1; a NaN chance fails this test.
            if (!e.skill.isPassive() || e.skill.passiveTrigger || fx.duration || !(chanceOr1(fx) >= 1)) continue;
            if (!reaches(e, i, m) || !fx.amount) continue;
            const double amount = *fx.amount;
            // Amounts are percentages; only finite values strictly between 0 and 100 count, and
            // the largest wins rather than adding up, so 30 and 20 give 0.3.
            if (std::isfinite(amount) && amount > 0 && amount < 100) best = std::max(best, amount / 100);
        }
    }
    return best;
}

double protectionCoverage(const Team& team, std::size_t m) {
    // Block Damage and Unkillable overlap, so the better uptime is taken rather than their sum.
    return std::max(buffUptime(team, EffectKind::blockDamage, m, false, 0),
                    buffUptime(team, EffectKind::unkillable, m, false, 0));
}

double durability(const Team& team, std::size_t m, std::span<const double> damageReductions, double x) {
    const auto& stats = team.stats[m];
    if (!stats) return 0;
    // DEF rises by the strongest Increase DEF scaled by its uptime: 3500 × (1 + 0.6 × 0.5) = 4550
    // for a 60% buff held half the time.
    const double defense =
        stats->defense.value_or(0) * (1 + strongestBuff(team, EffectKind::increaseDef, m) / 100 *
                                              buffUptime(team, EffectKind::increaseDef, m, true, x));
    // Reduction acts as extra effective HP, so 0.3 turns 45000 into about 64286; the reductions
    // passed in must stay below 1.
    const double hp = stats->hp.value_or(0) / (1 - damageReductions[m]);
    return durabilityOf(hp, defense);
}

double retaliationValue(const Team& team, std::size_t a) {
    const double landing = landingChance(team, a);
    double own = 0, competing = 0;
    for (std::size_t j = 0; j < team.size(); ++j) {
        if (!team.mayHave(j, EffectKind::hpBurn)) continue;
        for (const auto& e : team.profiles[j]->effects) {
            if (e.effect.effect != EffectKind::hpBurn || !enemyTargeted(e)) continue;
            // The member's own burn placement is capped at 1 below; other members' burns dilute
            // its share by dividing by 1 plus their uses.
            if (j == a)
                own += landing * turnsOr(e.effect.duration, 1) * team.turns[a] * e.frequency;
            else
                competing += e.frequency * team.turns[j];
        }
    }
    // Example: own placement 1 with one competing burn per boss turn halves the value.
    return std::min(own, 1.0) * retaliationScale(team) * ClanBossScoringRules::retaliationMultiplier /
           (1 + competing);
}

AllyAttackRecipients allyAttackWeights(const Team& team, std::size_t a, const AllyAttack& attack) {
    AllyAttackRecipients out;
    out.weights.assign(team.size(), 0.0);
    // Candidates are the other members, narrowed to the attack's faction when one is set.
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < team.size(); ++i)
        if (i != a && (!attack.faction || team.profiles[i]->champion.faction == *attack.faction))
            candidates.push_back(i);
    out.candidates = candidates.size();
    // Every selection except highest CRIT damage weights all candidates 1, whatever the count.
    if (attack.selection != AllyAttack::Selection::highestCriticalDamage) {
        for (std::size_t i : candidates) out.weights[i] = 1;
        return out;
    }
    // Without stats, or without CRIT damage, a candidate ranks (and ties) as 0.
    auto critDamage = [&](std::size_t i) {
        const auto& s = team.stats[i];
        return s ? s->criticalDamage.value_or(0) : 0.0;
    };
    // A negative count clamps to 0 before taking the minimum.
    const std::size_t n = std::min<std::size_t>(candidates.size(), attack.count > 0 ? attack.count : 0);
    // A count of 0 (or below) names no threshold: nobody joins.
    if (n == 0) return out;
    std::vector<std::size_t> ranked = candidates;
    std::stable_sort(ranked.begin(), ranked.end(), [&](std::size_t l, std::size_t r) {
        const double cl = critDamage(l), cr = critDamage(r);
        if (cl != cr) return cl > cr;
        return team.profiles[l]->champion.id < team.profiles[r]->champion.id;
    });
    // The n-th ranked CRIT damage is the cut: members above it join fully, and members tied at it
    // share the remaining places.
    const double threshold = critDamage(ranked[n - 1]);
    double above = 0, tied = 0;
    for (std::size_t i : candidates) {
        if (critDamage(i) > threshold) ++above;
        else if (critDamage(i) == threshold) ++tied;
    }
    for (std::size_t i : candidates) {
        const double cd = critDamage(i);
        if (cd > threshold) out.weights[i] = 1;
        else if (cd == threshold) out.weights[i] = (static_cast<double>(n) - above) / tied;
    }
    return out;
}

EquippedStats scopedStats(const EquippedStats& stats, const Profile& member, const Profile& leader) {
    // The array follows the EquippedStats field order, and missing stats start at 0, so every
    // field of the result is set.
    double values[8] = {stats.hp.value_or(0),           stats.attack.value_or(0),
                        stats.defense.value_or(0),      stats.speed.value_or(0),
                        stats.criticalRate.value_or(0), stats.criticalDamage.value_or(0),
                        stats.resistance.value_or(0),   stats.accuracy.value_or(0)};
    const auto& leaderBuild = leader.champion.clanBossBuild;
    const auto& memberBuild = member.champion.clanBossBuild;
    // A member without a build has no revision, so it matches a leader build without one.
    const bool sameStaticData =
        leaderBuild && (memberBuild ? leaderBuild->staticDataRevision == memberBuild->staticDataRevision
                                    : !leaderBuild->staticDataRevision);
    // Captured leader auras apply only when the revisions match; otherwise, or when there are no
    // captured auras, the catalogue aura is tried instead.
    if (leaderBuild && leaderBuild->leaderAuras && sameStaticData) {
        auto matches = [&](const std::optional<std::int64_t>& filter, std::optional<std::int64_t> ClanBossBuild::*field) {
            // An unset filter matches anyone; a set filter needs the member's build to carry the
            // same id, so a member without a build fails it.
            return !filter || (memberBuild && (*memberBuild).*field == filter);
        };
        for (const CapturedClanBossAura& aura : *leaderBuild->leaderAuras) {
            if (!matches(aura.affinityID, &ClanBossBuild::affinityID) ||
                !matches(aura.factionID, &ClanBossBuild::factionID) || !matches(aura.rarityID, &ClanBossBuild::rarityID))
                continue;
            // Example: a raw value of 2147483648 gives 0.5.
            const double v = static_cast<double>(aura.modifier.rawValue) / 4294967296.0;
            // The stat's enum value indexes both `values` and `bases`, so it must follow the same
            // HP-to-accuracy order.
            const auto stat = static_cast<std::size_t>(aura.modifier.stat);
            if (aura.modifier.stat == ChampionStat::criticalRate || aura.modifier.stat == ChampionStat::criticalDamage) {
                // CRIT rate and CRIT damage are held in percent points, so the fraction is scaled
                // by 100 whether or not it is marked as a percentage.
                values[stat] += v * 100;
            } else if (!aura.modifier.isPercentage) {
                values[stat] += v;
            } else if (member.base) {
                const std::optional<double> bases[8] = {member.base->hp,           member.base->attack,
                                                        member.base->defense,      member.base->speed,
                                                        member.base->criticalRate, member.base->criticalDamage,
                                                        member.base->resistance,   member.base->accuracy};
                if (bases[stat]) values[stat] += v * *bases[stat];
            }
        }
    } else if (leader.champion.aura && leader.champion.aura->area == AuraArea::all &&
               leader.champion.aura->appliesTo(member.champion)) {
        const Aura& aura = *leader.champion.aura;
        switch (aura.stat) {
            case AuraStat::critRate: values[4] += aura.amount; break;
            case AuraStat::resistance: values[6] += aura.amount; break;
            case AuraStat::accuracy: values[7] += aura.amount; break;
            default: break;   // HP, ATK, DEF and SPD auras do not reach the scoped stats
        }
    }
    return EquippedStats{values[0], values[1], values[2], values[3], values[4], values[5], values[6], values[7]};
}

ClanBossShieldAssessment shieldAssessment(const Team& team, const ClanBossSurvival::Plan& plan,
                                          std::span<const double> damageReductions,
                                          std::span<const ClanBossSurvival::Profile> survival, double extensionSupply,
                                          double fastestTurns) {
    ClanBossShieldAssessment out;
    // Example: a supply of 1.5 against a fastest pace of 1 gives a ratio of 1.5.
    out.extensionRatio = extensionSupply / fastestTurns;
    out.sourceStatsComplete = true;
    // An empty team reports 0 for start-up durability and for the smallest reduction; otherwise
    // both are minima taken down from HUGE_VAL.
    double startup = team.size() == 0 ? 0 : HUGE_VAL;
    double pace = 0, smallestReduction = team.size() == 0 ? 0 : HUGE_VAL;
    for (std::size_t m = 0; m < team.size(); ++m) {
        const auto& stats = team.stats[m];
        // Start-up durability uses raw HP and DEF without buffs or reductions, and any member
        // without stats pins it to 0.
        startup = std::min(startup, stats ? durabilityOf(stats->hp.value_or(0), stats->defense.value_or(0)) : 0.0);
        // The opening pace is that of the fastest member whose survival profile carries a shield,
        // and 0 when none does.
        if (survival[m].shield) pace = std::max(pace, team.turns[m]);
        smallestReduction = std::min(smallestReduction, damageReductions[m]);
        // A stat-less member only matters if the plan lists it as a source by champion id.
        if (!stats) {
            const std::string& id = team.profiles[m]->champion.id;
            if (std::any_of(plan.sources.begin(), plan.sources.end(),
                            [&](const ClanBossSurvival::Source& s) { return s.championID == id; }))
                out.sourceStatsComplete = false;
        }
    }
    out.startupDurability = startup;
    out.openingShieldPace = pace;
    // The least-protected member sets the multiplier: reductions of 0.3 and 0 give 1.
    out.incomingDamageMultiplier = 1 - smallestReduction;
    return out;
}

}  // namespace raid::ClanBossTeamScoring
