// One champion as encounter planning sees it, and how well a team covers a set of effects.
#include "recommendation/encounter_planning.hpp"

#include <algorithm>
#include <cmath>

#include "teams/skill_damage_index.hpp"

namespace raid::EncounterPlanning {

namespace {

// How often a skill acts, for weighing its effects and damage; none for skills left out.
std::optional<double> skillWeight(const Skill& skill) {
    if (skill.alternateForm.value_or(false)) return std::nullopt;
    if (skill.execution && skill.execution->disabled) return std::nullopt;
    if (skill.passiveTrigger == PassiveTrigger::enemyReviveAttempt) return std::nullopt;

    if (skill.kind == SkillKind::passive || (!skill.kind && skill.passiveTrigger))
        return skill.passiveTrigger == PassiveTrigger::ownerTurnStart ? 1.0 : 0.35;
    if (!skill.kind && skill.isPassive()) return 0.35;   // passive by its name only
    if (skill.execution && skill.execution->opportunity) {
        const double opportunity = *skill.execution->opportunity;
        return std::isnan(opportunity) ? 0.0 : opportunity;
    }
    const std::int64_t cooldown = skill.cooldown.value_or(1);
    return 1.0 / static_cast<double>(cooldown < 2 ? 1 : cooldown);
}

double roleRatio(const Champion& champion, const std::optional<EquippedStats>& stats) {
    if (!stats) return 1;
    switch (champion.role) {
        case Role::hp: return stats->hp ? *stats->hp / 65000 : 1;
        case Role::defense: return stats->defense ? *stats->defense / 4000 : 1;
        case Role::attack:
        case Role::support: return stats->attack ? *stats->attack / 3500 : 1;
    }
    return 1;
}

bool hasEffectKind(const Skill& skill, EffectKind kind) {
    return std::any_of(skill.effects.begin(), skill.effects.end(), [kind](const auto& e) { return e.effect == kind; });
}

bool hasDamageNumbers(const Skill& skill) { return skill.combat && hasDamageCoefficient(*skill.combat); }

}  // namespace

double Profile::effect(EffectKind kind) const {
    const auto found = effects.find(kind);
    return found == effects.end() ? 0 : found->second;
}

double Profile::strongestOf(const std::vector<EffectKind>& kinds) const {
    double best = 0;
    for (auto kind : kinds) best = std::max(best, effect(kind));
    return best;
}

Profile Profile::init(const Champion& champion, bool useCapturedBuilds) {
    Profile p;
    p.champion = champion;
    if (useCapturedBuilds) p.stats = champion.equippedStats;
    const auto& stats = p.stats;

    double contributions = 0;
    const bool countsEveryAttack = champion.role == Role::attack || champion.hasDamageTag();
    for (const Skill& skill : champion.skills) {
        const auto weight = skillWeight(skill);
        if (!weight) continue;

        for (const SkillEffect& effect : skill.effects) {
            if (effectiveTarget(skill, effect) == SkillTarget::selfOnly) continue;
            double value = *weight * static_cast<double>(effect.duration.value_or(2));
            if (effect.chance) value *= *effect.chance;
            double& entry = p.effects[effect.effect];
            entry = std::max(entry, std::min(value, 1.0));
        }

        if (skill.isPassive() || !isEnemyTarget(skill.target)) continue;
        if (!countsEveryAttack && !hasDamageNumbers(skill)) continue;
        const double rate = (stats && stats->criticalRate ? *stats->criticalRate : 70) +
                            (skill.combat ? skill.combat->criticalRateBonus.value_or(0) : 0);
        const double c = std::clamp(rate / 100, 0.0, 1.0);
        const double d = stats && stats->criticalDamage ? *stats->criticalDamage : 150;
        double y = 3;
        if (!hasEffectKind(skill, EffectKind::enemyMaxHpDamage)) {
            const double ratio = roleRatio(champion, stats);
            y = stats && skill.combat ? statDamageIndex(*skill.combat, *stats, ratio) : ratio;
        }
        const double area = skill.target == SkillTarget::enemyAll ? 1.25 : 1;
        contributions += area * *weight * (1 + c * d / 100) * std::max(y, 0.0);
    }
    p.damage = std::min((contributions + p.effect(EffectKind::hpBurn) + p.effect(EffectKind::poison)) * 0.25, 1.0);

    if (stats && stats->hp && stats->defense)
        p.durability = std::min(std::sqrt(std::max(*stats->hp / 45000 * *stats->defense / 3500, 0.0)) / 1.5, 1.0);
    else
        p.durability = 0.5;
    return p;
}

double teamCoverage(const std::vector<EffectKind>& kinds, const std::vector<const Profile*>& profiles) {
    if (profiles.empty()) return 0;
    double uncovered = 1;
    for (const Profile* p : profiles) uncovered *= 1 - p->strongestOf(kinds);
    return 1 - uncovered;
}

}  // namespace raid::EncounterPlanning
