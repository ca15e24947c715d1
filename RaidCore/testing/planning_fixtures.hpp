// Builders for the encounter-planning tests: attacking skills, debuffs and plain champions
// whose id is also their name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/champion.hpp"

namespace raid::testing::planning {

Skill attack(std::string name, SkillTarget target = SkillTarget::enemySingle,
             std::optional<std::int64_t> cooldown = std::nullopt);
SkillEffect effect(EffectKind kind, EffectType type = EffectType::debuff);
Champion champion(std::string id, std::vector<Skill> skills, Role role = Role::attack);
// One attacking skill "S" carrying the effect.
Champion withEffect(std::string id, EffectKind kind);

}  // namespace raid::testing::planning
