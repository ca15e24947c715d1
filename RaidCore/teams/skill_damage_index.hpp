// One comparable number for a skill's damage from its coefficients and a copy's ATK, DEF and HP.
#pragma once

#include "account/equipped_stats.hpp"
#include "catalogue/skill_combat_mechanics.hpp"

namespace raid {

// (attackCoefficient × ATK + defenseCoefficient × DEF + hpCoefficient × HP) / 16000, absent
// coefficients and stats counting 0; `fallback` when the skill has no coefficient at all.
double statDamageIndex(const SkillCombatMechanics& mechanics, const EquippedStats& stats, double fallback);

bool hasDamageCoefficient(const SkillCombatMechanics& mechanics);

}  // namespace raid
