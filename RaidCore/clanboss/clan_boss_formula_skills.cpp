#include "clanboss/clan_boss_formula_skills.hpp"

#include "clanboss/clan_boss_formulas.hpp"

namespace raid {

std::optional<std::vector<std::int64_t>> formulaTableSkillIDs(std::string_view championID) {
    const ClanBossFormulas* table = ClanBossFormulas::loaded();
    if (!table) return std::nullopt;
    const ClanBossFormulas::Champion* champion = table->champion(championID);
    if (!champion) return std::nullopt;
    return champion->skillIDs;
}

}  // namespace raid
