// One champion as Hydra scoring sees it. Everything the team evaluation reads thousands of
// times per search is worked out here once.
#include <algorithm>

#include "scoring/clan_boss_champion_profile.hpp"
#include "scoring/hydra_team_scoring.hpp"
#include "teams/effect_potency.hpp"

namespace raid::HydraTeamScoring {

namespace {

// Linear search through the champion's tag list.
bool hasTag(const Champion& c, ChampionTag tag) { return std::find(c.tags.begin(), c.tags.end(), tag) != c.tags.end(); }

bool hasEffectKind(const Skill& skill, EffectKind kind) {
    return std::any_of(skill.effects.begin(), skill.effects.end(), [kind](const SkillEffect& e) { return e.effect == kind; });
}

// Effects that happen once when cast rather than lasting some turns; a cast counts twice.
bool isInstant(EffectKind kind) {
    // Any kind not listed here counts as lasting, so its uptime comes from its duration.
    switch (kind) {
    case EffectKind::cleanseDebuffs:
    case EffectKind::heal:
    case EffectKind::revive:
    case EffectKind::removeBuffs:
    case EffectKind::stealBuffs:
    case EffectKind::turnMeterBoost:
    case EffectKind::jointAttack:
    case EffectKind::allyCooldownReduction:
    case EffectKind::extraTurn:
        return true;
    default:
        return false;
    }
}

// Returns the share of the team an effect reaches. A single ally is one of six (1/6). A single
// enemy counts 0.35, except provoke, which counts whole. Every other target counts 1.
double targetFactor(SkillTarget target, EffectKind kind) {
    switch (target) {
    case SkillTarget::allySingle:
        return 1.0 / 6.0;
    case SkillTarget::enemySingle:
        return kind == EffectKind::provoke ? 1.0 : 0.35;
    default:
        return 1.0;
    }
}

// Active skills count fully, as do passives that fire at the owner's turn start. A passive with
// any other trigger counts 0.35.
double passiveFactor(const Skill& skill) {
    if (!skill.isPassive()) return 1;
    return skill.passiveTrigger == PassiveTrigger::ownerTurnStart ? 1.0 : 0.35;
}

// Returns the hit count capped at 3, with unknown hits taken as one: a 5-hit skill counts 3.
double cappedHits(const Skill& skill) {
    return skill.hits ? static_cast<double>(std::min<std::int64_t>(*skill.hits, 3)) : 1.0;
}

// Skills that fire on an enemy's revive attempt are left out of both coverage and support skills.
bool isEnemyTriggered(const Skill& skill) { return skill.passiveTrigger == PassiveTrigger::enemyReviveAttempt; }

// The kinds for which supportSkills records the first skill that gives them to the team.
constexpr EffectKind kSupportKinds[] = {EffectKind::heal,          EffectKind::leech,         EffectKind::revive,
                                        EffectKind::decreaseDef,   EffectKind::weaken,        EffectKind::decreaseSpeed,
                                        EffectKind::increaseSpeed, EffectKind::allyCooldownReduction};

}  // namespace

// Borrows the Clan Boss main-form skills and their 60-turn use shares, then derives coverage,
// torment, damage, default attack damage, counterattack and support skills. Coverage must be built
// first, because torment and the damage estimate both read coverageOf.
Profile Profile::init(const Champion& champion, bool useCapturedBuilds) {
    Profile p;
    p.champion = champion;
    // Captured stats are kept only when asked for and at least one value is present. Otherwise
    // stats stay empty and damage is left as the raw estimate.
    if (useCapturedBuilds && champion.equippedStats && !champion.equippedStats->presentValues().empty())
        p.stats = champion.equippedStats;

    {
        ClanBossTeamScoring::Profile cb = ClanBossTeamScoring::makeProfile(champion, true, 0);
        p.skills = std::move(cb.skills);
        p.frequency = std::move(cb.frequency);
        // Pads the frequencies with zeros, or drops extras, so that frequency[i] is valid for
        // every skill index used below.
        p.frequency.resize(p.skills.size(), 0.0);
    }
    const auto& skills = p.skills;
    const auto& frequency = p.frequency;

    for (std::size_t i = 0; i < skills.size(); ++i)
        if (!skills[i].isPassive() && skills[i].allyAttack) p.allyAttackSkillIndices.push_back(static_cast<std::int64_t>(i));

    p.hasBurnRetaliation = champion.hasTrait(SynergyTrait::burnRetaliation);
    p.scalesWithShield = champion.hasTrait(SynergyTrait::shieldScaler);

    bool usedMaxHp = false;
    // Only a max-HP damage skill with a nonzero use share counts here. Such a skill, or burn
    // retaliation, leaves damageBuff unset.
    for (std::size_t i = 0; i < skills.size(); ++i)
        if (frequency[i] > 0 && hasEffectKind(skills[i], EffectKind::enemyMaxHpDamage)) usedMaxHp = true;
    if (!usedMaxHp && !p.hasBurnRetaliation) {
        switch (champion.role) {
        case Role::attack: p.damageBuff = EffectKind::increaseAtk; break;
        case Role::defense: p.damageBuff = EffectKind::increaseDef; break;
        case Role::hp:
        case Role::support: p.damageBuff = EffectKind::increaseCritDamage; break;
        }
    }

    for (std::size_t i = 0; i < skills.size(); ++i) {
        const Skill& skill = skills[i];
        if (isEnemyTriggered(skill)) continue;
        // A passive counts as in use every turn, and an active skill by its share of turns.
        const double use = skill.isPassive() ? 1.0 : frequency[i];
        const double passive = passiveFactor(skill);
        for (const SkillEffect& e : skill.effects) {
            const SkillTarget target = effectiveTarget(skill, e);
            if (target == SkillTarget::selfOnly) continue;
            // A heal or revive aimed at an enemy is skipped, so it adds no coverage.
            if ((e.effect == EffectKind::heal || e.effect == EffectKind::revive) && isEnemyTarget(target)) continue;
            // Uptime is twice the use for an instant effect. For a lasting effect it is use ×
            // duration (at least 1), or just the use when there is no duration. For example, use
            // 0.2 with duration 2 gives 0.4.
            double uptime;
            if (isInstant(e.effect))
                uptime = 2 * use;
            else
                uptime = e.duration ? use * std::max<double>(static_cast<double>(*e.duration), 1.0) : use;
            // Example: a 2-turn decreaseDef on a single-target skill used every turn has uptime 2,
            // capped to 1, times a target factor of 0.35, giving 0.35 at full chance and reference
            // potency.
            const double value =
                std::min(effectPotencyFactor(e.effect, e.amount) * passive *
                             targetFactor(target, e.effect) * e.resolvedChance() * std::min(uptime, 1.0),
                         1.0);
            // When several skills give the same kind, the best value is kept, not the sum.
            auto [it, inserted] = p.coverage.try_emplace(e.effect, value);
            if (!inserted) it->second = std::max(it->second, value);
        }
    }

    if (champion.hasTrait(SynergyTrait::fearCleanser))
        p.torment = 1;
    else
        p.torment = std::max({p.coverageOf(EffectKind::perfectVeil), 0.55 * p.coverageOf(EffectKind::cleanseDebuffs), 0.0});

    // Attack skills: what the champion actually swings at the heads.
    double maxHpUse = 0, areaUse = 0, hitUse = 0, attackFrequency = 0;
    bool hasAttack = false;
    std::vector<std::size_t> attacks;
    for (std::size_t i = 0; i < skills.size(); ++i) {
        const Skill& s = skills[i];
        // Only active, not-disabled, enemy-targeted skills count as attacks. Their indices are
        // kept for the critical-rate weighting below.
        if (s.isPassive() || (s.execution && s.execution->disabled) || !isEnemyTarget(s.target)) continue;
        hasAttack = true;
        attacks.push_back(i);
        if (hasEffectKind(s, EffectKind::enemyMaxHpDamage)) maxHpUse += cappedHits(s) * frequency[i];
        if (s.target == SkillTarget::enemyAll) areaUse += frequency[i];
        hitUse += cappedHits(s) * frequency[i];
        attackFrequency += frequency[i];
    }

    double base = 0;
    const bool dealer = champion.role == Role::attack || champion.hasDamageTag() || maxHpUse > 0 || p.hasBurnRetaliation;
    // Base damage is given only to a champion that both attacks and is a dealer. Example: a
    // one-hit single-target skill used every turn gives 0 + 0 + 0.25 + 0.35 = 0.6. Max-HP use adds
    // at most 1.7.
    if (hasAttack && dealer) {
        base = std::min(maxHpUse, 1.7) + 0.65 * areaUse + 0.25 * hitUse + 0.35;
        if (hasTag(champion, ChampionTag::nuker)) base += 0.15;
    }
    double extraTurnUse = 0;
    for (std::size_t i = 0; i < skills.size(); ++i)
        if (!skills[i].isPassive() && hasEffectKind(skills[i], EffectKind::extraTurn)) extraTurnUse += frequency[i];
    // Extra turns raise base damage by at most 25%, and a base of 0 stays 0.
    base *= 1 + std::min(extraTurnUse, 0.25);

    // These additions apply even with no base damage. A skill-less champion with the bossDamage
    // tag and burn retaliation gets 0.35 + 0.55 = 0.9.
    double raw = base;
    if (hasTag(champion, ChampionTag::bossDamage)) raw += 0.35;
    if (p.hasBurnRetaliation) raw += 0.55;
    raw += 0.75 * p.coverageOf(EffectKind::hpBurn);

    p.damage = raw;
    // The stat factors apply only when captured stats are kept and there is raw damage to scale.
    if (p.stats && raw > 0) {
        const EquippedStats& st = *p.stats;
        double weighted = 0;
        for (std::size_t i : attacks) {
            const double bonus = skills[i].combat ? skills[i].combat->criticalRateBonus.value_or(0) : 0;
            // An unknown critical rate is taken as 70. The skill's bonus is added, the sum is
            // clamped to 0–1, and each attack is weighted by its use share.
            weighted += frequency[i] * std::clamp((st.criticalRate.value_or(70) + bonus) / 100, 0.0, 1.0);
        }
        // The 0.01 floor avoids dividing by zero when no attack is used; the weighted rate is then
        // 0.
        weighted /= std::max(attackFrequency, 0.01);
        const double d = st.criticalDamage ? std::max(*st.criticalDamage / 100, 0.0) : 1.5;
        // Example: a rate of 1 with 150% critical damage gives (1 × 1.5 + 1) / 2.5 = 1. Missing
        // critical damage is taken as 1.5.
        const double critical = std::clamp((weighted * d + 1) / 2.5, 0.55, 1.5);
        // Speed 330 gives 1.5, clamped to 1.25. Speed 100 gives about 0.45, raised to 0.65. An
        // unknown speed gives 1/1.1.
        const double speed = st.speed ? std::clamp(*st.speed / 220, 0.65, 1.25) : 1 / 1.1;
        double stat = 1;
        // The role's scaling stat counts only for a champion with no max-HP use and no burn
        // retaliation. DEF 7000 / 3500 = 2 clamps to 1.5. A missing stat leaves the factor at 1.
        if (!(maxHpUse > 0) && !p.hasBurnRetaliation) {
            std::optional<double> value;
            switch (champion.role) {
            case Role::hp: value = st.hp ? std::optional<double>(*st.hp / 60000) : std::nullopt; break;
            case Role::defense: value = st.defense ? std::optional<double>(*st.defense / 3500) : std::nullopt; break;
            case Role::attack:
            case Role::support: value = st.attack ? std::optional<double>(*st.attack / 4000) : std::nullopt; break;
            }
            if (value) stat = std::clamp(*value, 0.5, 1.5);
        }
        // Burn retaliation damage takes no critical factor.
        p.damage = raw * stat * speed * (p.hasBurnRetaliation ? 1.0 : critical);
    }

    // Set only when the first skill is an active enemy attack; otherwise the default attack damage
    // keeps its initial value.
    if (!skills.empty() && !skills.front().isPassive() && isEnemyTarget(skills.front().target)) {
        const Skill& first = skills.front();
        if (hasEffectKind(first, EffectKind::enemyMaxHpDamage)) {
            p.defaultAttackDamage = 0.65 * p.damage;
        } else {
            const double hits = first.hits ? static_cast<double>(*first.hits) : 1.0;
            // A quarter of the damage per hit, plus 0.15 for an area attack, capped at 0.65. A
            // 3-hit area attack gives 0.9, capped to 0.65.
            const double share = 0.25 * hits + (first.target == SkillTarget::enemyAll ? 0.15 : 0.0);
            p.defaultAttackDamage = p.damage * std::min(share, 0.65);
        }
    }

    for (std::size_t i = 0; i < skills.size(); ++i) {
        const Skill& s = skills[i];
        // A passive counts as used 0.35 of the time. The resulting chance × duration × use is not
        // capped, so it can exceed 1.
        const double f = s.isPassive() ? 0.35 : frequency[i];
        for (const SkillEffect& e : s.effects) {
            if (e.effect != EffectKind::counterattack || effectiveTarget(s, e) != SkillTarget::selfOnly) continue;
            const double duration = e.duration ? static_cast<double>(*e.duration) : 1.0;
            p.selfCounterattack = std::max(p.selfCounterattack, e.resolvedChance() * duration * f);
        }
        if (s.passiveTrigger == PassiveTrigger::enemyReviveAttempt) p.hasEnemyReviveTrigger = true;
    }
    // Set by any counterattack effect the champion has, whatever its target.
    p.appliesCounterattack = champion.hasEffect(EffectKind::counterattack);

    for (EffectKind kind : kSupportKinds) {
        const bool alliesOnly = kind == EffectKind::heal || kind == EffectKind::revive;
        for (const Skill& s : skills) {
            if (isEnemyTriggered(s)) continue;
            const bool provides = std::any_of(s.effects.begin(), s.effects.end(), [&](const SkillEffect& e) {
                if (e.effect != kind) return false;
                const SkillTarget t = effectiveTarget(s, e);
                // Heal and revive must reach an ally. Any other kind counts unless it is
                // self-only, so enemy debuffs such as decreaseDef qualify.
                return alliesOnly ? isAllyTarget(t) : t != SkillTarget::selfOnly;
            });
            if (provides) {
                // Only the first qualifying skill in catalogue order is kept for each kind.
                p.supportSkills.emplace(kind, s);
                break;
            }
        }
    }
    return p;
}

double Profile::fitScore() const {
    // Adds up damage, torment and seven coverage values, each with its own fixed weight. Kinds
    // missing from coverage contribute through coverageOf.
    return 12 * damage + 20 * coverageOf(EffectKind::blockBuffs) + 15 * coverageOf(EffectKind::provoke) +
           12 * coverageOf(EffectKind::decreaseSpeed) + 22 * torment + 10 * coverageOf(EffectKind::hex) +
           10 * coverageOf(EffectKind::decreaseDef) + 6 * coverageOf(EffectKind::heal) +
           5 * coverageOf(EffectKind::revive);
}

}  // namespace raid::HydraTeamScoring
