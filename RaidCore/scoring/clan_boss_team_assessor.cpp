/*
 * Rates one Clan Boss team as a single score and, on request, as a full record. The constructor
 * does the work that no leader choice changes: it rebuilds every rotation when allies shorten
 * cooldowns, marks the boss-damage dealers, counts dedicated damage slots and finds the survival
 * plans. layGroundwork works out turns, strikes, ally attacks, poison and burn, and survival
 * inputs for one leader option, and groundwork caches that result per option. rate adds the
 * assumption scales to that groundwork. score and assess both go through rate, so the two always
 * give the same number.
 */
#include "scoring/clan_boss_team_assessor.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "scoring/clan_boss_champion_profile.hpp"
#include "scoring/clan_boss_scoring_rules.hpp"
#include "scoring/clan_boss_survival.hpp"
#include "scoring/clan_boss_team_measures.hpp"
#include "teams/effect_potency.hpp"
#include "teams/skill_damage_index.hpp"

namespace raid::ClanBossTeamScoring {

namespace {

// Each dealer counts one slot, except that all burn-retaliation dealers share one.
std::int64_t dedicatedSlots(std::span<const Profile* const> profiles, const std::vector<char>& dealer) {
    std::int64_t slots = 0;
    bool retaliation = false;
    for (std::size_t m = 0; m < profiles.size(); ++m) {
        if (!dealer[m]) continue;
        if (profiles[m]->champion.hasTrait(SynergyTrait::burnRetaliation))
            retaliation = true;
        else
            ++slots;
    }
    // Example: three dealers, two of them with burnRetaliation, give 1 ordinary slot plus 1 shared
    // slot, which is 2.
    return slots + (retaliation ? 1 : 0);
}

bool hasKind(const Skill& skill, EffectKind kind) {
    return std::any_of(skill.effects.begin(), skill.effects.end(),
                       [&](const SkillEffect& e) { return e.effect == kind; });
}

// A skill without execution data counts as enabled.
bool isDisabled(const Skill& skill) { return skill.execution && skill.execution->disabled; }

// Joins the names that keep accepts with ", " in team order. The result is empty when nothing is
// kept.
std::string joinedNames(std::span<const Profile* const> profiles, auto&& keep) {
    std::string names;
    for (const Profile* p : profiles) {
        if (!keep(*p)) continue;
        if (!names.empty()) names += ", ";
        names += p->champion.name;
    }
    return names;
}

// A coverage Reason; the effect is left empty unless given.
Reason coverage(std::string label, std::optional<std::string> champion, std::optional<std::string> skill,
                std::optional<EffectKind> effect = std::nullopt) {
    return Reason{Reason::Kind::coverage, std::move(label), std::move(champion), std::move(skill), effect};
}

// The skill shown as a dealer's source of boss damage.
std::string damageSkillName(const Profile& p) {
    // Retaliation dealers show their first passive skill, and other dealers show their first skill
    // with max-HP damage or burn activation. Failing that, the first active enemy-targeting skill
    // is shown, and last of all a fixed text.
    const bool retaliates = p.champion.hasTrait(SynergyTrait::burnRetaliation);
    for (const Skill& s : p.skills)
        if (retaliates ? s.isPassive()
                       : hasKind(s, EffectKind::enemyMaxHpDamage) || hasKind(s, EffectKind::activateHpBurn))
            return s.name;
    for (const Skill& s : p.skills)
        if (!s.isPassive() && isEnemyTarget(s.target)) return s.name;
    return "recorded boss-damage capability";
}

// A passive, untriggered, lasting reduction of all allies' damage taken.
bool grantsTeamDamageReduction(const Profile::Effect& e) {
    const SkillEffect& fx = e.effect;
    // An effect with no duration counts as lasting, and one with no chance counts as certain. The
    // amount must be finite and strictly between 0 and 100.
    return (fx.effect == EffectKind::damageReduction || fx.effect == EffectKind::bossDamageReduction) &&
           e.skill.isPassive() && !e.skill.passiveTrigger && !fx.duration && fx.chance.value_or(1.0) >= 1 &&
           effectiveTarget(e.skill, fx) == SkillTarget::allyAll && fx.amount && std::isfinite(*fx.amount) &&
           *fx.amount > 0 && *fx.amount < 100;
}

}  // namespace

TeamAssessor::TeamAssessor(std::span<const Profile* const> given, ClanBossDifficulty difficulty,
                           std::optional<Affinity> bossAffinity, const ClanBossScoringAssumptions& assumptions,
                           std::int64_t damageSlotMinimum)
    : difficulty_(difficulty),
      bossAffinity_(bossAffinity),
      assumptions_(&assumptions),
      damageSlotMinimum_(damageSlotMinimum),
      profiles_(given) {
    const std::size_t n = given.size();
    effectKinds_.reserve(n);
    for (const Profile* p : given) effectKinds_.push_back(effectKindsOf(*p));
    // This team view has no stats or turns yet. It is only used to add up the cooldown-reduction
    // supply.
    const Team team{given, {}, {}, difficulty, bossAffinity, &assumptions, effectKinds_};

    // 1. Allies that shorten cooldowns change every member's rotation.
    double cooldownSupply = 0;
    for (std::size_t m = 0; m < n; ++m) cooldownSupply += teamSupply(team, Supply::allyCooldownReduction, m);
    if (cooldownSupply > 0) {
        rebuilt_.reserve(n);
        for (const Profile* p : given) {
            // Pace is speed over boss speed; a member without stats or speed gets 0.
            const double pace = p->stats ? p->stats->speed.value_or(0) / bossSpeed(difficulty) : 0;
            // Example: a supply of 0.3 at pace 1.5 gives 0.2. A pace of 0 is floored to 0.01, so
            // any positive supply caps at 1.
            const double perTurn = std::min(cooldownSupply / std::max(pace, 0.01), 1.0);
            rebuilt_.push_back(makeProfile(p->champion, true, perTurn));
        }
        rebuiltPointers_.reserve(n);
        for (const Profile& p : rebuilt_) rebuiltPointers_.push_back(&p);
        // profiles_ now points into rebuilt_ through rebuiltPointers_. Neither vector may grow
        // after this, or the pointers would dangle; this is also why copying is deleted.
        profiles_ = rebuiltPointers_;
        // Effect kinds must match the rebuilt profiles, not the given ones.
        for (std::size_t m = 0; m < n; ++m) effectKinds_[m] = effectKindsOf(rebuilt_[m]);
    }
    dealer_.resize(n);
    for (std::size_t m = 0; m < n; ++m) dealer_[m] = isBossDamageDealer(profiles_[m]->champion);
    // Dealers and slots are counted on the rebuilt profiles when there are any.
    dedicated_ = dedicatedSlots(profiles_, dealer_);

    survival_.reserve(n);
    for (const Profile* p : profiles_) survival_.push_back(ClanBossSurvival::makeProfile(p->champion));
    // shieldPlan_ and rotationPlan_ point into plans_, which must not change after this. Each
    // takes the first plan of its kind.
    plans_ = ClanBossSurvival::planFromProfiles(survival_);
    for (const auto& plan : plans_) {
        if (!shieldPlan_ && plan.kind == ClanBossSurvival::Plan::Kind::growingShields) shieldPlan_ = &plan;
        if (!rotationPlan_ && plan.kind == ClanBossSurvival::Plan::Kind::protectedRotation) rotationPlan_ = &plan;
    }
    // One cache slot per leader position, and the last slot, index n, for no leader.
    groundwork_.resize(n + 1);
}

// No record is written, so warnings, reasons and gaps are skipped.
double TeamAssessor::score(std::optional<std::int64_t> leaderIndex) const { return rate(leaderIndex, nullptr); }

Evaluation TeamAssessor::assess(std::optional<std::int64_t> leaderIndex) const {
    Evaluation out;
    rate(leaderIndex, &out);
    return out;
}

// The numbered steps here and in rate share one numbering. This function fills the steps that rate
// then reads from the Groundwork.
TeamAssessor::Groundwork TeamAssessor::layGroundwork(std::optional<std::size_t> leader) const {
    namespace Rules = ClanBossScoringRules;
    const std::size_t n = profiles_.size();
    const auto profiles = profiles_;
    Groundwork g;

    // 2. Scoped stats and pace from SPD alone.
    g.scoped.resize(n);
    g.baseTurns.assign(n, 0.0);
    for (std::size_t m = 0; m < n; ++m) {
        const Profile& p = *profiles[m];
        if (!p.stats) continue;
        // With a leader, each member's stats are scoped under the leader's aura. Members without
        // stats keep no stats and 0 base turns, and they are left out of k.
        g.scoped[m] = leader ? scopedStats(*p.stats, p, *profiles[*leader]) : *p.stats;
        // Example: speed twice the boss's gives 2.0 turns per boss turn; the result is capped at
        // 3.5.
        g.baseTurns[m] = std::min(g.scoped[m]->speed.value_or(0) / bossSpeed(difficulty_), 3.5);
        ++g.k;
    }

    // 4. Supplies on base turns.
    const Team base = team(g, g.baseTurns);
    double turnMeter = 0;
    for (std::size_t m = 0; m < n; ++m) {
        g.extension += teamSupply(base, Supply::buffExtension, m);
        turnMeter += teamSupply(base, Supply::turnMeter, m);
    }

    // 5. Effective turns.
    g.effectiveTurns.resize(n);
    for (std::size_t m = 0; m < n; ++m) {
        const auto& build = profiles[m]->champion.clanBossBuild;
        const double received = build ? build->receivedTurnMeterMultiplier : 1.0;
        const double speedBuff = buffUptime(base, EffectKind::increaseSpeed, m, true, g.extension) *
                                 strongestBuff(base, EffectKind::increaseSpeed, m) / 100;
        // Example: base 1.2 with a 30 % speed buff at 0.5 uptime gives 1.2 × 1.15 = 1.38. Adding
        // 0.2 team turn meter at a received multiplier of 1 gives 1.58. The cap is 4.
        g.effectiveTurns[m] = std::min(g.baseTurns[m] * (1 + speedBuff) + turnMeter * received, 4.0);
    }
    const Team effective = team(g, g.effectiveTurns);

    // 6. Damage amplifier.
    g.amplifier = (1 + 0.35 * weightedDebuffCoverage(base, EffectKind::decreaseDef)) *
                  (1 + 0.25 * weightedDebuffCoverage(base, EffectKind::weaken));

    // 7. Each member's strike under its buffs.
    g.strikes.resize(n);
    for (std::size_t m = 0; m < n; ++m) {
        if (!g.scoped[m]) continue;
        const EquippedStats& s = *g.scoped[m];
        Strike& strike = g.strikes[m];
        auto buffed = [&](EffectKind kind) {
            return strongestBuff(base, kind, m) * buffUptime(base, kind, m, true, g.extension);
        };
        // Crit rate is capped at 100 %, but crit damage is not. Example: 100 % rate and 150 %
        // damage give crit 2.5.
        strike.critRate = std::min((s.criticalRate.value_or(0) + buffed(EffectKind::increaseCritRate)) / 100, 1.0);
        strike.critDamage = (s.criticalDamage.value_or(0) + buffed(EffectKind::increaseCritDamage)) / 100;
        strike.crit = 1 + strike.critRate * strike.critDamage;
        // The role picks which stat is divided by its reference and which buff raises it. HP-role
        // members get no stat buff.
        switch (profiles[m]->champion.role) {
            case Role::hp:
                strike.roleStat = s.hp.value_or(0) / Rules::hpReference;
                strike.statBuff = 1;
                break;
            case Role::defense:
                strike.roleStat = s.defense.value_or(0) / Rules::defenseReference;
                strike.statBuff = 1 + buffed(EffectKind::increaseDef) / 100;
                break;
            default:
                strike.roleStat = s.attack.value_or(0) / Rules::attackReference;
                strike.statBuff = 1 + buffed(EffectKind::increaseAtk) / 100;
                break;
        }
    }

    // 8. Who joins each allied attack, and counterattack uptime.
    for (std::size_t a = 0; a < n; ++a) {
        const Profile& p = *profiles[a];
        for (std::size_t j = 0; j < p.skills.size(); ++j) {
            const Skill& skill = p.skills[j];
            if (skill.isPassive() || !hasKind(skill, EffectKind::jointAttack)) continue;
            // An active joint-attack skill with no recipient data adds nothing and is only listed
            // for a warning.
            if (!skill.allyAttack) {
                g.unrecordedAllyAttacks.push_back(a);
                continue;
            }
            AllyAttackRecipients recipients = allyAttackWeights(effective, a, *skill.allyAttack);
            std::optional<double> share;
            // Example: 2 recipients picked at random from 4 candidates gives a share of 0.5. The
            // candidate count is floored at 1.
            if (skill.allyAttack->selection == AllyAttack::Selection::random)
                share = std::min(static_cast<double>(skill.allyAttack->count) /
                                     static_cast<double>(std::max<std::size_t>(recipients.candidates, 1)),
                                 1.0);
            // Uses are the skill's frequency times its user's effective turns. The user also
            // strikes only for an all-allies skill that selects all.
            g.allyAttacks.push_back({a, std::move(recipients.weights), share, p.frequency[j] * g.effectiveTurns[a],
                                     skill.target == SkillTarget::allyAll &&
                                         skill.allyAttack->selection == AllyAttack::Selection::all});
        }
    }
    g.counterattackUptime.resize(n);
    for (std::size_t m = 0; m < n; ++m)
        g.counterattackUptime[m] = buffUptime(base, EffectKind::counterattack, m, true, g.extension);

    // 9. Poison and burn: poisons only count in the boss's debuff slots the others leave free.
    double taken = 0;
    for (EffectKind kind : {EffectKind::decreaseDef, EffectKind::decreaseAtk, EffectKind::weaken,
                            EffectKind::poisonSensitivity, EffectKind::hpBurn})
        taken += debuffCoverage(base, kind);
    // This can go negative when the listed debuffs fill more than the boss's slots; no poison is
    // placed then.
    const double freeSlots = Rules::bossDebuffSlots - taken;
    double poisons = 0, activation = 0;
    for (std::size_t m = 0; m < n; ++m) {
        poisons += poisonPlacement(effective, m);
        activation += teamSupply(effective, Supply::burnActivation, m);
    }
    const double placed = freeSlots >= 0 ? std::min(poisons, freeSlots) : 0;
    // Burn weight × burn coverage × (1 + activation), plus poison weight × placed poisons × (1 +
    // sensitivity weight × Poison Sensitivity coverage).
    g.poisonBurn = Rules::burnWeight * debuffCoverage(base, EffectKind::hpBurn) * (1 + activation) +
                   Rules::poisonWeight * placed *
                       (1 + Rules::poisonSensitivityWeight * debuffCoverage(base, EffectKind::poisonSensitivity));

    // 11. Survival.
    std::vector<double> reductions(n);
    double healing = 0;
    // An empty team keeps fastest at 1 and its minimums at 0. Otherwise the first member seeds
    // each minimum.
    double fastest = n == 0 ? 1.0 : 0.0;
    for (std::size_t m = 0; m < n; ++m) {
        reductions[m] = damageReduction(base, m);
        g.minimumReduction = m == 0 ? reductions[m] : std::min(g.minimumReduction, reductions[m]);
        g.extensionSupply += teamSupply(effective, Supply::buffExtension, m);
        healing += teamSupply(effective, Supply::healing, m);
        fastest = std::max(fastest, g.effectiveTurns[m]);
        const double covered = protectionCoverage(base, m);
        g.protection = m == 0 ? covered : std::min(g.protection, covered);
    }
    // Durability needs every member's reduction, so it runs after the first loop.
    for (std::size_t m = 0; m < n; ++m) {
        const double d = durability(base, m, reductions, g.extension);
        g.durable = m == 0 ? d : std::min(g.durable, d);
    }
    if (shieldPlan_) {
        g.shield = shieldAssessment(base, *shieldPlan_, reductions, survival_, g.extensionSupply,
                                    std::max(fastest, 0.01));
        g.credit = g.shield->survivalCredit();
    }
    // Healing plus half of Leech coverage, capped at 1.
    g.sustain = std::min(healing + 0.5 * debuffCoverage(base, EffectKind::leech), 1.0);
    g.attackDebuff = weightedDebuffCoverage(base, EffectKind::decreaseAtk);
    return g;
}

// The Team holds spans into g and turns, so both must outlive it.
Team TeamAssessor::team(const Groundwork& g, std::span<const double> turns) const {
    return Team{profiles_, g.scoped, turns, difficulty_, bossAffinity_, assumptions_, effectKinds_};
}

const TeamAssessor::Groundwork& TeamAssessor::groundwork(std::optional<std::size_t> leader) const {
    // A leader indexes its own slot, and no leader uses slot n. The slot is filled on first use
    // and reused after that.
    std::optional<Groundwork>& laid = groundwork_[leader ? *leader : profiles_.size()];
    if (!laid) laid = layGroundwork(leader);
    return *laid;
}

double TeamAssessor::rate(std::optional<std::int64_t> leaderIndex, Evaluation* record) const {
    namespace Rules = ClanBossScoringRules;
    const std::size_t n = profiles_.size();
    const ClanBossDifficulty difficulty = difficulty_;
    const std::optional<Affinity> bossAffinity = bossAffinity_;
    const ClanBossScoringAssumptions& assumptions = *assumptions_;
    const auto profiles = profiles_;
    const std::vector<char>& dealer = dealer_;
    // An index outside the team would read past it; no leader is the only safe reading.
    std::optional<std::size_t> leader;
    // A negative index or one at or past the team size is read as no leader.
    if (leaderIndex && *leaderIndex >= 0 && static_cast<std::size_t>(*leaderIndex) < n)
        leader = static_cast<std::size_t>(*leaderIndex);

    const Groundwork& g = groundwork(leader);
    const std::vector<std::optional<EquippedStats>>& scoped = g.scoped;
    const std::vector<double>& effectiveTurns = g.effectiveTurns;
    const std::size_t k = g.k;
    const Team base = team(g, g.baseTurns);

    // 3. Warnings, only for the written record.
    std::vector<std::string> warnings;
    // Warnings are built only when a record is wanted, so the score path does no string work.
    if (record) {
    warnings = {
        "Ranking indices are not predicted damage or verified fight length.",
        "Main form and booked cooldowns; Default Auto decisions, exact skill multipliers, random procs and shield "
        "sizes remain unvalidated."};
    if (!(assumptions == ClanBossScoringAssumptions::baseline()))
        warnings.push_back("Diagnostic stress assumptions: " + assumptions.id +
                           ". These are not production weights or measured uncertainty bounds.");
    if (k < n)
        warnings.push_back(std::to_string(n - k) +
                           " copies lack complete combat stats; their output and durability cannot be assessed.");
    // A copy with no build, or with a build whose area is not captured, triggers this warning.
    if (std::any_of(profiles.begin(), profiles.end(), [](const Profile* p) {
            return !p->champion.clanBossBuild || !p->champion.clanBossBuild->areaCaptured;
        }))
        warnings.emplace_back(
            "Demon Lord area/base-aura inputs are unavailable for some copies; equipment totals are used where known.");
    if (std::any_of(profiles.begin(), profiles.end(), [](const Profile* p) {
            // Only copies whose build marks skills as not fully upgraded count here; copies
            // without a build do not.
            return p->champion.clanBossBuild && p->champion.clanBossBuild->fullyUpgradedSkills == false;
        }))
        warnings.emplace_back("Some skills are not fully upgraded. Booked catalog cooldowns may overstate their rotation.");
    for (std::size_t a : g.unrecordedAllyAttacks)
        warnings.push_back(profiles[a]->champion.name +
                           ": ally-attack recipients are unrecorded; no unrestricted team attack is assumed.");
    if (g.shield)
        for (std::string& w : g.shield->warnings()) warnings.push_back(std::move(w));
    }

    // 7. Direct attack.
    const double amplifier = g.amplifier;
    std::vector<double> attackIndex(n, 0.0), defaultStrike(n, 0.0);
    double directAttack = 0;
    for (std::size_t m = 0; m < n; ++m) {
        if (!scoped[m]) continue;
        const Profile& p = *profiles[m];
        const EquippedStats& s = *scoped[m];
        const auto [critRate, critDamage, crit, roleStat, statBuff] = g.strikes[m];
        // Non-dealers get a 0 ordinary strike. Their skills then add value only through a skill's
        // own combat data.
        const double strike = dealer[m] ? assumptions.ordinaryStrikeScale * crit * statBuff * roleStat : 0;
        const bool weak = bossAffinity && isWeakAgainst(p.champion.affinity, *bossAffinity);
        const auto copyScale = assumptions.strikeScaleByInstanceID.find(p.champion.id);
        for (std::size_t j = 0; j < p.skills.size(); ++j) {
            const Skill& skill = p.skills[j];
            if (skill.isPassive() || isDisabled(skill) || !isEnemyTarget(skill.target)) continue;
            const double bonus = skill.combat ? skill.combat->criticalRateBonus.value_or(0) : 0;
            // Example: a 0.9 crit rate with a 15 bonus reaches 1.05 and is capped to 1.0.
            const double skillCrit = 1 + critDamage * std::min(critRate + bonus / 100, 1.0);
            // The average crit is divided out here because skillCrit applies the crit again below.
            const double fallback = strike / std::max(crit, 1.0);
            const double perUse = skill.combat ? statDamageIndex(*skill.combat, s, fallback) : fallback;
            double value = hasKind(skill, EffectKind::enemyMaxHpDamage)
                               ? amplifier * assumptions.maxHPStrikeScale * Rules::maxHPStrikeMultiplier * crit *
                                     skillCrit / std::max(crit, 1.0)
                               : amplifier * skillCrit * perUse;
            // A champion that is weak against the boss's affinity loses 20 %.
            if (weak) value *= 0.8;
            if (copyScale != assumptions.strikeScaleByInstanceID.end()) value *= copyScale->second;
            // Ally attacks and counterattacks reuse the first skill's value. If that skill is
            // filtered out, it stays 0.
            if (j == 0) defaultStrike[m] = value;
            // Each skill adds its value times its frequency times the member's effective turns.
            attackIndex[m] += value * p.frequency[j] * effectiveTurns[m];
        }
        directAttack += attackIndex[m];
    }

    // 8. Allied attacks.
    double allied = 0;
    for (const AllyAttackShare& attack : g.allyAttacks) {
        double sum = 0;
        // Each member's default strike is weighted by its chance to join. Random picking scales
        // the sum, and the user's own strike comes on top when it also strikes.
        for (std::size_t i = 0; i < n; ++i) sum += defaultStrike[i] * attack.weights[i];
        if (attack.randomShare) sum *= *attack.randomShare;
        allied += sum * attack.uses;
        if (attack.alsoOwnStrike) allied += defaultStrike[attack.member] * attack.uses;
    }
    // Counterattacks count at two thirds of a default strike per unit of uptime.
    for (std::size_t m = 0; m < n; ++m) allied += defaultStrike[m] * g.counterattackUptime[m] * 2.0 / 3.0;
    allied *= assumptions.alliedAttackScale;

    // 9. Poison and burn.
    const double poisonBurn = g.poisonBurn;

    // 10. Retaliation.
    const Team effective = team(g, effectiveTurns);
    double retaliation = 0;
    // Only the strongest retaliation member counts, since all of them share one slot.
    for (std::size_t m = 0; m < n; ++m)
        if (profiles[m]->champion.hasTrait(SynergyTrait::burnRetaliation))
            retaliation = std::max(retaliation, retaliationValue(effective, m));

    // 11. Survival.
    const ClanBossSurvival::Plan* shieldPlan = shieldPlan_;
    const ClanBossSurvival::Plan* rotationPlan = rotationPlan_;
    const double sustain = g.sustain;
    // Weighted terms plus a base, with the larger of the shield credit and the protection credit;
    // the total is capped.
    const double survivalIndex = std::min(
        Rules::attackDebuffWeight * g.attackDebuff + Rules::durabilityWeight * g.durable + Rules::survivalBase +
            Rules::sustainWeight * sustain +
            std::max(g.credit * assumptions.shieldCreditScale * Rules::shieldCreditWeight,
                     g.protection * assumptions.protectionCreditScale * Rules::protectionCreditWeight),
        Rules::survivalCap);
    const double minimumReduction = g.minimumReduction;
    const double extensionSupply = g.extensionSupply;
    const std::optional<ClanBossShieldAssessment>& shield = g.shield;

    // 12. Score: members without stats scale the whole team down in proportion.
    const std::int64_t dedicated = dedicated_;
    // Example: with 3 of 4 members having stats, the total is scaled by 0.75. With no member
    // having stats, the score is 0.
    double before = (directAttack + allied + poisonBurn + retaliation) * Rules::scoreScale * survivalIndex *
                    static_cast<double>(k);
    if (n != 0) before /= static_cast<double>(n);
    // Example: 1 dedicated slot against a minimum of 2 gives 0.5. A minimum below 1 is read as 1,
    // and the multiplier never exceeds 1.
    const double multiplier =
        assumptions.removeDamageSlotMultiplier
            ? 1.0
            : std::min(static_cast<double>(dedicated) / static_cast<double>(std::max<std::int64_t>(damageSlotMinimum_, 1)),
                       1.0);

    // The score path stops here with the same product that assess stores.
    if (!record) return multiplier * before;
    Evaluation& out = *record;
    out.score = multiplier * before;
    out.scoreBeforeDamageSlotMultiplier = before;
    out.damageSlotMultiplier = multiplier;
    if (leader) out.leaderID = profiles[*leader]->champion.id;

    // 13 and 16. The record.
    ClanBossTeamAssessment& written = out.assessment;
    written.modelVersion = Rules::modelVersion;
    written.difficulty = difficulty;
    written.members.reserve(n);
    for (std::size_t m = 0; m < n; ++m) {
        const Champion& c = profiles[m]->champion;
        written.members.push_back({c.id, c.name, scoped[m], c.clanBossBuild && c.clanBossBuild->areaCaptured,
                                  effectiveTurns[m], attackIndex[m]});
    }
    written.directAttackIndex = directAttack;
    written.alliedAttackIndex = allied;
    written.poisonBurnIndex = poisonBurn;
    written.retaliationIndex = retaliation;
    written.survivalIndex = survivalIndex;
    written.extensionSupply = extensionSupply;
    written.dedicatedDamageCount = dedicated;
    // Sorting and removing duplicates makes the warning list deterministic. Record equality
    // depends on the order of warnings.
    std::sort(warnings.begin(), warnings.end());   // bytewise, which is code-point order in UTF-8
    warnings.erase(std::unique(warnings.begin(), warnings.end()), warnings.end());
    written.warnings = std::move(warnings);
    written.minimumDamageReduction = minimumReduction;
    written.shieldAssessment = shield;

    // 14. Reasons.
    std::vector<Reason>& reasons = out.reasons;
    // Reasons are appended in a fixed order of groups, member order inside each.
    for (std::size_t m = 0; m < n; ++m)
        if (scoped[m])
            reasons.push_back(coverage("cb_captured_build", profiles[m]->champion.name,
                                       "captured Speed, HP, DEF, crit and Accuracy"));
    for (std::size_t m = 0; m < n; ++m)
        if (dealer[m])
            reasons.push_back(coverage("cb_boss_damage_slots", profiles[m]->champion.name, damageSkillName(*profiles[m])));
    for (const Profile* p : profiles)
        for (const auto& e : p->effects)
            if (grantsTeamDamageReduction(e))
                reasons.push_back(coverage("cb_damage_reduction", p->champion.name, e.skill.name, e.effect.effect));
    // Poison and HP Burn share one label, so two reasons may carry it.
    const std::pair<EffectKind, const char*> debuffLabels[] = {{EffectKind::decreaseDef, "decrease_def"},
                                                               {EffectKind::weaken, "weaken"},
                                                               {EffectKind::decreaseAtk, "decrease_atk"},
                                                               {EffectKind::poison, "poison_damage"},
                                                               {EffectKind::hpBurn, "poison_damage"}};
    for (const auto& [kind, label] : debuffLabels) {
        double best = 0;
        const Profile* bestProfile = nullptr;
        const Profile::Effect* bestEntry = nullptr;
        for (std::size_t m = 0; m < n; ++m) {
            const double landing = landingChance(base, m);
            // Skips members without stats. !(landing > 0) also skips a NaN chance.
            if (!scoped[m] || !(landing > 0)) continue;
            for (const auto& e : profiles[m]->effects) {
                if (e.effect.effect != kind || !isEnemyTarget(effectiveTarget(e.skill, e.effect))) continue;
                // Potency × landing chance × effect chance × effective turns × frequency. Ties
                // keep the earlier entry because the test is strict.
                const double value = effectPotencyFactor(kind, e.effect.amount) * landing *
                                     e.effect.chance.value_or(1.0) * effectiveTurns[m] * e.frequency;
                if (!bestEntry || value > best) {
                    best = value;
                    bestProfile = profiles[m];
                    bestEntry = &e;
                }
            }
        }
        if (bestEntry && best > 0)
            reasons.push_back(coverage(label, bestProfile->champion.name, bestEntry->skill.name, kind));
    }
    if (shieldPlan || rotationPlan) {
        // A shield plan's reasons are preferred to a rotation plan's. The generic sustain reason
        // appears only when neither plan exists.
        for (Reason& r : (shieldPlan ? shieldPlan : rotationPlan)->reasons()) reasons.push_back(std::move(r));
    } else if (sustain > 0) {
        reasons.push_back(coverage("sustain", joinedNames(profiles, [](const Profile&) { return true; }),
                                   "recovery and captured durability"));
    }
    if (allied > 0)
        reasons.push_back(coverage("cb_allied_attacks", joinedNames(profiles, [](const Profile& p) {
                                       return p.champion.hasActiveEffect(EffectKind::jointAttack) ||
                                              p.champion.hasActiveEffect(EffectKind::counterattack);
                                   }),
                                   "extra default attacks with this team's captured damage builds"));
    if (retaliation > 0)
        reasons.push_back(coverage("cb_burn_retaliation", joinedNames(profiles, [](const Profile& p) {
                                       return p.champion.hasTrait(SynergyTrait::burnRetaliation);
                                   }),
                                   "own-burn uptime; competing burns reduce credit"));
    if (leader)
        reasons.push_back(Reason{Reason::Kind::aura, "aura_lead", profiles[*leader]->champion.name,
                                 "aura evaluated against the captured recipient stats", std::nullopt});

    // 15. Gaps.
    auto gap = [&](const char* label) { out.gaps.push_back(Reason{Reason::Kind::gap, label, {}, {}, {}}); };
    if (shieldPlan)
        gap("cb_shield_setup");
    else if (rotationPlan)
        gap("cb_rotation_setup");
    if (k < n) gap("cb_missing_stats");
    // This gap shows exactly when the damage-slot multiplier falls below 1, unless the assumptions
    // remove that multiplier.
    if (dedicated < damageSlotMinimum_) gap("cb_damage_slots");
    return out.score;
}

Evaluation assess(std::span<const Profile* const> profiles, std::optional<std::int64_t> leaderIndex,
                  ClanBossDifficulty difficulty, std::optional<Affinity> bossAffinity,
                  const ClanBossScoringAssumptions& assumptions, std::int64_t damageSlotMinimum) {
    // A one-off assessor; it and its caches end with this call.
    return TeamAssessor(profiles, difficulty, bossAffinity, assumptions, damageSlotMinimum).assess(leaderIndex);
}

Evaluation assess(std::span<const Profile> profiles, std::optional<std::int64_t> leaderIndex,
                  ClanBossDifficulty difficulty, std::optional<Affinity> bossAffinity,
                  const ClanBossScoringAssumptions& assumptions, std::int64_t damageSlotMinimum) {
    // The pointer vector lives through the call, which is long enough because the assessor does
    // not outlive it.
    std::vector<const Profile*> pointers;
    pointers.reserve(profiles.size());
    for (const Profile& p : profiles) pointers.push_back(&p);
    return assess(pointers, leaderIndex, difficulty, bossAffinity, assumptions, damageSlotMinimum);
}

}  // namespace raid::ClanBossTeamScoring
