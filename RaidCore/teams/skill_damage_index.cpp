/*
 * Turns a skill's ATK, DEF and HP coefficients and a copy's stats into one damage index over
 * 16000, or returns the caller's fallback when no coefficient is set.
 */
#include "teams/skill_damage_index.hpp"

namespace raid {

bool hasDamageCoefficient(const SkillCombatMechanics& mechanics) {
    return mechanics.attackCoefficient || mechanics.defenseCoefficient || mechanics.hpCoefficient;
}

double statDamageIndex(const SkillCombatMechanics& mechanics, const EquippedStats& stats, double fallback) {
    if (!hasDamageCoefficient(mechanics)) return fallback;
    // For example, an ATK coefficient of 3.5 with 4000 ATK gives 14000 / 16000 = 0.875.
    const double weighted = mechanics.attackCoefficient.value_or(0) * stats.attack.value_or(0) +
                            mechanics.defenseCoefficient.value_or(0) * stats.defense.value_or(0) +
                            mechanics.hpCoefficient.value_or(0) * stats.hp.value_or(0);
    return weighted / 16000;
}

}  // namespace raid
