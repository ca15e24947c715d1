#include "clanboss/clan_boss_formula_skills.hpp"

namespace raid {

// The formula table ships with the battle simulation, which this build does not carry yet;
// until then the table counts as not loaded, so no champion has a booked list.
std::optional<std::vector<std::int64_t>> formulaTableSkillIDs(std::string_view) { return std::nullopt; }

}  // namespace raid
